#pragma once

#include <QtGlobal>

#include <functional>

namespace Utilities {

// What ManageScreen asks of the screens; the desktop's answers by default.
struct ScreenQueries {
    std::function<int()> screenCount;
    std::function<void(int index, int& height, int& width)> screenSize;
    std::function<void(int& width, int& height)> mainScreenSize;
    std::function<void(int& width, int& height)> primaryScreenSize;

    static ScreenQueries desktop();
};

// The device pixel ratio, and the vertical correction that windows placed by
// the program itself (pop-ups, menus, the splash screen) add to their y
// coordinate when screens of different heights are attached. One per
// process, for the main thread.
class ManageScreen {
public:
    static ManageScreen* instance();

    explicit ManageScreen(ScreenQueries queries = ScreenQueries::desktop());

    qreal getDevicePixelRatio() const;
    bool isRetina() const;

    // 0 when no correction applies. The first positive offset is kept for the
    // life of the process; screens changed later are not picked up.
    int screenHeightMigration();

private:
    static ManageScreen* s_instance;
    ScreenQueries m_queries;
    int m_offset;
};

} // namespace Utilities

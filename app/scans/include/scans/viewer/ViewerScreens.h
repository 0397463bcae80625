#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

namespace Ui {

// What the viewer window needs to know of the screens to place itself.
struct ScreenLayout {
    // The primary screen's size in points.
    QSize primarySize;
    // The primary screen's desktop geometry.
    QRect primaryGeometry;
    // Every screen's desktop geometry, in the system's order.
    QList<QRect> screens;
    int primaryIndex = 0;
    // How far windows the program places are shifted down when screens of
    // different heights are attached.
    int verticalOffset = 0;
};

// The screens as the viewer sees them: the desktop's by default, a fixed
// layout in tests. It also keeps the primary screen's height as first seen,
// so the full-screen window stays anchored to it after display changes.
class ViewerScreens {
public:
    using Source = std::function<ScreenLayout()>;

    explicit ViewerScreens(Source source);

    // The desktop's screens, one per process.
    static ViewerScreens& desktop();

    ScreenLayout layout() const { return m_source(); }
    // The primary height of the first call that saw a non-zero one.
    int firstPrimaryHeight(int currentHeight);

private:
    Source m_source;
    int m_firstPrimaryHeight = 0;
};

// Covers the primary screen, one pixel over every edge that has no other
// screen beyond it (a pixel hanging onto a neighbour would show there).
QRect fullscreenGeometry(const ScreenLayout& layout, int firstPrimaryHeight);
// A window of 80 % of the primary screen, 10 % in from its top-left corner.
QRect windowGeometry(const ScreenLayout& layout);

} // namespace Ui

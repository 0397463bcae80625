/*
 * Works out how far pop-ups must be shifted when screens differ in height, and reports the pixel
 * ratio. Screen data comes through the replaceable functions in ScreenQueries, so the calculation
 * does not depend on a real desktop; instance() uses the default constructor and keeps one object
 * for the process.
 */
#include "services/workspace/ManageScreen.h"

#include "services/workspace/Workspace.h"

#include "veneer/Logger.h"

#include <QGuiApplication>

#include <utility>

namespace Utilities {

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo");
    return instance;
}

} // namespace

ScreenQueries ScreenQueries::desktop()
{
    ScreenQueries queries;
    queries.screenCount = [] {
        int count = 0;
        mac::getScreenCount(count);
        return count;
    };
    // This query fills height before width, while the two below fill width first.
    queries.screenSize = &mac::getScreenSize;
    queries.mainScreenSize = &mac::getMainScreenResolution;
    queries.primaryScreenSize = &mac::getPrimaryScreenResolution;
    return queries;
}

ManageScreen* ManageScreen::s_instance = nullptr;

ManageScreen* ManageScreen::instance()
{
    if (!s_instance)
        s_instance = new ManageScreen;
    return s_instance;
}

ManageScreen::ManageScreen(ScreenQueries queries)
    : m_queries(std::move(queries))
    , m_offset(-1)
{
}

qreal ManageScreen::getDevicePixelRatio() const
{
    // qGuiApp is only valid for a GUI application; with a plain core application, or none, the
    // ratio is 1.0.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
}

bool ManageScreen::isRetina() const
{
    return getDevicePixelRatio() > 1.0;
}

// With the primary and main screens 1080 high and another 1440, the result is 1440 - 1080 = 360.
// If the primary is the tallest, it is 0.
int ManageScreen::screenHeightMigration()
{
    const int count = m_queries.screenCount();
    if (count <= 0) {
        m_offset = -1;
        return 0;
    }
    int greatestHeight = 0;
    int greatestWidth = 0;
    for (int index = 0; index < count; ++index) {
        int height = 0, width = 0;
        m_queries.screenSize(index, height, width);
        // Index 0 is taken unconditionally so that its width is kept even at height 0. On equal
        // heights the first screen wins.
        if (index == 0 || height > greatestHeight) {
            greatestHeight = height;
            greatestWidth = width;
        }
    }
    int mainWidth = 0, mainHeight = 0, primaryWidth = 0, primaryHeight = 0;
    m_queries.mainScreenSize(mainWidth, mainHeight);
    m_queries.primaryScreenSize(primaryWidth, primaryHeight);

    QLOG_INFO(logger()) << " maximum screen Height = " << greatestHeight << " width = " << greatestWidth;
    QLOG_INFO(logger()) << " main Screen Height = " << mainHeight << " width = " << mainWidth;
    QLOG_INFO(logger()) << " primary Screen Height = " << primaryHeight << " width = " << primaryWidth;

    if (primaryHeight >= greatestHeight)
        return 0;
    // A positive offset is reused even if the focus has since moved to another screen; a screen
    // count of 0 drops it.
    if (m_offset > 0)
        return m_offset;
    if (mainHeight < greatestHeight) {
        m_offset = greatestHeight - mainHeight;
        return m_offset;
    }
    // The main screen is the tallest: no correction. Returning the unset
    // cache here would move every pop-up one point up.
    return 0;
}

} // namespace Utilities

#include "mainwindow/MainWindowFixture.h"

#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace mainwindowtest {
namespace {

using namespace std::chrono_literals;

// A main window whose extension host and skin refuse every package, as
// they do for a damaged one.
class PackageFailure : public MainWindowFixture {
protected:
    PackageFailure()
    {
        pb_utilities::ConfigUi().resetProperty(configUi::enableNotificatons);
        makeWindow();
        window->show();
    }

    QString stripText() const
    {
        auto* message = window->notificationStrip()->findChild<QLabel*>(QStringLiteral("message"));
        return message && window->notificationStrip()->isVisible() ? message->text() : QString();
    }

    QString package(const char* name)
    {
        const QString path = QString::fromStdString((dir / name).string());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 cut off");
        return path;
    }
};

struct PackageCase {
    const char* file;
    const char* message;
};

// A package the user opens and that cannot be installed is named in the
// strip with what to do; nothing installed before is touched.
TEST_F(PackageFailure, APackageThatCannotBeInstalledIsNamedInTheStripWithWhatToDo)
{
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    const PackageCase cases[] = {
        {"Dictionary.xpak",
            "The extension Dictionary.xpak could not be installed. Download it again and open it once more."},
        {"Autumn.xskn",
            "The skin Autumn.xskn could not be installed. Download it again and open it once more."},
    };
    for (const PackageCase& c : cases) {
        SCOPED_TRACE(c.file);
        window->notificationStrip()->hide();
        const QString title = window->windowTitle();
        window->controlWindow()->openFile(package(c.file));
        ASSERT_TRUE(testsupport::eventually([&] { return !stripText().isEmpty(); }, 10s));
        EXPECT_EQ(stripText(), QLatin1String(c.message));
        EXPECT_EQ(window->windowTitle(), title);
        const auto picture = testsupport::testOutputFolder("PackageFailure") / (std::string(c.file) + ".png");
        window->grab().save(QString::fromStdString(picture.string()));
    }
}

} // namespace
} // namespace mainwindowtest

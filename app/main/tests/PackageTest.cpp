// The Debian package as another machine receives it: built from the
// installation by CPack, its control fields read back with dpkg-deb, its
// files unpacked into a temporary root, and the unpacked program started;
// checked by lintian as a packager checks it; and, on a test machine where
// the tests run as root, installed with apt-get, used by a user, removed
// and purged.

#include "PackageSupport.h"
#include "ProgramTestSupport.h"
#include "testsupport/ProcessEnd.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using packagetest::buildPackage;
using packagetest::hasPackagingTools;
using packagetest::path;
using packagetest::runChecked;
using programtest::eventually;
using programtest::readAll;
using programtest::run;

// The program that the policy's action lets pkexec run, or empty.
QString policyExecPath(const QString& policyFile)
{
    QFile file(policyFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("annotate")
            && xml.attributes().value(QLatin1String("key"))
                == QLatin1String("org.freedesktop.policykit.exec.path"))
            return xml.readElementText();
    }
    return QString();
}

} // namespace

TEST(DebianPackage, CarriesTheProgramItsLibrariesAndDesktopFilesAndTheUnpackedProgramStarts)
{
    if (!hasPackagingTools())
        GTEST_SKIP() << "needs dpkg-deb and dpkg-shlibdeps (dpkg-dev)";
    testsupport::TempDir work;
    QString failure;
    const QString deb = buildPackage(path(work / "package"), &failure);
    ASSERT_FALSE(deb.isEmpty()) << failure.toStdString();

    // The dependencies are computed from what the binaries link.
    const QString depends = runChecked(
        QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")}, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (const char* library :
        {"libqt5widgets5", "libopencv-core", "libavcodec", "libtesseract", "liblog4cplus", "libc6"})
        EXPECT_TRUE(depends.contains(QLatin1String(library)))
            << library << " missing in: " << depends.toStdString();
    EXPECT_EQ(runChecked(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Package")},
                  &failure)
                  .trimmed(),
        QStringLiteral("quillpad"));
    // Installing for all users asks for the administrator's password through pkexec.
    EXPECT_TRUE(runChecked(
        QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Recommends")}, &failure)
                    .contains(QLatin1String("pkexec")));

    // The files lie in the usual places.
    const QString root = path(work / "root");
    runChecked(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root}, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QString program = root + QStringLiteral("/usr/bin/quillpad");
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    for (const char* file :
        {"/usr/share/applications/quillpad.desktop", "/usr/share/mime/packages/quillpad-packages.xml",
            "/usr/share/icons/hicolor/128x128/apps/quillpad.png"})
        EXPECT_TRUE(QFileInfo::exists(root + QLatin1String(file))) << file;

    // The extensions built with the program come along, with its private
    // libraries; nothing of the package lies under /usr/local.
    for (const char* id : {"ShareTwitter", "ShareFlickr", "ShareFacebook", "GoogleTranslate", "DropBox",
             "Evernote", "GoogleSearchByImage", "MacMail"})
        EXPECT_TRUE(QFileInfo::exists(
            QStringLiteral("%1/usr/lib/quillpad/extensions/%2/description.xml").arg(root, QLatin1String(id))))
            << id;
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/usr/local")));
    for (const char* file : {"/usr/share/doc/quillpad/copyright", "/usr/share/doc/quillpad/changelog.gz",
             "/usr/share/man/man1/quillpad.1.gz", "/usr/share/quillpad/skin/def/skin.pack"})
        EXPECT_TRUE(QFileInfo::exists(root + QLatin1String(file))) << file;

    // The administrator helper, and the polkit action that lets pkexec run
    // it by its path in the installed package.
    const QString helper = root + QStringLiteral("/usr/libexec/quillpad/quillpad-admin-helper");
    ASSERT_TRUE(QFileInfo(helper).isExecutable());
    EXPECT_EQ(runChecked(helper, {QStringLiteral("--version")}, &failure).trimmed(),
        QStringLiteral("quillpad-admin-helper " QP_VERSION_TEXT))
        << failure.toStdString();
    const QString policy = root + QStringLiteral("/usr/share/polkit-1/actions/com.velmor.quillpad.policy");
    EXPECT_EQ(policyExecPath(policy), QStringLiteral("/usr/libexec/quillpad/quillpad-admin-helper"));
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        runChecked(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), policy},
            &failure);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    EXPECT_FALSE(run(QStringLiteral("ldd"), {helper}).contains(QLatin1String("not found")));

    const QString libraries = run(QStringLiteral("ldd"), {program});
    EXPECT_FALSE(libraries.contains(QLatin1String("not found"))) << libraries.toStdString();
    for (const char* library : {"liblogbook.so", "libveneer.so"})
        EXPECT_TRUE(libraries.contains(
            QRegularExpression(QStringLiteral("=> %1/usr/(bin/\\.\\./)?lib/quillpad/lib/%2")
                                   .arg(QRegularExpression::escape(root), QLatin1String(library)))))
            << library << " is not the package's own:\n"
            << libraries.toStdString();

    // The unpacked program starts far enough to log its version, then ends
    // cleanly when the desktop asks.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "starting the unpacked program needs the run's X server";
    testsupport::TempHome home;
    ::chmod(qgetenv("XDG_RUNTIME_DIR").constData(), 0700);
    QProcess started;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    started.setProcessEnvironment(environment);
    started.setProcessChannelMode(QProcess::ForwardedChannels);
    started.start(program, {QStringLiteral("/tray")});
    ASSERT_TRUE(started.waitForStarted(10000));
    const auto uiLog = [&] {
        QDirIterator it(path(home.home()), {QStringLiteral("Ui.log")}, QDir::Files | QDir::Hidden,
            QDirIterator::Subdirectories);
        return it.hasNext() ? readAll(it.next()) : QString();
    };
    const QString version = QStringLiteral("Version: " QP_VERSION_TEXT);
    const bool logged = eventually([&] { return uiLog().contains(version); }, 30000);
    started.terminate();
    ASSERT_TRUE(testsupport::endsWhileBusy(started));
    EXPECT_TRUE(logged) << uiLog().toStdString();
    EXPECT_EQ(started.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(started.exitCode(), 0);
}

TEST(DebianPackage, LintianFindsNoErrorAndNoWarning)
{
    if (const QString reason = packagetest::packageSkipReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    if (!hasPackagingTools() || QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        GTEST_SKIP() << "needs dpkg-dev and lintian";
    testsupport::TempDir work;
    QString failure;
    const QString deb = buildPackage(path(work / "package"), &failure);
    ASSERT_FALSE(deb.isEmpty()) << failure.toStdString();
    QProcess lintian;
    lintian.setProcessChannelMode(QProcess::MergedChannels);
    lintian.start(QStringLiteral("lintian"),
        {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
            QStringLiteral("--no-tag-display-limit"), deb});
    ASSERT_TRUE(lintian.waitForFinished(240000));
    const QString report = QString::fromLocal8Bit(lintian.readAll());
    EXPECT_EQ(lintian.exitCode(), 0) << report.toStdString();
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)
                     .match(report)
                     .hasMatch())
        << report.toStdString();
}

/*
 * Runs StandardInstaller over component files placed in the download folder and checks which of
 * them reach a module installer, in which order, and what is left on disk. The module installers
 * registered for the suffixes share one journal, and the tests compare its names with the expected
 * ones. A test first calls downloaded to write a file and its matching description, may then alter
 * either, and passes the list to install, which adds the summary file and performs the run.
 */
#include "support/RecordingModuleInstaller.h"
#include "support/UpdateServerFixture.h"

#include "updater/StandardInstaller.h"
#include "updater/UpdaterTools.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace updater;

namespace {

class InstallerTest : public UpdateServerFixture {
protected:
    void SetUp() override
    {
        // This override replaces the fixture's own SetUp, so that one has to be called explicitly,
        // before anything here relies on it.
        UpdateServerFixture::SetUp();
        // Components with other suffixes, such as exe and txt in the tests below, find no
        // installer and are passed over.
        for (const char* suffix : {"pkg", "zip", "xpak", "xskn"})
            installer.addModuleInstaller(suffix, new RecordingModuleInstaller(journal));
    }

    // A downloaded component: its file in the download folder, described
    // as the downloader leaves it.
    ComponentInfo downloaded(const QString& name)
    {
        // Length and fill depend on the name, which must not be empty: a.xpak gets 106 bytes made
        // with 'a', b.xpak 106 made with 'b'.
        const QByteArray bytes = content(100 + name.size(), name[0].toLatin1());
        ComponentInfo c = offer(name, bytes);
        // The file is flushed and closed when this function returns, before install can read it.
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        c.setPath(file(name));
        c.setVerified(true);
        return c;
    }

    QString summary() const { return file(UpdateInfo::COMPLETE_UPDATE_FILE); }
    // The summary's name with today's date appended. The tests expect no file of this name after a
    // run, whether it succeeded or failed.
    QString datedSummary() const { return summary() + "." + QDate::currentDate().toString("dd.MM.yyyy"); }

    struct Outcome {
        bool finished = false;
        QString error;
    };

    // Performs one complete run. With withSummary false the summary is not written, which provokes
    // the failure in the preparations.
    Outcome install(const ComponentInfoList& components, bool withSummary = true)
    {
        if (withSummary) {
            // The inner block closes the file, so its content is on disk before the installer
            // starts.
            QFile f(summary());
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<UpdateInfo/>");
        }
        UpdateInfo info;
        info.setDownloadDir(folder());
        info.setNewUpdate(components);
        QSignalSpy finished(&installer, &AbstractInstaller::installationFinished);
        QSignalSpy errors(&installer, &AbstractInstaller::error);
        installer.startInstallation(info);
        // Counted straight after the call without waiting, so startInstallation must report its
        // end before it returns.
        EXPECT_EQ(finished.count() + errors.count(), 1) << "one terminal signal per run";
        return {finished.count() == 1, errors.count() ? errors[0][0].toString() : QString()};
    }

    std::shared_ptr<InstallJournal> journal = std::make_shared<InstallJournal>();
    StandardInstaller installer;
};

} // namespace

TEST_F(InstallerTest, InstallsComponentListsByTheirSuffixes)
{
    struct Case {
        QStringList components;
        QStringList installed;
    };
    // Left are the offered components, right the names the journal must hold, in order. Unknown
    // suffixes are skipped without an error, even if nothing remains to install. The suffix is
    // matched with regard to case, so upper.PKG is skipped, and of two pkg files only the first is
    // installed.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"a.xpak", "b.xskn", "c.exe"}, {"a.xpak", "b.xskn"}},
        {{"notes.txt"}, {}},
        {{"upper.PKG"}, {}},
        {{"bundle.zip", "skin.xskn"}, {"bundle.zip", "skin.xskn"}},
        {{"first.pkg", "second.pkg"}, {"first.pkg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components.join(",").toStdString());
        // The journal is shared by all rows and would otherwise still hold the names of the
        // previous one.
        journal->installed.clear();
        ComponentInfoList list;
        for (const QString& name : c.components)
            list << downloaded(name);
        const Outcome outcome = install(list);
        EXPECT_TRUE(outcome.finished) << outcome.error.toStdString();
        EXPECT_EQ(journal->names(), c.installed);
        EXPECT_FALSE(QFileInfo::exists(summary()));
        EXPECT_FALSE(QFileInfo::exists(datedSummary()));
    }
}

TEST_F(InstallerTest, MainInstallerTakesThePackagesBesideIt)
{
    const Outcome outcome = install(
        {downloaded("a.xpak"), downloaded("app.pkg"), downloaded("b.xskn"), downloaded("bundle.zip")});
    EXPECT_TRUE(outcome.finished);
    // a.xpak stands before the pkg in the list, yet only the pkg goes to a module installer: its
    // presence decides, not its position.
    EXPECT_EQ(journal->names(), QStringList{"app.pkg"});
    // The administrator helper checks the system package against the
    // signature left beside it.
    QFile signature(file("app.pkg.sig"));
    ASSERT_TRUE(signature.open(QIODevice::ReadOnly));
    EXPECT_TRUE(verifySignature(file("app.pkg"), signature.readAll(), signingKey.publicKeyPem));
    // The extension and the skin end up in the resources folder beside the package, in different
    // places, while the zip stays where it was.
    EXPECT_TRUE(QFileInfo::exists(file("resources/xpak/a.xpak")));
    EXPECT_TRUE(QFileInfo::exists(file("resources/b.xskn")));
    EXPECT_TRUE(QFileInfo::exists(file("bundle.zip")));
}

TEST_F(InstallerTest, AFailingComponentLeavesTheOthersInstalledAndTheSummaryBack)
{
    journal->failFor << "b.xpak";
    const Outcome outcome = install({downloaded("a.xpak"), downloaded("b.xpak"), downloaded("c.xpak")});
    EXPECT_EQ(outcome.error, "Error installing extensions.");
    // The journal lists attempts, including the failed one. c.xpak after it shows that a failure
    // does not stop the loop.
    EXPECT_EQ(journal->names(), (QStringList{"a.xpak", "b.xpak", "c.xpak"}));
    // The summary must be there under its plain name again, because a further run fails without
    // it.
    EXPECT_TRUE(QFileInfo::exists(summary()));
    EXPECT_FALSE(QFileInfo::exists(datedSummary()));
}

TEST_F(InstallerTest, WithoutTheSummaryTheRunFailsAndInstallsNothing)
{
    const Outcome outcome = install({downloaded("a.xpak")}, false);
    EXPECT_EQ(outcome.error, "Arranging prerequisites for installation failed");
    EXPECT_TRUE(journal->names().isEmpty());
}

TEST_F(InstallerTest, WithoutAnUpdateKeyNothingIsInstalledAndTheUserIsToldWhy)
{
    removeUpdateKey();
    const Outcome outcome = install({downloaded("a.xpak")});
    EXPECT_EQ(outcome.error, noUpdateKeyMessage());
    EXPECT_TRUE(journal->names().isEmpty());
    // A missing key leaves the summary in place, whereas a component that fails its check makes it
    // disappear, as the next test shows.
    EXPECT_TRUE(QFileInfo::exists(summary()));
}

TEST_F(InstallerTest, ComponentsThatFailTheirCheckAtInstallTimeAreRefused)
{
    struct Case {
        const char* why;
        // Applied to a good component after its file was written and before the installation, so
        // each row has a single cause for the refusal.
        std::function<void(ComponentInfo&)> spoil;
    };
    const std::vector<Case> cases = {
        {"file changed after the download",
            [this](ComponentInfo& c) {
                QFile f(c.path());
                // ReadWrite does not truncate: the X replaces the first byte and the length stays
                // the same.
                f.open(QIODevice::ReadWrite);
                f.write("X");
            }},
        {"digests changed to match a changed file",
            [this](ComponentInfo& c) {
                QFile f(c.path());
                f.open(QIODevice::ReadWrite);
                f.write("X");
                // Closing puts the changed byte on disk before the digests are computed from the
                // path.
                f.close();
                c.setMd5(md5Of(c.path()));
                c.setParam("sha256", sha256Of(c.path()));
            }},
        {"path outside the download folder",
            [](ComponentInfo& c) {
                // The copy has the right bytes, so digests and signature still fit and only its
                // location can be refused.
                QFile::copy(c.path(), QDir::tempPath() + "/qp-outside.xpak");
                c.setPath(QDir::tempPath() + "/qp-outside.xpak");
            }},
        {"path of another file in the folder",
            [this](ComponentInfo& c) {
                // Content and folder are right here; only the file name differs from the one the
                // component was offered under.
                QFile::copy(c.path(), file("other.xpak"));
                c.setPath(file("other.xpak"));
            }},
        {"no signature", [](ComponentInfo& c) { c.setParam("signature", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ComponentInfo component = downloaded("a.xpak");
        c.spoil(component);
        // The good component comes first and must not be installed either, so all components have
        // to be checked before the first is handed over.
        const Outcome outcome = install({downloaded("first.xpak"), component});
        EXPECT_EQ(outcome.error, "The update could not be verified and was not installed.");
        EXPECT_TRUE(journal->names().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(summary()));
        // This copy lies outside the download folder. Both copies are removed because QFile::copy
        // does not overwrite an existing file.
        QFile::remove(QDir::tempPath() + "/qp-outside.xpak");
        QFile::remove(file("other.xpak"));
    }
}

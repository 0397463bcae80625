/*
 * Writes typed stores through openStore() and commit(), then looks at the result through another
 * store, a child process or the raw file. The fixture supplies a temporary home and temporary
 * settings folders, and storeFile() gives the path at which a test finds the file behind a store.
 * Damage is made by changing that file directly, outside QSettings. Stores are closed by block
 * scopes where their pending changes must be on disk, or their last chance to write must be over,
 * before the file is examined.
 */
#include "settings/TypedSettings.h"
#include "SettingsChild.h"
#include "settings/TemporarySettingsFolders.h"
#include "testsupport/TempDir.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sys/stat.h>

using namespace platform::settings;

namespace {

const QString kOrg = QStringLiteral("Velmor");
const QString kApp = QStringLiteral("Quillpad.Settings");

struct TypedValue {
    // Held as UTF-8 bytes, so it has to be converted with QString::fromUtf8(); one of the keys is
    // not ASCII.
    const char* key;
    QVariant value;
};

// Every type the program stores, with the cases the plain INI format loses:
// empty and one-item lists, numbers and booleans, bytes that are not text.
std::vector<TypedValue> typedValues()
{
    // Keys must stay unique, because the fresh-process test compares the number of keys printed
    // with the size of this list. The byte array is given its length of 5 explicitly, since it
    // starts with a zero byte that would otherwise end it at once.
    return {
        {"Core/anInt", QVariant(-42)},
        {"Core/aBool", QVariant(true)},
        {"Core/aFalseBool", QVariant(false)},
        {"Core/aDouble", QVariant(0.000543)},
        {"Core/aString", QVariant(QStringLiteral("8 28 8 12"))},
        {"Core/numberText", QVariant(QStringLiteral("150"))},
        {"Core/emptyList", QVariant(QStringList())},
        {"Core/oneItemList", QVariant(QStringList{QStringLiteral("only")})},
        {"Core/list", QVariant(QStringList{QStringLiteral("a b"), QString(), QStringLiteral("c=d")})},
        {"Core/bytes", QVariant(QByteArray("\x00\x01\xff\n=", 5))},
        {"Odd group/key with = and %", QVariant(7)},
        {"Ui/gr\xc3\xbc\xc3\x9f", QVariant(QStringLiteral("utf-8 key"))},
    };
}

class TypedSettingsTest : public ::testing::Test {
protected:
    // Declared before m_folders, so it is constructed first and destroyed last, and the home
    // outlives the settings folders.
    testsupport::TempHome m_home;
    TemporarySettingsFolders m_folders;
};

QString storeFile(const TemporarySettingsFolders& folders, QSettings::Scope scope)
{
    // Follows QSettings' layout of folder, organisation, then application with the format's
    // extension, so the literal must change together with kOrg and kApp.
    return folders.folder(scope) + QStringLiteral("/Velmor/Quillpad.Settings.tconf");
}

// The permission bits of a file or folder.
unsigned modeOf(const QString& path)
{
    struct stat st { };
    // The mask drops the file type bits. The value for a failed stat lies above 07777, so a
    // missing file can never match an expected mode.
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
}

} // namespace

TEST_F(TypedSettingsTest, TheUsersStoresAreForTheUserAloneAndTheMachineWideOnesForEveryone)
{
    ASSERT_TRUE(m_folders.isValid());
    // Under this umask a file created with the usual 0666 ends as 0644 and a folder created with
    // 0777 as 0755. The 0600 and 0700 expected below therefore cannot come from the umask alone.
    // The umask belongs to the whole process, so it is put back after the loop.
    const mode_t previous = umask(022);
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        auto store = openStore(scope, kOrg, kApp);
        store->setValue(QStringLiteral("Core/anInt"), 1);
        EXPECT_TRUE(commit(*store));
        // Written again, over a store that already exists.
        store->setValue(QStringLiteral("Core/anInt"), 2);
        EXPECT_TRUE(commit(*store));
    }
    umask(previous);

    const QString user = storeFile(m_folders, QSettings::UserScope);
    EXPECT_EQ(modeOf(user), 0600u);
    // This is the organisation folder, which openStore() creates through makePrivateFolders()
    // before QSettings can create it with wider permissions.
    EXPECT_EQ(modeOf(QFileInfo(user).path()), 0700u);
    EXPECT_EQ(modeOf(storeFile(m_folders, QSettings::SystemScope)), 0644u);
}

TEST_F(TypedSettingsTest, EveryTypeSurvivesAFreshProcess)
{
    ASSERT_TRUE(m_folders.isValid());
    {
        auto store = openStore(QSettings::UserScope, kOrg, kApp);
        ASSERT_TRUE(canWrite(*store));
        for (const TypedValue& entry : typedValues())
            store->setValue(QString::fromUtf8(entry.key), entry.value);
        ASSERT_TRUE(commit(*store));
    }
    ASSERT_TRUE(QFileInfo::exists(storeFile(m_folders, QSettings::UserScope)));

    // The child sees only the environment: point its user scope at the same
    // folder through XDG_CONFIG_HOME.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child sets no user override, so its defaultFolder() asks QStandardPaths, which takes the
    // folder from this variable.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folders.folder(QSettings::UserScope));
    child.setProcessEnvironment(environment);
    // Starts this same test binary. The flag has to be the first argument; the three after it
    // become the system folder, organisation and application.
    child.start(QCoreApplication::applicationFilePath(),
        {QString::fromLatin1(kSettingsChildFlag), m_folders.folder(QSettings::SystemScope), kOrg, kApp});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    std::map<QString, std::pair<QString, QString>> seen;
    for (const QString& line :
        QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // Empty parts are kept, so a value that prints as nothing would still give three parts.
        // The newline among the test bytes cannot break a line, because byte arrays are printed as
        // hex.
        const QStringList parts = line.split('\t');
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        seen[parts[0]] = {parts[1], parts[2]};
    }
    // A user-scope store also lists the keys it falls back to in the system scope, so the counts
    // agree only while the system folder holds no keys for this store.
    ASSERT_EQ(seen.size(), typedValues().size());
    for (const TypedValue& entry : typedValues()) {
        const QString key = QString::fromUtf8(entry.key);
        SCOPED_TRACE(key.toStdString());
        ASSERT_EQ(seen.count(key), 1u);
        // The text alone would not prove the type: the string 150 and the number 150 print alike,
        // and so do the boolean true and the word.
        EXPECT_EQ(seen[key].first, QString::fromLatin1(entry.value.typeName()));
        EXPECT_EQ(seen[key].second, describeValue(entry.value));
    }
}

TEST_F(TypedSettingsTest, ScopesLiveInTheirOwnFolders)
{
    {
        auto system = openStore(QSettings::SystemScope, kOrg, kApp);
        system->setValue(QStringLiteral("Ui/machineOnly"), 3);
        system->setValue(QStringLiteral("Ui/both"), 1);
        ASSERT_TRUE(commit(*system));
        auto user = openStore(QSettings::UserScope, kOrg, kApp);
        user->setValue(QStringLiteral("Ui/both"), 2);
        ASSERT_TRUE(commit(*user));
    }
    EXPECT_TRUE(QFileInfo::exists(storeFile(m_folders, QSettings::SystemScope)));
    EXPECT_TRUE(QFileInfo::exists(storeFile(m_folders, QSettings::UserScope)));

    auto user = openStore(QSettings::UserScope, kOrg, kApp);
    EXPECT_EQ(user->value(QStringLiteral("Ui/both")), QVariant(2));
    // QSettings falls back from the user scope to the system scope.
    EXPECT_EQ(user->value(QStringLiteral("Ui/machineOnly")), QVariant(3));
    auto system = openStore(QSettings::SystemScope, kOrg, kApp);
    // Fallback goes one way only: a system-scope store never looks at the user's file, so it sees
    // 1 and not 2.
    EXPECT_EQ(system->value(QStringLiteral("Ui/both")), QVariant(1));
}

TEST_F(TypedSettingsTest, UserScopeFollowsTheConfigHomeWithoutAnOverride)
{
    // An empty folder clears the override, which sends folderLocked() back to defaultFolder().
    setScopeFolder(QSettings::UserScope, QString());
    // The home changes while the process is running. applyFoldersLocked() has to notice that the
    // folder differs from the one last applied and call QSettings::setPath() again, or the store
    // below would land in the earlier folder.
    testsupport::TempHome otherHome;
    EXPECT_EQ(
        scopeFolder(QSettings::UserScope), QString::fromStdString((otherHome.home() / ".config").string()));
    {
        auto store = openStore(QSettings::UserScope, kOrg, kApp);
        store->setValue(QStringLiteral("Ui/where"), QStringLiteral("home"));
        ASSERT_TRUE(commit(*store));
    }
    EXPECT_TRUE(QFileInfo::exists(
        QString::fromStdString((otherHome.home() / ".config/Velmor/Quillpad.Settings.tconf").string())));
}

// The machine-wide folder is the one the administrator helper writes, not
// whichever folder a desktop puts first in XDG_CONFIG_DIRS.
TEST_F(TypedSettingsTest, SystemScopeIsTheMachineFolderWhateverTheDesktopListsFirst)
{
    setScopeFolder(QSettings::SystemScope, QString());
    const QByteArray desktopList = "/etc/xdg/xdg-desktop:/etc/xdg";
    const struct {
        const char* chosen;
        QString expected;
    } cases[] = {
        {nullptr, QStringLiteral("/etc/xdg")},
        {"relative/folder", QStringLiteral("/etc/xdg")},
        {"/srv/staged//xdg/", QStringLiteral("/srv/staged/xdg")},
    };
    // An unset or relative choice fails the absolute path test and gives the fixed folder, while
    // the absolute one is cleaned of its doubled and trailing slashes. Only the folder name is
    // asked for, so no store is opened in a real system folder.
    for (const auto& c : cases) {
        qputenv("XDG_CONFIG_DIRS", desktopList);
        if (c.chosen)
            qputenv("QP_SYSTEM_SETTINGS_DIR", c.chosen);
        else
            qunsetenv("QP_SYSTEM_SETTINGS_DIR");
        EXPECT_EQ(scopeFolder(QSettings::SystemScope), c.expected) << (c.chosen ? c.chosen : "(unset)");
    }
    // Environment variables belong to the process and would otherwise carry over into tests that
    // run later.
    qunsetenv("XDG_CONFIG_DIRS");
    qunsetenv("QP_SYSTEM_SETTINGS_DIR");
}

TEST_F(TypedSettingsTest, DamagedFileIsReportedAndNeverWrittenBack)
{
    QByteArray textPayload;
    {
        QDataStream stream(&textPayload, QIODevice::WriteOnly);
        // The bytes QDataStream writes for a QVariant depend on its version, so the version is
        // pinned to keep the payload the same under any Qt.
        stream.setVersion(QDataStream::Qt_5_15);
        stream << QVariant(QStringLiteral("text"));
    }
    // A list claiming four billion items in a few bytes: Qt would reserve
    // room for all of them before finding the end.
    QByteArray hugeList;
    {
        QDataStream stream(&hugeList, QIODevice::WriteOnly);
        // Imitates a serialised QVariant: the type id, the null flag, then a list count of
        // 4294967280 with only four bytes behind it.
        stream << quint32(QMetaType::QStringList) << quint8(0) << quint32(0xFFFFFFF0u) << quint32(0);
    }
    // Each line is wrong in one way. For example, wrongType says int over a payload that holds a
    // string, and trailingBytes has two bytes left over after a complete string.
    const QByteArray damagedLines[] = {
        "no separator here",
        "Core/badBase64 = int !!!!",
        "Core/noType = " + textPayload.toBase64(),
        "Core/notAStream = int AAAA",
        "Core/wrongType = int " + textPayload.toBase64(),
        "Core/trailingBytes = QString " + (textPayload + "xx").toBase64(),
        "Ui/recent = QStringList " + hugeList.toBase64(),
    };
    const QString fileName = storeFile(m_folders, QSettings::UserScope);
    for (const QByteArray& damaged : damagedLines) {
        SCOPED_TRACE(damaged.toStdString());
        // Every round starts from a newly written sound store, so the appended line is the only
        // damage in it.
        QFile::remove(fileName);
        {
            auto store = openStore(QSettings::UserScope, kOrg, kApp);
            store->setValue(QStringLiteral("Core/good"), 5);
            ASSERT_TRUE(commit(*store));
        }
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(damaged + "\n");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Holds the sound entry and the damaged line together, so the comparison at the end shows
        // that neither was dropped or rewritten.
        const QByteArray before = file.readAll();
        file.close();

        {
            auto store = openStore(QSettings::UserScope, kOrg, kApp);
            EXPECT_EQ(store->status(), QSettings::FormatError);
            EXPECT_FALSE(canWrite(*store));
            // setValue() changes only the store in memory. commit() then refuses because the
            // status is already an error, and the block ends before the file is compared because
            // the QSettings destructor also tries to write pending changes.
            store->setValue(QStringLiteral("Core/new"), 1);
            EXPECT_FALSE(commit(*store));
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
}

// A hand-edited key with doubled, leading or trailing slashes is the key
// QSettings makes of it; of two lines naming one key the later counts.
TEST_F(TypedSettingsTest, KeysReadAsQSettingsWritesThem)
{
    // Builds one line as the store file has it: the key, an equals sign, the type name and the
    // serialised value in Base64.
    const auto line = [](const char* key, int number) {
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_15);
        stream << QVariant(number);
        return QByteArray(key) + " = int " + payload.toBase64() + "\n";
    };
    const QString fileName = storeFile(m_folders, QSettings::UserScope);
    {
        auto store = openStore(QSettings::UserScope, kOrg, kApp);
        store->setValue(QStringLiteral("Ui/width"), 3);
        ASSERT_TRUE(commit(*store));
    }
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The first two keys both reduce to Core/count, so the value 2 from the later line wins.
    // Together with Ui/width, four entries come out as three keys.
    file.write(line("Core//count", 1) + line("/Core/count/", 2) + line("Ui///height", 4));
    file.close();

    auto store = openStore(QSettings::UserScope, kOrg, kApp);
    ASSERT_EQ(store->status(), QSettings::NoError);
    EXPECT_EQ(store->allKeys(),
        (QStringList{QStringLiteral("Core/count"), QStringLiteral("Ui/height"), QStringLiteral("Ui/width")}));
    EXPECT_EQ(store->value(QStringLiteral("Core/count")), QVariant(2));
    EXPECT_EQ(store->value(QStringLiteral("Ui/height")), QVariant(4));
}

TEST_F(TypedSettingsTest, StoreThatCannotBeWrittenIsReported)
{
    // A plain file where the folder should be: nothing can be created below
    // it, even for root.
    const QString blocker = m_folders.root() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    setScopeFolder(QSettings::UserScope, blocker + QStringLiteral("/config"));

    // openStore() returns a store even though its folder cannot be made: mkdir accepts the
    // existing blocker but fails on the config folder below it. The caller learns of this from
    // canWrite() and commit().
    auto store = openStore(QSettings::UserScope, kOrg, kApp);
    EXPECT_FALSE(canWrite(*store));
    store->setValue(QStringLiteral("Core/lost"), 1);
    EXPECT_FALSE(commit(*store));
}

// A damaged store is moved aside whole and a fresh one takes its place; a
// sound or missing store stays as it is.
TEST_F(TypedSettingsTest, ADamagedStoreIsSetAsideUnderItsTimeAndAFreshOneCanBeWritten)
{
    QByteArray noise(3000, '\0');
    // The fixed seed makes the same noise on every run, so a failure can be repeated.
    std::mt19937 random(33);
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    // Taken from a store that was really written, so that the cases can use a sound file unchanged
    // or spoil it with a single line.
    QByteArray sound;
    {
        const QString fileName = storeFile(m_folders, QSettings::UserScope);
        auto store = openStore(QSettings::UserScope, kOrg, kApp);
        store->setValue(QStringLiteral("Core/good"), 5);
        ASSERT_TRUE(commit(*store));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sound = file.readAll();
    }
    const struct {
        const char* name;
        bool present;
        QByteArray contents;
        bool setAside;
    } cases[] = {
        {"random bytes", true, noise, true},
        {"one damaged line", true, sound + "Core/x = int !!!!\n", true},
        {"sound", true, sound, false},
        {"missing", false, QByteArray(), false},
    };
    const QString fileName = storeFile(m_folders, QSettings::UserScope);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the copies set aside by the previous case too. They are named to the second,
        // so a leftover could take the name this case expects to find free.
        for (const QFileInfo& old : QDir(QFileInfo(fileName).path()).entryInfoList(QDir::Files))
            QFile::remove(old.filePath());
        // The file closes at the end of this block, so its contents have reached the disk before
        // setAsideIfDamaged() opens the store.
        if (c.present) {
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        const QString aside = setAsideIfDamaged(QSettings::UserScope, kOrg, kApp);
        EXPECT_EQ(!aside.isEmpty(), c.setAside);
        if (c.setAside) {
            // The pattern allows no counter at the end, so it matches only when the plain time
            // stamp was still free.
            EXPECT_TRUE(QFileInfo(aside).fileName().contains(
                QRegularExpression(QStringLiteral("^Quillpad\\.Settings\\.tconf\\.damaged-\\d{8}-\\d{6}$"))))
                << aside.toStdString();
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.contents);
            EXPECT_FALSE(QFileInfo::exists(fileName));
            // A second look finds nothing more to set aside, and the same
            // second's name is not reused.
            QFile again(fileName);
            // Puts the same damage back under the original name. Within the same second the new
            // copy gets a counter, as in 20250101-120000-2 after 20250101-120000; otherwise it
            // gets a later time.
            ASSERT_TRUE(again.open(QIODevice::WriteOnly));
            again.write(c.contents);
            again.close();
            const QString second = setAsideIfDamaged(QSettings::UserScope, kOrg, kApp);
            EXPECT_NE(second, aside);
            EXPECT_TRUE(QFileInfo::exists(aside));
        }
        // At this point the file is either sound or absent. Neither gives a FormatError, so
        // nothing is moved and the answer is empty.
        EXPECT_TRUE(setAsideIfDamaged(QSettings::UserScope, kOrg, kApp).isEmpty());
        auto store = openStore(QSettings::UserScope, kOrg, kApp);
        EXPECT_EQ(store->status(), QSettings::NoError);
        store->setValue(QStringLiteral("Core/after"), 1);
        EXPECT_TRUE(commit(*store)) << store->status() << QFileInfo::exists(fileName);
        // Only the sound case keeps its 5. A store set aside or never present starts empty, so the
        // default 0 comes back.
        EXPECT_EQ(store->value(QStringLiteral("Core/good"), 0).toInt(), c.setAside || !c.present ? 0 : 5);
    }
}

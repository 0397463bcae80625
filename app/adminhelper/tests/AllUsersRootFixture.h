#pragma once

#include "elevation/DirectCommands.h"
#include "testsupport/TempDir.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace elevationtest {

// How a run of the helper ended.
struct HelperRun {
    int exitCode = -1;
    QString output;
    QString error;
};

// A request the helper must refuse: what it stands for, and its arguments.
struct RefusedRequest {
    const char* what;
    QStringList arguments;
};

// A temporary all-users root and machine-wide settings folder
// (QP_ALL_USERS_ROOT and QP_SYSTEM_SETTINGS_DIR point into it for the test), the
// folders the program's path registry names in it, and a folder of the
// user's own prepared files.
class AllUsersRootFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the helper without elevation with exactly these arguments.
    HelperRun runHelper(const QStringList& arguments) const;
    // Runs the helper with each request: each is refused, with a "refused:"
    // message, and leaves everything below the work folder as it was.
    void expectEachRefused(const std::vector<RefusedRequest>& requests) const;

    QString root() const { return m_root; }
    // The folder that holds the root, the machine-wide settings and the
    // user's files.
    QString workFolder() const { return QString::fromStdString(m_work.path().string()); }
    QString user() const { return m_user; }
    // The registry's all-users extensions folder and skins folder.
    QString extensions() const { return m_extensions; }
    QString skins() const { return m_skins; }
    QString activeSkinLink() const { return m_root + QStringLiteral("/Quillpad/active"); }

    // Every entry below a folder, as "path type mode content-or-link-target",
    // sorted: equal listings mean an unchanged tree.
    static QStringList listing(const QString& folder);
    static void writeFile(const QString& path, const QByteArray& content, int mode = 0644);
    static int modeOf(const QString& path);

    platform::elevation::DirectCommands m_commands{QStringLiteral(QP_ADMIN_HELPER)};

private:
    testsupport::TempDir m_work{"qp-elevation"};
    QString m_root;
    QString m_user;
    QString m_extensions;
    QString m_skins;
};

} // namespace elevationtest

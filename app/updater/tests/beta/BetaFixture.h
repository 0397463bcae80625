#pragma once

#include "support/UpdateServerFixture.h"
#include "updater/BetaUserHelper.h"
#include "updater/SystemInfoHelper.h"
#include "updater/UpdaterSettings.h"

#include "services/usage/UtilizationLogger.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackHttpsServer.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

// A loopback beta server trusted through the machine's settings, the beta
// switches on, a main window on the screen, short waits, and the pages the
// program would open in the browser written down instead.
class BetaFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        trustLoopbackServer(server);
        updater::ConfigUpdaterMachine().set(
            updater::ConfigUpdaterMachine::betaServerUrlKey, server.url("/beta/").toString());
        pb_utilities::ConfigUi settings;
        settings.set(configUi::betaAdvancedFeatures, true);
        settings.set(configUi::betaUtilizationLogging, true);
        Ui::BetaUserHelper::setTiming({200, 50, 50});
        Ui::BetaUserHelper::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        Logging::Secret::shutdown();
        Logging::Secret::setMeasurementEnabled(true);
    }

    void TearDown() override
    {
        Logging::Secret::shutdown();
        Logging::Secret::setMeasurementEnabled(false);
        Ui::BetaUserHelper::setTiming({});
        Ui::BetaUserHelper::setUrlOpener([](const QUrl&) { return false; });
        updater::ConfigUpdaterMachine().resetToFactoryDefaults();
        pb_utilities::ConfigUi().resetToFactoryDefaults();
    }

    void showWindow()
    {
        window.show();
        ASSERT_TRUE(testsupport::windowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(testsupport::windowActive(&window));
    }

    void answerCheck(const QByteArray& body)
    {
        server.setReply("/beta/check", {200, body, {}, true, -1, -1});
    }

    QList<testsupport::RecordedRequest> requestsTo(const QByteArray& path) const
    {
        QList<testsupport::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.path.startsWith(path))
                found << request;
        return found;
    }

    static QString logFolder() { return Logging::Secret::measurementLogDirectory(); }
    static QString logFile(const QString& name) { return QDir(logFolder()).filePath(name); }
    static void writeFile(const QString& name, const QByteArray& content)
    {
        QDir().mkpath(logFolder());
        QFile file(logFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QStringList usageLogs()
    {
        return QDir(logFolder()).entryList({"Utilization.log*"}, QDir::Files, QDir::Name);
    }
    static QByteArray read(const QString& name)
    {
        QFile file(logFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The query of a request as the server decodes it.
    static QUrlQuery queryOf(const testsupport::RecordedRequest& request)
    {
        return QUrlQuery(QUrl::fromEncoded("https://server" + request.path));
    }

    testsupport::LoopbackHttpsServer server;
    QWidget window;
    QList<QUrl> opened;
};

#pragma once

#include "testsupport/Application.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/TempDir.h"
#include "veneer/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

// Keeps the messages logged on one logger, from any thread.
class ImageStoreLogRecorder : public log4cplus::Appender {
public:
    ~ImageStoreLogRecorder() override { destructorImpl(); }
    void close() override { }

    bool has(log4cplus::LogLevel level, const std::string& fragment)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return std::any_of(m_events.begin(), m_events.end(),
            [&](const auto& e) { return e.first == level && e.second.find(fragment) != std::string::npos; });
    }

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& e) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.emplace_back(e.getLogLevel(), e.getMessage());
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<log4cplus::LogLevel, std::string>> m_events;
};

// A private home whose temporary folder takes the swap files, and a
// recorder on the image store's logger.
class ImageStoreFixture : public ::testing::Test {
protected:
    ImageStoreFixture()
    {
        testsupport::coreApplication();
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
        m_logger.addAppender(log4cplus::SharedAppenderPtr(m_log));
        m_logger.setAdditivity(false);
        m_logger.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
    }
    ~ImageStoreFixture() override { m_logger.removeAllAppenders(); }

    static QString tempDir()
    {
        return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    }
    static QStringList swapFiles()
    {
        return QDir(tempDir()).entryList({QStringLiteral("image*.bin")}, QDir::Files);
    }

    testsupport::TempHome m_home;
    log4cplus::Logger m_logger = Logging::Secret::getLogger("Utilities.MemmapImage");
    ImageStoreLogRecorder* m_log = new ImageStoreLogRecorder;
};

/*
 * Gives image store tests a temporary folder of their own and a record of what the store logs. The
 * members are built before the constructor body runs, so reInit() is called on the shared
 * PathsPool with the new home already in place, and tempDir() and swapFiles() ask that pool
 * afterwards.
 */
#pragma once

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/Application.h"
#include "testsupport/RecordingAppender.h"
#include "testsupport/TempDir.h"
#include "veneer/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <log4cplus/logger.h>

#include <memory>

// A private home whose temporary folder takes the swap files, and a
// recorder on the image store's logger.
class ImageStoreFixture : public ::testing::Test {
protected:
    ImageStoreFixture()
    {
        testsupport::coreApplication();
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
        // Keeps events from going on to the appenders of parent loggers. Loggers of one name share
        // this setting, so the destructor has to turn it back on.
        m_logger.setAdditivity(false);
    }
    ~ImageStoreFixture() override { m_logger.setAdditivity(true); }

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
    std::unique_ptr<testsupport::RecordedLogger> m_log
        = std::make_unique<testsupport::RecordedLogger>(m_logger);
};

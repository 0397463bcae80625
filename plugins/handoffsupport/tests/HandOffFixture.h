#pragma once

// What the hand-off extensions' tests share: a throw-away home with its own
// settings store and private temporary folder, the recording runner in place
// of the desktop, a scripted OCR dispatcher, and a way to load an extension
// module as the program's host loads it.

#include "handoff/CommandRunner.h"
#include "handoff/RecordingCommandRunner.h"
#include "logbook/PathsPool.h"
#include "ocrgate/ScriptedOcrDispatcher.h"
#include "settings/TemporarySettingsFolders.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class HandOffFixture : public ::testing::Test {
protected:
    HandOffFixture()
    {
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
        auto runner = std::make_unique<handoff::RecordingCommandRunner>();
        m_runner = runner.get();
        handoff::CommandRunner::install(std::move(runner));
        auto dispatcher = std::make_unique<ScriptedOcrDispatcher>();
        m_ocr = dispatcher.get();
        OcrDispatcher::install(std::move(dispatcher));
    }
    ~HandOffFixture() override
    {
        handoff::CommandRunner::install(nullptr);
        OcrDispatcher::destroy();
    }

    static QString home() { return QDir::homePath(); }
    static QString tempDir()
    {
        return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    }
    // The files in the private temporary folder (no folders, no hidden files).
    static QStringList tempFiles() { return QDir(tempDir()).entryList(QDir::Files); }

    handoff::RecordingCommandRunner& runner() { return *m_runner; }
    ScriptedOcrDispatcher& ocr() { return *m_ocr; }

    // The addresses opened so far.
    QList<QUrl> openedUrls()
    {
        QList<QUrl> urls;
        for (const auto& call : m_runner->calls()) {
            if (call.kind == handoff::RecordingCommandRunner::Kind::OpenUrl)
                urls.append(call.url);
        }
        return urls;
    }

private:
    testsupport::TempHome m_home;
    platform::settings::TemporarySettingsFolders m_settings;
    handoff::RecordingCommandRunner* m_runner = nullptr;
    ScriptedOcrDispatcher* m_ocr = nullptr;
};

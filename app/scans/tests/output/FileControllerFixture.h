#pragma once

#include "scans/output/FileController.h"

#include "ocrgate/ScriptedOcrDispatcher.h"

#include "testsupport/TempDir.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A file controller over a scripted OCR dispatcher, with every signal it
// sends recorded in order.
class FileControllerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the controller; a test may script the dispatcher before.
    FileController& controller();
    QString path(const QString& name) const;
    static QImage scan(int width = 300, int height = 200);
    // Waits until every saving thread and every OCR task has reported.
    void settle();

    ScriptedOcrDispatcher* m_ocr = nullptr;
    std::unique_ptr<FileController> m_controller;
    testsupport::TempDir m_folder;

    QList<int> m_progress;
    QList<QPair<QString, int>> m_processed;
    QList<QPair<QString, int>> m_saved;
    QList<QPair<QString, int>> m_processingFailed;
    int m_savingFailed = 0;
};

// What pdfinfo says of a PDF file, or empty when it cannot read it.
QString pdfInfo(const QString& path);

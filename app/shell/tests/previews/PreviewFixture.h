#pragma once

#include "shell/previews/FilePreviewModel.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

// A preview model over output paths in a temporary folder, and the file
// controller's part: writing an output and reporting it.
class PreviewFixture : public ::testing::Test {
protected:
    QString basePath() const
    {
        return QString::fromStdString((dir / "FilePreview_" / scansFolder / "Doc_03").string());
    }
    QString outputPath(int code) const { return basePath() + shell::fileFormatExtension(code); }

    // Writes the format's output (over an earlier one) and reports it done.
    void produce(int code, const QByteArray& content = QByteArrayLiteral("output"))
    {
        const QString path = outputPath(code);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        model.startProgress(code);
        model.setupFilePreviewItem(path, code);
    }

    // What each row shows, its line breaks removed; empty for nothing.
    QStringList presented() const
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.data(model.index(row, 0)).toString().remove(QLatin1Char('\n'));
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        return rows;
    }

    testsupport::TempDir dir{"qp-previews"};
    std::string scansFolder = "scans";
    shell::FilePreviewModel model;
};

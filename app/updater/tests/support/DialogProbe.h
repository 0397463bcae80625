#pragma once

#include "updater/UpdaterDialog.h"

#include "testsupport/TestOutput.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#include <string>

// Reads the update dialog as a user sees it: its parts found by their
// object names, and a picture of it in the test's output folder.
struct DialogProbe {
    updater::UpdaterDialog* dialog;

    template <typename T> T* part(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* ok() const { return part<QPushButton>("okButton"); }
    QPushButton* cancel() const { return part<QPushButton>("cancelButton"); }
    QProgressBar* progress() const { return part<QProgressBar>("progress"); }
    QToolButton* stop() const { return part<QToolButton>("stopButton"); }
    QToolButton* pause() const { return part<QToolButton>("pauseButton"); }
    QTextBrowser* notes() const { return part<QTextBrowser>("releaseNotes"); }
    QLabel* text() const { return part<QLabel>("currentNotes"); }
    // The text without its markup, as it reads on the screen.
    QString plainText() const
    {
        QTextDocument document;
        document.setHtml(text()->text());
        return document.toPlainText().simplified();
    }
    bool busy() const { return progress()->minimum() == 0 && progress()->maximum() == 0; }

    void picture(const std::string& suite, const std::string& name) const
    {
        const auto folder = testsupport::testOutputFolder(suite);
        dialog->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
    }
};

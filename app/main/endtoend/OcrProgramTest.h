#pragma once

// The program scanning the simulator's page with text recognition on: the
// steps the recognition tests share (a scan from the button accepted in edit
// mode, the format strip's rows, the words of the swept part of the page).

#include "PageWords.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"

#include "shell/mainwindow/MainWindow.h"
#include "shell/previews/FileView.h"

#include "scans/viewer/ScanViewer.h"

#include "testsupport/TestOutput.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>

#include <QFile>
#include <QFileInfo>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace endtoend {

// Rows of the strip by format: row r presents format code r + 1.
enum StripRow { RowJpeg = 0, RowDoc = 1, RowPdf = 2, RowText = 3, RowExcel = 4, RowXml = 5, RowPng = 6 };

inline QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text an HTML file shows.
inline QString htmlText(const QString& path)
{
    QTextDocument document;
    document.setHtml(readText(path));
    return document.toPlainText();
}

// Each test is a process of its own, as CTest runs them: a first start of
// the program with a throw-away user. Pictures and files for a reader go to
// the test output folder `outputFolder`.
class OcrProgramTest : public ProgramTest {
protected:
    explicit OcrProgramTest(std::string outputFolder)
        : m_outputFolder(std::move(outputFolder))
    {
    }

    QString outputPath(const char* name) const
    {
        return QString::fromStdString((testsupport::testOutputFolder(m_outputFolder) / name).string());
    }
    void savePicture(QWidget* widget, const char* name) const
    {
        const QString path = outputPath(name);
        EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
    }

    // Started with the simulator's settings changed by `adjustScanner`
    // first, and ready to scan.
    void start(const std::function<void(scannersim::SimulatorConfig&)>& adjustScanner = {})
    {
        if (adjustScanner) {
            // The run made first puts its simulator's settings back before
            // the adjusted one takes its own.
            m_run.reset();
            m_run = std::make_unique<ProgramRun>(adjustScanner);
        }
        ASSERT_NO_FATAL_FAILURE(startReady());
        m_strip = m_window->findChild<shell::FileView*>();
        ASSERT_NE(m_strip, nullptr);
    }

    scannersim::ScannerSimulator& simulator() const { return m_run->scanner().simulator(); }

    // A scan from the scanner's button, ended once `enough` holds of the
    // frames sent since it started, and accepted in edit mode.
    void scanAndAccept(const std::function<bool(std::uint32_t framesSinceStart)>& enough)
    {
        using namespace std::chrono_literals;
        m_scanFrames.first = simulator().framesSent();
        ASSERT_NE(m_run->startScan(), nullptr) << "the program never saw the press";
        const std::uint32_t atStart = simulator().framesSent();
        ASSERT_TRUE(pump([&] { return enough(simulator().framesSent() - atStart); }, 120s));
        m_scanFrames.second = simulator().framesSent();
        Ui::ScanViewer* editing = m_run->stopScan();
        ASSERT_NE(editing, nullptr) << "the scan did not end in edit mode";
        ASSERT_TRUE(m_run->acceptEdit(editing));
    }

    QModelIndex row(int r) const { return m_strip->model()->index(r, 0); }
    // The produced file a row presents; empty while it presents none.
    QString producedFile(int r) const
    {
        return row(r).data(Qt::DisplayRole).isValid() ? row(r).data(Qt::UserRole).toString() : QString();
    }
    bool rowShowsItsFile(int r) const
    {
        const QString file = producedFile(r);
        return !file.isEmpty() && QFileInfo(file).size() > 0;
    }

    // Words the recogniser finds on the part of the simulator's page the
    // scan swept, read from a picture of that part by the recogniser's own
    // command-line tool.
    QStringList sweptPageWords()
    {
        const QString truth = outputPath("swept-page.png");
        if (!writeSweptPage(simulator(), m_scanFrames, truth))
            return {};
        return wordsOf(runTool(QStringLiteral("tesseract"), {truth, QStringLiteral("-")}));
    }

    shell::FileView* m_strip = nullptr;
    std::pair<std::uint32_t, std::uint32_t> m_scanFrames{0, 0};

private:
    const std::string m_outputFolder;
};

} // namespace endtoend

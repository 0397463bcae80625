#pragma once

#include "shell/startup/StartupParts.h"

#include <QCoreApplication>
#include <QSplashScreen>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// Fakes of the subsystems the start-up sequence calls; each writes what it
// was asked into one journal, so that a test reads the order of the steps.
namespace shelltest {

using Journal = QStringList;

struct Script {
    QList<updater::InstalledModule> failedModules;
    std::optional<updater::InstalledSkin> failedSkin;
    QStringList supportedOcrLanguages{QStringLiteral("English"), QStringLiteral("German")};
    bool ocrInitialized = true;
    bool powerRegisters = true;
    // When set, the event loop ends with this code right after it started.
    int quitWith = -1;
    // The first-run step throws this text.
    std::string firstRunThrows;
    // What else the first-run step does (writes a setting, looks at the
    // windows shown so far).
    std::function<void()> firstRunDoes;
};

class FakeWindow : public QWidget, public shell::ShellWindow {
public:
    FakeWindow(Journal& journal, const shell::MainWindowArgs& args, int quitWith = -1)
        : m_journal(journal)
        , m_quitWith(quitWith)
    {
        setWindowTitle(args.windowTitle);
        m_journal << QStringLiteral("window.create(hidden=%1)").arg(args.startHidden);
    }
    ~FakeWindow() override { m_journal << QStringLiteral("window.delete"); }
    QWidget* widget() override { return this; }
    void init() override
    {
        m_journal << QStringLiteral("window.init");
        if (m_quitWith < 0)
            return;
        // Start-up itself runs events (the splash waits for the window): the
        // code is given once the program's event loop runs.
        auto* timer = new QTimer(this);
        const int code = m_quitWith;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, code] {
            if (QThread::currentThread()->loopLevel() == 0)
                return;
            timer->stop();
            QCoreApplication::exit(code);
        });
        timer->start(10);
    }
    void ocrInitialized(bool available, const QString&) override
    {
        m_journal << QStringLiteral("window.ocrInitialized(%1)").arg(available);
    }
    void installXskn(const QString& path) override
    {
        m_journal << QStringLiteral("window.installXskn(%1)").arg(path);
    }
    void installXpak(const QString& path) override
    {
        m_journal << QStringLiteral("window.installXpak(%1)").arg(path);
    }
    void showAndActivate() override
    {
        m_journal << QStringLiteral("window.showAndActivate");
        show();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        m_journal << QStringLiteral("window.shown");
        QWidget::showEvent(event);
    }

private:
    Journal& m_journal;
    int m_quitWith;
};

class FakeSplash : public QSplashScreen {
public:
    explicit FakeSplash(Journal& journal)
        : m_journal(journal)
    {
        m_journal << QStringLiteral("splash.create");
    }
    ~FakeSplash() override { m_journal << QStringLiteral("splash.delete"); }

protected:
    void showEvent(QShowEvent* event) override
    {
        m_journal << QStringLiteral("splash.shown");
        QSplashScreen::showEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        m_journal << QStringLiteral("splash.hidden");
        QSplashScreen::hideEvent(event);
    }

private:
    Journal& m_journal;
};

// Parts that journal every call; `script` says what they answer.
shell::StartupParts recordingParts(Journal& journal, const Script& script = Script());

} // namespace shelltest

/*
 * Adapts the OCR dispatcher to the two interfaces the shell uses, one for startup and one for the
 * main window. Both parts forward their calls to dispatcher() and keep no OCR state of their own.
 * Reports come back as Qt signals: the startup part turns the first one into a callback, the
 * window part relays them through its MainWindowOcrReports object. The two factory functions at
 * the end are the way in.
 */
#include "shell/ocr/OcrGateParts.h"

#include "ocrgate/OcrDispatcher.h"
#include "veneer/Logger.h"

#include <log4cplus/loggingmacros.h>

namespace shell {

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo");
    return instance;
}

OcrDispatcher& dispatcher()
{
    return *OcrDispatcher::getInstance();
}

void applyLanguages(const QStringList& languages)
{
    // An empty list would read nothing: the library keeps what it reads with.
    if (languages.isEmpty())
        return;
    QString error;
    // A refusal is only logged; the caller of setLanguages does not learn of it.
    if (!dispatcher().setLanguages(languages, &error))
        LOG4CPLUS_WARN(logger(), "The OCR languages were refused: " << error.toStdString());
}

class OcrGateStartup : public OcrService {
public:
    QStringList supportedLanguages() const override { return dispatcher().getSupportedLanguages(); }
    void setLanguages(const QStringList& languages) override { applyLanguages(languages); }
    bool isOcrInitialized() const override { return dispatcher().isOcrInitialized(); }
    bool isOcrAvailable() const override { return dispatcher().isOcrAvailable(); }
    QString ocrPath() const override { return dispatcher().getOcrPath(); }

    void onInitialized(std::function<void(bool, const QString&)> callback) override
    {
        // The report may come from the library's thread before the
        // connection exists: asked once more afterwards, and told once.
        auto told = std::make_shared<bool>(false);
        // The connection and the queued call each hold a copy of tell, so the flag is shared:
        // whichever runs first silences the other.
        auto tell = [this, told, callback](bool available, const QString& path) {
            if (*told)
                return;
            *told = true;
            QObject::disconnect(m_initialized);
            callback(available, path);
        };
        QObject::disconnect(m_initialized);
        m_initialized
            = QObject::connect(&dispatcher(), &OcrDispatcher::signalOcrInitialized, &m_context, tell);
        // Posted rather than called, so an already initialized library still answers after
        // onInitialized has returned. Availability and path are read when the posted call runs,
        // not now.
        if (dispatcher().isOcrInitialized()) {
            QMetaObject::invokeMethod(
                &m_context, [this, tell] { tell(isOcrAvailable(), ocrPath()); }, Qt::QueuedConnection);
        }
    }

private:
    // Receives the reports on the thread that made the part (the main one).
    QObject m_context;
    // Kept so that tell can end the subscription after the first report, and a later onInitialized
    // can replace it.
    QMetaObject::Connection m_initialized;
};

class OcrGateWindow : public MainWindowOcr {
public:
    OcrGateWindow()
    {
        // Connected from construction on, so reports are relayed before anyone asks for reports().
        // The connections end when m_reports is destroyed with this part.
        OcrDispatcher* ocr = &dispatcher();
        QObject::connect(ocr, &OcrDispatcher::taskFinished, &m_reports, &MainWindowOcrReports::taskFinished);
        QObject::connect(
            ocr, &OcrDispatcher::signalOcrInitialized, &m_reports, &MainWindowOcrReports::ocrInitialized);
    }

    int supportedFormats() const override { return dispatcher().getSupportedFormats(); }
    QStringList supportedLanguages() const override { return dispatcher().getSupportedLanguages(); }
    void setLanguages(const QStringList& languages) override { applyLanguages(languages); }
    void startOcrThread() override { dispatcher().startOcrThread(); }
    // The object remains a member of this part, so the pointer is valid only as long as the part
    // lives.
    MainWindowOcrReports* reports() override { return &m_reports; }

private:
    MainWindowOcrReports m_reports;
};

} // namespace

std::unique_ptr<OcrService> ocrGateStartupPart()
{
    return std::make_unique<OcrGateStartup>();
}

std::unique_ptr<MainWindowOcr> ocrGateMainWindowPart()
{
    return std::make_unique<OcrGateWindow>();
}

} // namespace shell

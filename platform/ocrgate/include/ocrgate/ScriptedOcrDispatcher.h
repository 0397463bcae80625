#pragma once

#include "ocrgate/OcrDispatcher.h"

#include <QByteArray>
#include <QList>
#include <QMap>

// A dispatcher double for tests of callers: it reports what the test set,
// records every task sent to it and finishes tasks by writing scripted file
// contents, either on its own (from the event loop, as the real library does
// from its thread) or when the test says so.
class OCRGATE_EXPORT ScriptedOcrDispatcher : public OcrDispatcher {
    Q_OBJECT
public:
    struct Sent {
        OcrTask task;
        bool forExtensions;
    };

    ScriptedOcrDispatcher();
    ~ScriptedOcrDispatcher() override;

    // What it reports; by default every format, "English", available.
    void setSupportedFormats(int formats) { m_formats = formats; }
    void setAvailable(bool available) { m_available = available; }
    void setSupportedLanguageList(const QStringList& languages) { m_supportedLanguages = languages; }
    // Whether sendTask accepts tasks (default true).
    void setAcceptTasks(bool accept) { m_accept = accept; }
    // Whether accepted tasks finish by themselves once the event loop runs
    // (default true); otherwise finishTask finishes them.
    void setAutoFinish(bool autoFinish) { m_autoFinish = autoFinish; }
    // The bytes written for a format; a format set to fail writes nothing.
    void setOutput(Ocr::EFormat format, const QByteArray& bytes) { m_outputs[format] = bytes; }
    void setFailing(Ocr::EFormat format) { m_failing |= format; }
    // The recognised text every result carries.
    void setText(const QString& text) { m_text = text; }

    QList<Sent> sentTasks() const { return m_sent; }
    // Finishes a pending task now: writes its files, then signals it.
    // False when no task with that identifier is pending.
    bool finishTask(int identifier);

    bool isOcrInitialized() const override { return true; }
    bool isOcrAvailable() const override { return m_available; }
    QString getOcrPath() const override { return QStringLiteral("scripted"); }
    QStringList getSupportedLanguages() const override { return m_supportedLanguages; }
    QStringList getLanguages() const override { return m_languages; }
    bool setLanguages(const QStringList& languages, QString* error = nullptr) override;
    int getSupportedFormats() const override { return m_formats; }
    void startOcrThread() override { }
    bool sendTask(OcrTask& task, bool forExtensions) override;
    void waitForResult(OcrTask& task) override;
    void clearAllTasks() override;

private:
    int m_formats = Ocr::kAllFormats;
    bool m_available = true;
    bool m_accept = true;
    bool m_autoFinish = true;
    int m_failing = 0;
    QString m_text = QStringLiteral("scripted text");
    QStringList m_supportedLanguages{QStringLiteral("English")};
    QStringList m_languages{QStringLiteral("English")};
    QMap<Ocr::EFormat, QByteArray> m_outputs;
    QList<Sent> m_sent;
    QList<Sent> m_pending;
    int m_lastIdentifier = 0;
};

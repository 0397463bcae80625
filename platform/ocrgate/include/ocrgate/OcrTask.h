#pragma once

#include "ocrgate/OcrFormat.h"
#include "ocrgate/OcrResult.h"

#include <QImage>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <memory>

class OcrDispatcher;

// One recognition job: a page image and the formats to produce, each with
// the path to write it to (or none, when only the text is wanted). A value
// type: copies share the identifier and the outcome, so the task a caller
// keeps sees the result once the dispatcher has finished any copy of it.
// The identifier is -1 until a dispatcher accepts the task.
class OCRGATE_EXPORT OcrTask {
public:
    OcrTask();
    // Text only: the formats of the mask are recognised but written nowhere.
    OcrTask(const QImage& image, int formats, Ocr::EPriority priority);
    OcrTask(const QImage& image, const QMap<Ocr::EFormat, QString>& formatPaths, Ocr::EPriority priority);

    int getIdentifier() const { return m_identifier; }
    const QImage& getImage() const { return m_image; }
    // Every requested format, with or without a path.
    int getFormats() const { return m_formats; }
    QMap<Ocr::EFormat, QString> getFormatPathMap() const { return m_formatPaths; }
    Ocr::EPriority getPriority() const { return m_priority; }

    bool isFinished() const;
    // The outputs produced, one entry per format that was written (or read,
    // for a text-only request); empty until the task is finished.
    QMap<Ocr::EFormat, OcrResult> getOcrResult() const;
    // Why the task was refused, or what went wrong with some of its outputs;
    // empty when everything requested was produced.
    QString getError() const;

private:
    friend class OcrDispatcher;
    struct Outcome;

    int m_identifier = -1;
    QImage m_image;
    int m_formats = 0;
    QMap<Ocr::EFormat, QString> m_formatPaths;
    Ocr::EPriority m_priority = Ocr::Priority_Normal;
    std::shared_ptr<Outcome> m_outcome;
};

Q_DECLARE_METATYPE(OcrTask)

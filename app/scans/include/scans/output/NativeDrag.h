#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;
class QWidget;

// The platform side of dragging a produced output file out of the program.
class NativeDrag {
public:
    // The widget is the drag's source; not owned.
    explicit NativeDrag(QWidget* parent);
    virtual ~NativeDrag();
    NativeDrag(const NativeDrag&) = delete;
    NativeDrag& operator=(const NativeDrag&) = delete;

    // Runs a drag of the file at filePath (the copy the user drags) and
    // returns when the drop has ended. sourceFilePath is the produced output
    // the copy was made of, beside which OCR wrote its HTML rendering.
    virtual void drag(const QString& filePath, const QString& sourceFilePath) = 0;

    // What the drag carries, owned by the caller: the file's URL and, by its
    // suffix (any case), the image read from it ("jpg", "png", "pdf", "doc";
    // only when the file holds an image) or the HTML output beside the
    // source file ("xls", "txt").
    static QMimeData* mimeDataFor(const QString& filePath, const QString& sourceFilePath);

    // The whole file, empty when it cannot be read.
    static QByteArray readFileBytes(const QString& path);
    // The file as UTF-8 text, empty when it cannot be read.
    static QString readTextFile(const QString& path);
    // The image of the file encoded in memory in the named format ("PNG").
    static QByteArray imageFileBytes(const QString& path, const QString& format);

protected:
    QWidget* parentWidget() const { return m_parent; }

private:
    QWidget* m_parent;
};

// The drag through Qt's drag and drop (XDND under X11, the compositor's on
// Wayland).
class NativeDragQt : public NativeDrag {
public:
    using NativeDrag::NativeDrag;
    void drag(const QString& filePath, const QString& sourceFilePath) override;
};

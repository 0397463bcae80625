#pragma once

#include <QListView>
#include <QString>

#include <memory>

namespace Filer {
class DragAndDropHandler;
}

namespace shell {

// Hands a dragged-out file to the desktop: `filePath` is the copy the
// receiver gets, `sourceFilePath` the produced output it was made from (its
// companions, such as the HTML of a text output, lie beside it). Returns
// when the drag has ended.
class FileDragOut {
public:
    virtual ~FileDragOut() = default;
    virtual void startDrag(const QString& filePath, const QString& sourceFilePath) = 0;
};

// The file output's drag: the copy's URL and, by its type, the image or the
// OCR's HTML rendering beside the produced file.
class OutputDragOut : public FileDragOut {
public:
    explicit OutputDragOut(QWidget* source);
    ~OutputDragOut() override;
    void startDrag(const QString& filePath, const QString& sourceFilePath) override;

private:
    std::unique_ptr<Filer::DragAndDropHandler> m_handler;
};

// The list view of the format preview strip: one row of file icons with
// their names, scrolled sideways. A double click opens a produced file (the
// model does it); dragging one with the left button hands the desktop a
// private copy (mode 0600 in the user's private temporary folder), never the
// read-only produced file. A row without a produced file starts no drag, and
// neither does a copy that failed.
class FileView : public QListView {
    Q_OBJECT
public:
    // `dragOut` null: an OutputDragOut from this view.
    explicit FileView(QWidget* parent = nullptr, std::unique_ptr<FileDragOut> dragOut = nullptr);
    ~FileView() override;

    // Drags the selected produced file out.
    void doDragAndDrop();
    // The folder of the drag copies: "DragOut" in the user's private
    // temporary folder.
    static QString dragFolder();

    void setModel(QAbstractItemModel* model) override;

public slots:
    void show();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // Rows of formats that are not offered take no room in the strip.
    void hideEmptyRows();

    bool m_dragArmed = true;
    std::unique_ptr<FileDragOut> m_dragAndDropHandler;
};

// The OCR language list of the settings dialog: it takes the keyboard focus
// when shown and keeps painting its selection as focused when it loses it.
class ListView : public QListView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace shell

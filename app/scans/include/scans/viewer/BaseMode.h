#pragma once

#include <QGraphicsScene>
#include <QString>

#include <cstdint>

class QKeyEvent;

namespace Ui {

class ScanViewer;

// The things the viewer can show; the viewer keys its table of modes by them.
// A value outside the four is a programming error: BaseMode stops on it.
enum class EMode : std::int32_t {
    EMode_Default = 1,
    EMode_Edit = 2,
    EMode_Scan = 3,
    EMode_PassportView = 4,
};

// The name logs and usage lines print for a mode: "Default Mode", "EditMode",
// "ScanMode", "PassportViewMode", and "Undefined Mode" for anything else.
QString modeName(EMode mode);
bool isKnownMode(EMode mode);

// The viewport kind installed in the viewer (and asked for by a mode): none
// yet, an OpenGL widget, or a plain widget.
enum ERenderingMode : std::int32_t { RenderingNone = 0, Hardware = 1, Software = 2 };

// Command+Q: key Q with exactly the Control modifier (the Command key on the
// Mac), no other modifier held.
bool isQuitShortcut(const QKeyEvent* event);

// A scene the viewer can show. A mode does not create its own viewport: it
// declares the viewport kind and the view's cache and update modes, and the
// viewer applies them to itself each time it switches to the mode.
//
//     class MyMode : public Ui::BaseMode {
//         MyMode(QObject* parent)
//             : BaseMode(Ui::EMode::EMode_Edit, Ui::Software,
//                   QGraphicsView::CacheBackground, QGraphicsView::MinimalViewportUpdate, parent) { }
//         void resetView() override { /* lay out for viewer()->size() */ }
//     };
class BaseMode : public QGraphicsScene {
    Q_OBJECT
public:
    // How an editing mode ended; carried by its editDone signal.
    enum ECloseReason {
        ECloseReason_Accept = 0,
        ECloseReason_Cancel = 1,
        // Accepted with the copy shortcut: the receiver also copies the selection.
        ECloseReason_Copy = 2,
    };
    Q_ENUM(ECloseReason)

    // renderingMode: an ERenderingMode; RenderingNone for a mode that
    // prepares its own painting and picks a kind later (the live-scan mode).
    // cacheMode: QGraphicsView::CacheMode flags; viewportUpdateMode: a
    // QGraphicsView::ViewportUpdateMode.
    BaseMode(EMode mode, int renderingMode, int cacheMode, int viewportUpdateMode, QObject* parent);
    ~BaseMode() override;

    EMode mode() const { return m_mode; }
    int renderingMode() const { return m_renderingMode; }
    int cacheMode() const { return m_cacheMode; }
    int viewportUpdateMode() const { return m_viewportUpdateMode; }
    // Null until a viewer registers the mode; never owned.
    ScanViewer* viewer() const { return m_viewer; }

    // Sets every user-visible text again in the current language.
    virtual void retranslateUi();
    // Called by the viewer just before it applies the mode's view settings.
    virtual void prepareViewport();
    // The user closes the viewer's window (through the window manager):
    // true lets the close go ahead. A mode whose work must end first refuses
    // and sets about ending it.
    virtual bool acceptsWindowClose();

public slots:
    // The viewer is replacing this mode, or its window goes away.
    virtual void prepareForHide();
    // This mode becomes current; may come several times without a hide.
    virtual void prepareForShow();
    // The viewer set the scene rectangle to its own size: lay out again.
    virtual void resetView();
    // An editing mode abandons its work; notify false when a new scan takes
    // its place without a word to the user. Other modes have none to abandon.
    virtual void cancelClicked(bool notify);

signals:
    void closeRequested();
    // Takes the viewer window off the screen without closing it.
    void hideRequested();

protected:
    // A mode may pick its viewport kind after construction; the viewer reads
    // it the next time it switches to the mode.
    void setRenderingMode(int renderingMode) { m_renderingMode = renderingMode; }

private:
    friend class ScanViewer;

    ScanViewer* m_viewer = nullptr;
    const EMode m_mode;
    int m_renderingMode;
    const int m_cacheMode;
    const int m_viewportUpdateMode;
};

} // namespace Ui

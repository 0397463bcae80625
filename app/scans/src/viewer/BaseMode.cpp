#include "scans/viewer/BaseMode.h"

#include <QKeyEvent>

namespace Ui {

QString modeName(EMode mode)
{
    switch (mode) {
    case EMode::EMode_Default:
        return QStringLiteral("Default Mode");
    case EMode::EMode_Edit:
        return QStringLiteral("EditMode");
    case EMode::EMode_Scan:
        return QStringLiteral("ScanMode");
    case EMode::EMode_PassportView:
        return QStringLiteral("PassportViewMode");
    }
    return QStringLiteral("Undefined Mode");
}

bool isKnownMode(EMode mode)
{
    return mode >= EMode::EMode_Default && mode <= EMode::EMode_PassportView;
}

bool isQuitShortcut(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Q && event->modifiers() == Qt::ControlModifier;
}

BaseMode::BaseMode(EMode mode, int renderingMode, int cacheMode, int viewportUpdateMode, QObject* parent)
    : QGraphicsScene(parent)
    , m_mode(mode)
    , m_renderingMode(renderingMode)
    , m_cacheMode(cacheMode)
    , m_viewportUpdateMode(viewportUpdateMode)
{
    // A mode's identity is fixed in code, so an unknown one is a fault of the
    // program: stopped here, in every build, rather than found later when
    // the viewer looks the mode up.
    if (!isKnownMode(mode))
        qFatal("Ui::BaseMode: unknown viewer mode %d", static_cast<int>(mode));
    // editDone carries the reason across queued connections and signal spies.
    static const int closeReasonType = qRegisterMetaType<ECloseReason>("Ui::BaseMode::ECloseReason");
    Q_UNUSED(closeReasonType);
}

BaseMode::~BaseMode() = default;

void BaseMode::retranslateUi()
{
}
void BaseMode::prepareViewport()
{
}
bool BaseMode::acceptsWindowClose()
{
    return true;
}
void BaseMode::prepareForHide()
{
}
void BaseMode::prepareForShow()
{
}
void BaseMode::resetView()
{
}
void BaseMode::cancelClicked(bool /*notify*/)
{
}

} // namespace Ui

#include "shell/viewer/ScanModeView.h"

#include "scans/scanmode/ScanMode.h"

namespace shell {

void ScanModeView::readPainterType(bool openGl)
{
    m_mode.readPainterType(openGl);
}

void ScanModeView::start()
{
    m_mode.start();
    // Everything is drawn again for the new scan, not only what changes.
    m_mode.update();
}

void ScanModeView::stop()
{
    m_mode.stop();
}

void ScanModeView::liftOff()
{
    emit m_mode.liftOff();
}

void ScanModeView::touchDown()
{
    emit m_mode.touchDown();
}

void ScanModeView::resumeScanning()
{
    emit m_mode.scan();
}

void ScanModeView::dismissScanMode()
{
    m_mode.dismissScanMode();
}

void ScanModeView::retranslateUi()
{
    m_mode.retranslateUi();
}

void ScanModeView::initUi()
{
    m_mode.initUi();
}

} // namespace shell

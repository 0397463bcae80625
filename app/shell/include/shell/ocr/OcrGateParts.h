#pragma once

#include "shell/mainwindow/MainWindowParts.h"
#include "shell/startup/StartupParts.h"

#include <memory>

// The OCR library's process-wide dispatcher as the start-up sequence and the
// main window reach it. Each call goes to the dispatcher of the moment
// (OcrDispatcher::getInstance), so one that was ended and started again is
// still the one asked; reports come from the dispatcher that was current when
// the part was made.
namespace shell {

std::unique_ptr<OcrService> ocrGateStartupPart();
std::unique_ptr<MainWindowOcr> ocrGateMainWindowPart();

} // namespace shell

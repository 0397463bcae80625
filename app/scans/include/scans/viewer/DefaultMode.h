#pragma once

#include "scans/viewer/BaseMode.h"

namespace Ui {

// The idle mode: a grey gradient. Escape hides the viewer, Command+Q (exactly
// the Control modifier) quits; every other key is swallowed.
class DefaultMode : public BaseMode {
    Q_OBJECT
public:
    explicit DefaultMode(QObject* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Ui

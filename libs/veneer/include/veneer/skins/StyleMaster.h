#pragma once

#include "veneer/VeneerExport.h"

#include <QRect>
#include <QRegion>
#include <QString>

// The style sheet of the mounted skin and the rounded window masks.
class VENEER_EXPORT StyleMaster {
public:
    static const QString& getStyleSheet();
    // Forgets the style sheet read, so that the next call reads the skin
    // that is mounted then.
    static void resetStyleSheet();
    static QRegion createRoundRect(QRect rect, int radius);
};

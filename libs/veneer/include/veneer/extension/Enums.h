#pragma once

#include "veneer/DeviceEnumerations.h"
#include "veneer/Enums.h"
#include "veneer/VeneerExport.h"

#include <QObject>

namespace Utilities {
// The extensions' edition of the settings; its own namespace keeps its
// symbols apart from the engine's classes of the same names.
inline namespace ExtensionEdition {

// The shared enumerations as the extensions know them: as
// pb_utilities::Enums, except for the vendor and scanner-type rows that
// veneer/DeviceEnumerations.h lists for each edition.
class VENEER_EXPORT Enums : public QObject {
    Q_OBJECT

public:
    QP_VENEER_DEVICE_ENUMERATIONS(QP_VENEER_EXTENSION_VENDORS, QP_VENEER_EXTENSION_SCANNER_TYPES)

    Enums();
    ~Enums() override;
};

// The user-interface enumerations are those of the program.
using EnumsUi = pb_utilities::EnumsUi;

} // namespace ExtensionEdition
} // namespace Utilities

#pragma once

#include "veneer/ConfigBase.h"

#include <QString>

// The save dialog's memory in the user's settings (group "IO"): the folder
// of the last save ("savePath", the home folder at first) and the file type
// chosen last ("selectedFilter", empty at first). Short-lived like every
// settings object: build one, read or write, drop it.
class ConfigIO : public pb_utilities::ConfigBase {
public:
    ConfigIO();
    ~ConfigIO();

    pb_utilities::PropertyMap propertyMap() const override;

    // The stored values or their defaults; a store that cannot be read gives
    // the default.
    QString savePath() const;
    QString selectedFilter() const;
    // False, with the store unchanged, when it cannot be written.
    bool setSavePath(const QString& folder);
    bool setSelectedFilter(const QString& filter);
};

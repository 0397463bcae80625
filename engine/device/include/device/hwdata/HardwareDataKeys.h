#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace Utilities {

// Where the keys of the hardware-data signature live, filled by the caller
// from its settings. The private key is an encrypted PEM file and is never
// part of the program; its pass phrase is fetched through passPhrase only
// while signing, and never logged. Locations may be files or resource paths.
struct HardwareDataKeySettings {
    QString privateKeyLocation = QStringLiteral(":/calib_rsa.txt");
    std::function<std::string()> passPhrase;
    QString publicKeyLocation = QStringLiteral(":/calib_rsa.pub.txt");
};

// The process-wide key settings used by the signing and verification calls
// that take none; the defaults above until the application installs its own.
void setHardwareDataKeySettings(const HardwareDataKeySettings& settings);
HardwareDataKeySettings hardwareDataKeySettings();

// True when a public key exists at the configured location, i.e. stored
// hardware data can and must be checked against its signature.
bool isPublicKeyConfigured(const HardwareDataKeySettings& settings);

} // namespace Utilities

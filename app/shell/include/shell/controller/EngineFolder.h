#pragma once

#include <QString>

// The scanning engine's working folder: its "logs" folder is emptied once per
// run, and its "hal" folder holds exactly one firmware image, a copy of the
// one installed in the program's firmware folder once that has matched the
// SHA-256 digest the folder's manifest gives for it.
namespace shell {

// The installed manifest: lines of "<64 hexadecimal digits>  <file name>",
// as sha256sum writes them.
extern const char* const kFirmwareManifestName;

// The image the engine may send and the digest its bytes must have; both
// empty when there is none that passed its check.
struct VerifiedFirmware {
    QString file;
    QString sha256;
    bool isValid() const { return !file.isEmpty() && !sha256.isEmpty(); }
};

// `firstCall` is the process's run flag: true empties the log folder (when
// the engine folder already existed); it is cleared either way. Never throws;
// failures (a missing image or digest, a mismatch, a failed copy) are logged
// and give no image.
VerifiedFirmware prepareEngineFolder(const QString& engineDir, const QString& firmwareDir, bool& firstCall);

} // namespace shell

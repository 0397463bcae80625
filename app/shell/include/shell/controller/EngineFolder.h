#pragma once

#include <QString>

// The scanning engine's working folder: its "logs" folder is emptied once per
// run, and its "hal" folder holds exactly one firmware image, equal in size
// and content to the one that ships in the program's folder.
namespace shell {

// `firstCall` is the process's run flag: true empties the log folder (when
// the engine folder already existed); it is cleared either way. Never throws;
// failures are logged.
void prepareEngineFolder(const QString& engineDir, const QString& programDir, bool& firstCall);

} // namespace shell

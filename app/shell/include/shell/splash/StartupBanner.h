#pragma once

#include <QString>

namespace log4cplus {
class Logger;
}

namespace shell {

// "Version: <version (build)>\nTimestamp: <dd.MM.yyyy hh:mm:ss>\ngit hash: <8 digits>",
// from the values the build put in.
QString buildInfoText();

// The four banner lines of every start: a rule, "Starting Quillpad:" with the
// start time, the build information, a rule.
void logStartupBanner(const log4cplus::Logger& logger);

} // namespace shell

#pragma once

#include <chrono>

class QProcess;

namespace testsupport {

// Waits until `process` has ended, for as long as it keeps working: the
// program under the address sanitizer's full stack walk, on a loaded machine,
// takes some twenty seconds to tear down, which no fixed limit foresees. It
// gives up once the process has used no processor time for `idle` (it hangs
// or waits on something that does not come) or after `limit`, a safety net.
// Says whether the process ended.
bool endsWhileBusy(QProcess& process, std::chrono::milliseconds idle = std::chrono::seconds(20),
    std::chrono::milliseconds limit = std::chrono::minutes(5));

} // namespace testsupport

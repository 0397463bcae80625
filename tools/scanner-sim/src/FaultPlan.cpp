/*
 * Turns fault descriptions such as "silent" or "probe=3" into settings of a FaultPlan. A table
 * maps each name to whether it takes a count and to a function that sets one field of the plan;
 * addFault splits the text at the first equals sign, checks it against the table and applies it.
 * Several faults are combined by calling addFault repeatedly on the same plan.
 */
#include "scannersim/FaultPlan.h"

#include <charconv>
#include <climits>
#include <functional>
#include <map>

namespace scannersim {

// Lists the same names as the table in faults(), by hand: a fault added to one has to be added to
// the other.
const char* const kFaultNames = "from=N (all faults hold once N frames were sent), silent, "
                                "ignore-requests, refuse-requests, no-info, short-info, drop-acks[=N], "
                                "wrong-ack-id, wrong-ack-magic, oversize-ack, oversize-packet=N, "
                                "zero-prefix=N, probe=N, empty-packet=N, too-many-entries=N, garbage=N, "
                                "corrupt-video=N, split-writes, lifted, hang-up";

namespace {

// A switch takes no count; a counter needs one, except drop-acks, which
// without one drops every acknowledgement.
enum class Takes { Nothing, Count, OptionalCount };

struct Fault {
    Takes takes;
    std::function<void(FaultPlan&, int)> apply;
};

const std::map<std::string, Fault>& faults()
{
    // Built on the first call and shared by later ones, so references into it stay valid.
    static const std::map<std::string, Fault> table = {
        {"from", {Takes::Count, [](FaultPlan& p, int n) { p.fromFrame = static_cast<std::uint32_t>(n); }}},
        {"silent", {Takes::Nothing, [](FaultPlan& p, int) { p.silent = true; }}},
        {"ignore-requests", {Takes::Nothing, [](FaultPlan& p, int) { p.ignoreRequests = true; }}},
        {"refuse-requests", {Takes::Nothing, [](FaultPlan& p, int) { p.refuseRequests = true; }}},
        {"no-info", {Takes::Nothing, [](FaultPlan& p, int) { p.omitInfoBlock = true; }}},
        {"short-info", {Takes::Nothing, [](FaultPlan& p, int) { p.shortInfoBlock = true; }}},
        {"drop-acks", {Takes::OptionalCount, [](FaultPlan& p, int n) { p.dropAcks = n; }}},
        {"wrong-ack-id", {Takes::Nothing, [](FaultPlan& p, int) { p.wrongAckId = true; }}},
        {"wrong-ack-magic", {Takes::Nothing, [](FaultPlan& p, int) { p.wrongAckMagic = true; }}},
        {"oversize-ack", {Takes::Nothing, [](FaultPlan& p, int) { p.oversizeAckData = true; }}},
        {"oversize-packet", {Takes::Count, [](FaultPlan& p, int n) { p.oversizePacketEvery = n; }}},
        {"zero-prefix", {Takes::Count, [](FaultPlan& p, int n) { p.zeroPrefixEvery = n; }}},
        {"probe", {Takes::Count, [](FaultPlan& p, int n) { p.probeEvery = n; }}},
        {"empty-packet", {Takes::Count, [](FaultPlan& p, int n) { p.emptyPacketEvery = n; }}},
        {"too-many-entries", {Takes::Count, [](FaultPlan& p, int n) { p.tooManyEntriesEvery = n; }}},
        {"garbage", {Takes::Count, [](FaultPlan& p, int n) { p.garbageEvery = n; }}},
        {"corrupt-video", {Takes::Count, [](FaultPlan& p, int n) { p.corruptVideoEvery = n; }}},
        {"split-writes", {Takes::Nothing, [](FaultPlan& p, int) { p.splitWrites = true; }}},
        {"lifted", {Takes::Nothing, [](FaultPlan& p, int) { p.lifted = true; }}},
        {"hang-up", {Takes::Nothing, [](FaultPlan& p, int) { p.hangUp = true; }}},
    };
    return table;
}

} // namespace

// Returns false for an unknown name, a missing count, or a count that is unwanted or malformed,
// and then leaves the plan as it was. A count given twice for one name keeps the later value.
bool addFault(const std::string& text, FaultPlan& plan)
{
    const auto equals = text.find('=');
    // Without an equals sign, equals is npos and substr takes the whole text.
    const auto found = faults().find(text.substr(0, equals));
    if (found == faults().end())
        return false;
    const Fault& fault = found->second;
    if (equals == std::string::npos) {
        if (fault.takes == Takes::Count)
            return false;
        // A bare drop-acks stores -1, which no written count can give, since negative ones are
        // refused below; so "all" stays distinct from drop-acks=0.
        fault.apply(plan, fault.takes == Takes::OptionalCount ? -1 : 1);
        return true;
    }
    if (fault.takes == Takes::Nothing)
        return false;
    const char* first = text.data() + equals + 1;
    const char* last = text.data() + text.size();
    int count = 0;
    const auto [end, error] = std::from_chars(first, last, count);
    // The whole rest must be a number that fits an int: "probe=", "probe=3x" and "probe=-1" all
    // fail, while "probe=0" passes.
    if (error != std::errc() || end != last || first == last || count < 0)
        return false;
    fault.apply(plan, count);
    return true;
}

} // namespace scannersim

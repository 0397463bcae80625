#pragma once

#include <cstdint>
#include <string>

namespace scannersim {

// Misbehaviour the simulator shows on request, to prove the host survives
// a real link's failures. Counters of the form "every N" count video frames
// (or packets, where said); 0 switches a fault off.
struct FaultPlan {
    // The faults below hold once this many frames have been sent since the
    // simulator started (0: from the start), so that a plan can strike in
    // the middle of a scan.
    std::uint32_t fromFrame = 0;
    // Sends nothing at all: no replies, no video, no events.
    bool silent = false;
    // "0006" and "0008" requests go unanswered.
    bool ignoreRequests = false;
    // "0006" requests are answered "Ret" = "0".
    bool refuseRequests = false;
    // The information query goes unanswered.
    bool omitInfoBlock = false;
    // The information block is cut short.
    bool shortInfoBlock = false;
    // The next N commands go unanswered; -1: every command.
    int dropAcks = 0;
    // Acknowledgements name the wrong command, carry a wrong magic, or claim
    // more data than they carry.
    bool wrongAckId = false;
    bool wrongAckMagic = false;
    bool oversizeAckData = false;
    // Every Nth frame is followed by a packet longer than the host's buffer.
    int oversizePacketEvery = 0;
    // Every Nth packet is preceded by five zero bytes.
    int zeroPrefixEvery = 0;
    // Every Nth frame is followed by the accessory-protocol probe chunk.
    int probeEvery = 0;
    // Every Nth frame is followed by a packet with an empty payload.
    int emptyPacketEvery = 0;
    // Every Nth frame is followed by an event carrying 17 entries.
    int tooManyEntriesEvery = 0;
    // Every Nth frame is followed by bytes that are no packet.
    int garbageEvery = 0;
    // Every Nth frame's H.264 bytes are damaged inside its coded picture;
    // the packets that carry them stay well-formed.
    int corruptVideoEvery = 0;
    // Packets go out in small pieces with pauses between them, so the host
    // sees headers and payloads arrive in parts.
    bool splitWrites = false;
    // The scanner is off the page: its laser sees no surface.
    bool lifted = false;
    // The link drops: the simulator hangs up on the host (and on each host
    // that connects while the fault holds).
    bool hangUp = false;
};

// Adds one fault given as text, "name" or "name=N" (the names of
// kFaultNames), to the plan. False, the plan unchanged, for an unknown name
// or a count that is no number in range.
bool addFault(const std::string& text, FaultPlan& plan);

// The fault texts addFault takes, for a program's help.
extern const char* const kFaultNames;

} // namespace scannersim

#pragma once

namespace scannersim {

// Misbehaviour the simulator shows on request, to prove the host survives
// a real link's failures. Counters of the form "every N" count video frames
// (or packets, where said); 0 switches a fault off.
struct FaultPlan {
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
    // Packets go out in small pieces with pauses between them, so the host
    // sees headers and payloads arrive in parts.
    bool splitWrites = false;
};

} // namespace scannersim

#pragma once

// Every message of the link stack goes to the engine logger at info level,
// tagged with its source unit.
namespace device::link {

extern const char* const kTagTransport; // the serial channel
extern const char* const kTagProtocol; // link packets
extern const char* const kTagSession; // sessions and requests
extern const char* const kTagStream; // the stream receive thread
extern const char* const kTagDecode; // the H.264 decode thread
extern const char* const kTagCommand; // commands and acknowledgements

void linkLog(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Routes the transport layer's messages into the engine logger; done once
// when the first session starts.
void installTransportLog();

} // namespace device::link

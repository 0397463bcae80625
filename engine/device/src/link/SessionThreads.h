#pragma once

#include "foundation/threading/ThreadNode.h"

namespace device::link {

struct DeviceSession;

// Asks both threads of the session to end: every wait they may be in (the
// pools, the link's waiters, the wait after a lost link) ends at once.
void requestSessionStop(DeviceSession& session);

// The stream receive thread of a session.
class StreamThread : public core::ThreadNode {
public:
    explicit StreamThread(DeviceSession& session);
    ~StreamThread() override;
    void process() override { }

protected:
    void loop() override;
    void requestStop() override;

private:
    DeviceSession& m_session;
};

// The H.264 decode thread of a session.
class DecodeThread : public core::ThreadNode {
public:
    explicit DecodeThread(DeviceSession& session);
    ~DecodeThread() override;
    void process() override { }

protected:
    void loop() override;
    void requestStop() override;

private:
    DeviceSession& m_session;
};

} // namespace device::link

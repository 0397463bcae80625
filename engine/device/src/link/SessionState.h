#pragma once

#include "SessionThreads.h"
#include "device/link/FramePool.h"
#include "device/link/LinkProtocol.h"
#include "device/link/Session.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace device::link {

constexpr std::size_t kDeliveryBufferSize = 3686400;

enum EStreamState { EStreamState_Running = 0, EStreamState_StopRequested = 1, EStreamState_Ended = 2 };
enum ELinkState { ELinkState_Idle, ELinkState_Opening, ELinkState_Open, ELinkState_Lost };

struct DecodeContext {
    std::atomic<int> stopState{EStreamState_Running};
    std::atomic<int> frameWidth{0};
    std::atomic<int> frameHeight{0};
    FramePool consumerPool;
    std::atomic<std::uint32_t> framesThisSecond{0};
    std::atomic<std::uint64_t> bitsThisSecond{0};
    std::atomic<std::uint64_t> framesTotal{0};
    std::atomic<std::uint32_t> scalerSetups{0};
    int session = 0;
};

// The open result a session's stream thread publishes, one for the layer.
struct LinkOpenResult {
    std::mutex lock;
    std::condition_variable published;
    bool set = false;
    int result = 0;

    void publish(int value);
};

struct DeviceSession {
    int number = 0;
    // Guards the link pointer, the pre-start lists and the status line.
    std::mutex lock;
    std::condition_variable stopCondition; // stop requested
    std::condition_variable endedCondition; // a thread ended

    // Stream context.
    char name[64] = {};
    char address[18] = {};
    int port = 1;
    t_param_request preStart[kRequestQueueSize] = {};
    int preStartCount = 0; // -1 once the link runs
    std::uint8_t preCommand[kCommandSlotSize] = {};
    std::size_t preCommandLength = 0;
    bool preCommandPending = false;
    bool started = false;
    std::atomic<int> streamState{EStreamState_Ended};
    std::shared_ptr<LinkProtocol> protocol;
    FramePool producerPool;
    std::atomic<int> linkState{ELinkState_Idle};
    std::atomic<std::int64_t> lastData{0};
    std::atomic<std::uint64_t> eventsReceived{0};

    DecodeContext decode;

    std::unique_ptr<StreamThread> streamThread;
    std::unique_ptr<DecodeThread> decodeThread;
    bool streamEnded = true; // under lock
    bool decodeEnded = true; // under lock
    bool abandoned = false; // threads outlived NativeExit

    // Where the stream thread publishes its open result.
    LinkOpenResult* openResult = nullptr;

    // Hooks, kept across resets.
    TransportFactory transportFactory;
    const oal::MonotonicClock* clock = nullptr;
    LinkTimings timings;

    // Callbacks taken at start.
    FrameCallback frameCallback;
    ConnectionLostCallback lostCallback;
    RawMessageCallback rawCallback;

    std::string statusLine;
    bool statusChanged = false;

    const oal::MonotonicClock& linkClock() const
    {
        return clock != nullptr ? *clock : oal::systemMonotonicClock();
    }
    bool stopRequested() const { return streamState.load() != EStreamState_Running; }
    void setStatus(const std::string& text);
};

// Thread bodies.
void runStreamThread(DeviceSession& session);
void runDecodeThread(DeviceSession& session);

} // namespace device::link

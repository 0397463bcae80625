#pragma once

#include "tracking/qualitytrack/QTBackEnd.h"
#include "tracking/qualitytrack/QualityTrackAbstract.h"

#include <boost/core/noncopyable.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Core::Registration::QualityTrack {

// The engine core's side of the quality track: each call becomes a request
// for the back end's thread, and the back end's reports are read into a few
// counters after every insert. Nothing waits except finalize. Called from one
// engine thread at a time; the counters carry no lock.
class QTFrontEnd : public QualityTrackAbstract, private boost::noncopyable {
public:
    // How many requests may wait for the back end before an insert waits,
    // and how long it waits for room before it refuses the frame. A hundred
    // frames are a few seconds of scanning; control requests (reset, roll
    // back, finalize ...) are never refused.
    struct QueueLimits {
        std::size_t waitingRequests = 100;
        std::chrono::milliseconds roomWait{1000};
    };

    QTFrontEnd(RequestQueue* requests, ResultQueue* results, std::mutex* finalizeMutex,
        std::condition_variable* finalizeCondition);
    QTFrontEnd(RequestQueue* requests, ResultQueue* results, std::mutex* finalizeMutex,
        std::condition_variable* finalizeCondition, const QueueLimits& limits);

    bool insert(Core::CoreTypes::FeatureImage& image, bool hotspot) override;
    void reset() override;
    unsigned rollback(unsigned count) override;
    void finalize() override;
    void cancelPending() override;
    void dumpGraph(const QString& directory) override;
    int lastRegisteredId() override { return m_lastRegisteredId; }
    int lastProcessedId() override { return m_lastProcessedId; }
    bool hasBriefSectors() override { return m_briefSectorsAvailable; }
    std::wstring name() override { return L"QTFrontEnd"; }

    // The number the next hotspot insert carries, and the newest one answered.
    int nextSequence() const { return m_nextSequence; }
    int acknowledgedSequence() const { return m_acknowledgedSequence; }

private:
    void drainResults();

    bool pushInsert(const QualityTrackRequestPtr& request);

    RequestQueue* m_requests;
    ResultQueue* m_results;
    std::mutex* m_finalizeMutex;
    std::condition_variable* m_finalizeCondition;
    QueueLimits m_limits;
    int m_nextSequence = 1;
    int m_acknowledgedSequence = 0;
    int m_lastRegisteredId = 0;
    int m_lastProcessedId = 0;
    bool m_briefSectorsAvailable = false;
};

} // namespace Core::Registration::QualityTrack

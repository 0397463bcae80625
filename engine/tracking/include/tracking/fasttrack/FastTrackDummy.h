#pragma once

#include "tracking/fasttrack/FastTrackAbstract.h"

namespace Core::Registration::FastTrack {

// A fast track that measures nothing: every frame becomes the last frame as
// it is, or, with zeroPose, with its pose and covariance cleared (the pose
// label stays). Roll-back drops nothing.
class FastTrackDummy : public FastTrackAbstract {
public:
    explicit FastTrackDummy(bool zeroPose);

    void track(const FeatureImagePtr& image) override;
    void reset() override { }
    FeatureImagePtr getLastImage() override { return m_last; }
    std::uint32_t rollBack(unsigned) override { return 0; }
    std::wstring name() const override { return L"FastTrackDummy"; }

private:
    FeatureImagePtr m_last;
    bool m_zeroPose;
};

} // namespace Core::Registration::FastTrack

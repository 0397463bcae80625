#pragma once

#include "tracking/fasttrack/FastTrackAbstract.h"

namespace Core {

// Base of the fast-track decorators: forwards every operation to the
// wrapped tracker. Without one, tracking does nothing and there is no
// reference frame.
class FastTrackAdapter : public Registration::FastTrack::FastTrackAbstract {
public:
    FastTrackAdapter() = default;
    explicit FastTrackAdapter(Registration::FastTrack::FastTrackPtr tracker);

    void track(const FeatureImagePtr& image) override;
    void reset() override;
    FeatureImagePtr getLastImage() override;
    std::uint32_t rollBack(unsigned steps) override;
    std::wstring name() const override { return L"FastTrackAdapter"; }

    const Registration::FastTrack::FastTrackPtr& wrapped() const { return m_tracker; }

protected:
    Registration::FastTrack::FastTrackPtr m_tracker;
};

} // namespace Core

/*
 * Lets the scan states drive a quality track front end through the ScanQualityTrack interface by
 * passing calls straight on; the adapter holds only a reference, so the front end must outlive it.
 */
#pragma once

#include "core/core/ScanStateHost.h"

#include <tracking/qualitytrack/QualityTrackAbstract.h>

namespace Core::detail {

// The quality track's front end as the scan states drive it.
class ScanQualityTrackAdapter : public ScanQualityTrack {
public:
    explicit ScanQualityTrackAdapter(Registration::QualityTrack::QualityTrackAbstract& frontEnd)
        : m_frontEnd(frontEnd)
    {
    }
    void insert(const std::shared_ptr<CoreTypes::FeatureImage>& image, bool hotspotQuery) override
    {
        // A null image is dropped here, since the front end takes the image by reference.
        if (image) {
            m_frontEnd.insert(*image, hotspotQuery);
        }
    }
    int loopClosedFrame() override { return m_frontEnd.lastRegisteredId(); }
    int lastProcessedFrame() override { return m_frontEnd.lastProcessedId(); }
    bool hotspotsAvailable() override { return m_frontEnd.hasBriefSectors(); }

private:
    Registration::QualityTrack::QualityTrackAbstract& m_frontEnd;
};

} // namespace Core::detail

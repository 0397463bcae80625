#pragma once

#include "tracking/fasttrack/FastTrack2BinDesc.h"

#include <tracking/match/LucasKanadeMatcherAbstract.h>

#include <boost/core/noncopyable.hpp>

#include <memory>

namespace Core::Registration::FastTrack {

// The two area matchers of the Lucas-Kanade trackers: frames whose pose
// hint kind is 1 or 2 go to the second, all others to the first.
struct AreaMatchers {
    std::shared_ptr<Matching::AreaBased::LucasKanadeMatcherAbstract> standard; // mode 0
    std::shared_ptr<Matching::AreaBased::LucasKanadeMatcherAbstract> hinted; // mode 2

    Matching::AreaBased::LucasKanadeMatcherAbstract& forFrame(
        const Core::CoreTypes::FeatureImage& frame) const;
    void reset() const;
};

// Binary-descriptor tracking with an area-matching fallback. Descriptors
// are tried when the predicted motion leaves at least ten features in view;
// a frame they did not register is area-matched against the same reference,
// first from the pose hint the descriptor attempt left (when there is one),
// then from the prediction. An area match gives pose label 3 without the
// tracked flag; with aux label 0 the frame still becomes the next reference.
class FastTrackLKM : public FastTrackAbstract, private boost::noncopyable {
public:
    static constexpr int kFeaturesInViewForDescriptors = 10;

    struct Params {
        int nFeaturesMin = 10;
        int nFeaturesMax = 1000;
        int nAssociationsMin = 5;
        double featureSigma = 0.45; // pose units
        int supporterUncertainty = 4;
        double pixelSize = 1.0; // scan units per pixel
        double lambda = 0.0;
        float matcherFloatArgument = 2.0f;
        int matcherIntArgument = 3;
    };

    FastTrackLKM(std::shared_ptr<FastTrack2BinDesc::Associator> associator,
        std::shared_ptr<FastTrack2BinDesc::PoseSolver> poseSolver, const Params& params);
    // With matchers of the caller's choosing.
    FastTrackLKM(std::shared_ptr<FastTrack2BinDesc::Associator> associator,
        std::shared_ptr<FastTrack2BinDesc::PoseSolver> poseSolver, const Params& params,
        AreaMatchers matchers);

    void track(const FeatureImagePtr& image) override;
    // Resets the descriptor tracker, then both matchers (their adaptive
    // thresholds stay).
    void reset() override;
    FeatureImagePtr getLastImage() override { return m_inner->getLastImage(); }
    std::uint32_t rollBack(unsigned steps) override { return m_inner->rollBack(steps); }
    std::wstring name() const override { return L"FastTrackLKM"; }

    const Params& params() const { return m_params; }

private:
    // Whether at least ten of the frame's features stay inside its image
    // under the predicted motion.
    bool enoughFeaturesInView(const Core::CoreTypes::FeatureImage& frame) const;

    std::unique_ptr<FastTrack2BinDesc> m_inner;
    AreaMatchers m_matchers;
    Params m_params;
};

// Area matching of every frame against the one before it, with a trace of
// each attempt in the log. The last frame survives reset, so matching
// continues across it; roll-back drops nothing.
class FastTrackLKMOnly : public FastTrackAbstract, private boost::noncopyable {
public:
    struct Params {
        double pixelSize = 1.0; // scan units per pixel
        double lambda = 0.0;
        float matcherFloatArgument = 2.0f;
        int matcherIntArgument = 3;
    };

    explicit FastTrackLKMOnly(const Params& params);
    FastTrackLKMOnly(const Params& params, AreaMatchers matchers);

    void track(const FeatureImagePtr& image) override;
    // Resets both matchers; the last frame stays.
    void reset() override { m_matchers.reset(); }
    FeatureImagePtr getLastImage() override { return m_last; }
    std::uint32_t rollBack(unsigned) override { return 0; }
    std::wstring name() const override { return L"FastTrackLKMOnly"; }

private:
    AreaMatchers m_matchers;
    Params m_params;
    FeatureImagePtr m_last;
};

} // namespace Core::Registration::FastTrack

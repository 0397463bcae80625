#pragma once

#include "tracking/fasttrack/FastTrackAbstract.h"
#include "tracking/fasttrack/PoseCandidate.h"
#include "tracking/fasttrack/PoseSelector.h"
#include "tracking/fasttrack/TurnBlend.h"

#include <tracking/match/BriefAssociatorFast.h>
#include <tracking/match/CovPoseSolverAbstract.h>

#include <boost/circular_buffer.hpp>

#include <memory>
#include <vector>

namespace Core::Registration::FastTrack {

// Registers each frame against the newest accepted one by associating their
// features' binary descriptors inside the window the predicted motion
// allows, solving the relative pose from the associations and accepting it
// only when enough of them agree, they reproject well and they cover the
// overlap. A wider window is tried twice before giving up. A set that
// holds few of the features is checked against the next wider window:
// when the predicted motion is off by about a letter's width, the narrow
// window only admits the letter beside the right one, and the wider window
// then finds the right motion with more associations.
//
// Frames measured here get pose label 1, the tracked flag and as offset the
// centre of their associated features; rejected frames keep their predicted
// motion with label 0. Accepted frames, and frames whose aux label is 0,
// become the next reference. Only the ten newest references are kept.
class FastTrack2BinDesc : public FastTrackAbstract {
public:
    static constexpr std::size_t kHistoryCapacity = 10;
    static constexpr int kHintedAssociationsMin = 15;
    static constexpr int kPasses = 3;
    static constexpr double kCovarianceWidening = 4.0;
    static constexpr int kMinSpreadPixels = 5;
    static constexpr float kMaxReprojectionError = 1.2f;
    static constexpr std::size_t kSelfSupportingCount = 24;
    static constexpr int kSupportBorder = 15;
    static constexpr float kMinSupport = 0.15f;
    static constexpr std::size_t kFeaturesForRetry = 50;
    static constexpr double kFreeRotation = 0.05235987755982988; // 3 degrees
    static constexpr unsigned kAutomaticRollBackKeep = 3;
    // A set holding less than this share of the fewer features is looked at
    // again through the next wider window.
    static constexpr double kThinShare = 0.25;

    using Associator = Matching::FeatureBased::Associator::BriefAssociatorFast;
    using PoseSolver = Matching::FeatureBased::PoseSolver::CovPoseSolverAbstract;

    // featureSigma: uncertainty of a feature position in pose units.
    FastTrack2BinDesc(std::shared_ptr<Associator> associator, std::shared_ptr<PoseSolver> poseSolver,
        int nFeaturesMin, int nFeaturesMax, int nAssociationsMin, double featureSigma,
        int supporterUncertainty);

    void track(const FeatureImagePtr& image) override;
    void reset() override;
    FeatureImagePtr getLastImage() override;
    // 0: keeps the third newest reference (or the oldest of two) and drops
    // the newer ones. n > 0: drops the n newest references, keeping at least
    // the oldest. Returns the number dropped.
    std::uint32_t rollBack(unsigned steps) override;
    std::wstring name() const override { return L"FastTrack2BinDesc"; }

    // Makes the frame the next reference when it is tracked or its aux label
    // is 0, unless it already is.
    void appendToHistory(const FeatureImagePtr& image);

    std::size_t historySize() const { return m_history.size(); }

    // Associations a set needs at rotation angle (radians) for an effective
    // minimum of minimum.
    static int requiredAssociations(int minimum, float angle);

private:
    enum ECountOutcome { ECountOutcome_Pass, ECountOutcome_Retry, ECountOutcome_Stop };

    ECountOutcome countTest(const Matching::FeatureBased::AssociationList& set, float angle,
        std::size_t referenceCount, std::size_t currentCount) const;
    // Solves the pose of the set into pose; false when the solver cannot.
    bool solve(const Matching::FeatureBased::AssociationList& set,
        const CoreTypes::PointFeatureList& reference, const CoreTypes::PointFeatureList& current,
        Utilities::Types::Basic::CovPose& pose);
    bool reprojects(const Matching::FeatureBased::AssociationList& set,
        const CoreTypes::PointFeatureList& reference, const CoreTypes::PointFeatureList& current,
        const Utilities::Types::Basic::pose2& pose,
        const Utilities::Types::Basic::affine2& frameToPixel) const;
    // Fills the candidate's figures from its current-frame features.
    void addCandidate(const Matching::FeatureBased::AssociationList& set,
        const CoreTypes::PointFeatureList& current, const Utilities::Types::Basic::CovPose& pose);
    // The tests that accept a primary set, in order, with its solved pose in
    // pose: the counts before and after the solve, the reprojection and the
    // overlap's support. Stop: no wider window will do either. No side
    // effect on the frame.
    enum ESetVerdict {
        ESetVerdict_Accepted,
        ESetVerdict_Unsupported,
        ESetVerdict_Rejected,
        ESetVerdict_Stop
    };
    ESetVerdict testSet(const Matching::FeatureBased::AssociationList& set,
        const CoreTypes::FeatureImage& frame, const CoreTypes::PointFeatureList& reference,
        const CoreTypes::PointFeatureList& current, const Utilities::Types::Basic::affine2& frameToPixel,
        Utilities::Types::Basic::CovPose& pose);
    void keepChosenFeatures(CoreTypes::PointFeatureList& current, const PoseCandidate& chosen);

    std::shared_ptr<Associator> m_associator;
    std::shared_ptr<PoseSolver> m_poseSolver;
    PoseSelector m_selector;
    boost::circular_buffer<FeatureImagePtr> m_history;
    int m_nFeaturesMin;
    int m_nFeaturesMax;
    int m_nAssociationsMin;
    int m_effectiveAssociationsMin;
    double m_featureSigma;
    int m_supporterUncertainty;

    // Scratch kept from frame to frame, so that tracking allocates only
    // while the buffers grow.
    std::vector<Matching::FeatureBased::AssociationList> m_hypotheses;
    std::vector<Matching::FeatureBased::AssociationList> m_wideHypotheses;
    std::vector<PoseCandidate> m_candidates;
    std::size_t m_candidateCount = 0;
    SensorTurnSpread m_sensorTurnSpread;
    Matching::FeatureBased::PoseSolver::PointList m_referencePoints;
    Matching::FeatureBased::PoseSolver::PointList m_currentPoints;
    std::vector<cv::Point2f> m_circlePoints;
    std::vector<char> m_keep;
};

} // namespace Core::Registration::FastTrack

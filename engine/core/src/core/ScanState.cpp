/*
 * Gives scan states their default behaviour and the means to replace themselves. By default a
 * state delivers no frame and ignores preprocessing and registration; derived states override what
 * they need. Data shared between states lives in the host's context, so it survives a change.
 */
#include <core/core/ScanState.h>

#include <core/core/LiftoffState.h>
#include <core/core/OffState.h>
#include <core/core/ScanContext.h>
#include <core/core/ScanStateHost.h>
#include <core/core/ScanningState.h>
#include <core/core/SearchHotspotState.h>

#include <preproc/pipeline/PreprocessorAbstract.h>

namespace Core {

ScanState::ScanState(ScanStateHost* core)
    : m_core(core)
{
}

ScanContext& ScanState::context() const
{
    return m_core->scanContext();
}

int ScanState::getFrontImage(boost::optional<Utilities::PoseImage>& frame)
{
    frame = boost::none;
    return 0;
}

void ScanState::preprocess(const Utilities::PoseImage&, std::shared_ptr<Utilities::PipelineImage>&)
{
}

void ScanState::registrateImage(bool)
{
}

void ScanState::preprocessIntoQueue(
    const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out)
{
    std::shared_ptr<CoreTypes::FeatureImage> image = m_core->preprocessor().process(frame);
    // Copied before the move below empties the pointer. A null result still reaches the caller but
    // is not queued, so registration does not meet a null frame from here.
    out = image;
    if (image)
        context().imageQueue.push_back(std::move(image));
}

void ScanState::changeState(int code)
{
    // The host releases this state while installing the next one, so
    // nothing of `this` is used after setScanState.
    ScanStateHost* const host = m_core;
    std::shared_ptr<ScanState> next;
    // The next state is built from this one while it still exists. An unknown code leaves the
    // current state in place.
    switch (code) {
    case EScanState_Off:
        next = std::make_shared<OffState>(this);
        break;
    case EScanState_Scanning:
        next = std::make_shared<ScanningState>(this);
        break;
    case EScanState_Liftoff:
        next = std::make_shared<LiftoffState>(this);
        break;
    case EScanState_SearchHotspot:
        next = std::make_shared<SearchHotspotState>(this);
        break;
    default:
        return;
    }
    host->setScanState(std::move(next));
}

} // namespace Core

#include <core/core/ScanState.h>

namespace Core {

int ScanState::s_stateType = 0;
ScanState::EScanState ScanState::s_scanState = ScanState::EScanState_Off;
ScanState::ImageQueue ScanState::s_imageQueue;

ScanState::ScanState(ScanStateHost* core)
    : m_core(core)
{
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

} // namespace Core

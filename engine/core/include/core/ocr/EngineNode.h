#pragma once

#include "core/ocr/Engine.h"
#include "core/ocr/OcrTasks.h"

#include "foundation/threading/ChildNode.h"
#include "foundation/util/Debuggable.h"

#include <boost/signals2/signal.hpp>

#include <string>

namespace ocr {

inline constexpr const char* kOcrNodeLogTag = "./ocr/ocr_node";

// An OCR engine with a thread of its own: each step takes the newest quality
// task (input 1) and the newest layout task (input 2), prepares the picture
// (gray, edge-preserving smoothing, optional binarisation) and publishes what
// the engine answers. A concrete engine derives from it and supplies the
// engine operations.
//
// Both inputs keep only their newest task: a burst of requests collapses to
// the last one. Every quality task in text mode ends in exactly one textReady,
// carrying an empty text when the picture is unusable or reading it failed, so
// whoever waits for text always hears back.
//
// Owners stop a started node before destroying it: its thread calls into the
// concrete engine, whose part is gone first.
//
// With a debug folder set (setDebugParent), each quality task writes its
// prepared pictures there as "gray_ocr_input.png", "bilateral_filtered.png"
// and, when binarising, "binarized_ocr_input.png".
class EngineNode
    : public Engine,
      public core::ChildNode<core::Input<OcrQualityTaskPtr, true>, core::Input<OcrLayoutTaskPtr, true>>,
      public utilities::Debuggable {
public:
    ~EngineNode() override;

    // One step of the node's loop; runs on the node's thread.
    void process() override;

    boost::signals2::signal<void(OcrResultPtr)> resultReady;
    boost::signals2::signal<void(std::string)> textReady;

protected:
    EngineNode();

private:
    void runQuality(const OcrQualityTaskPtr& task);
    void runLayout(const OcrLayoutTaskPtr& task);
    void writeDebugImage(const char* fileName, const cv::Mat& picture) const;

    // Quality tasks go to runQualityTask instead of recognizeText.
    bool m_structured = false;
};

} // namespace ocr

#pragma once

#include "ocrgate/OcrTask.h"

#include <mutex>

// What a task came to, shared by all copies of the task. Written once by
// the dispatcher that finishes the task, read by any thread.
struct OcrTask::Outcome {
    mutable std::mutex lock;
    bool finished = false;
    QMap<Ocr::EFormat, OcrResult> results;
    QString error;
};

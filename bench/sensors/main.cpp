// Runs frames through the road the wireless scanner's frames take between
// decoding and the engine: the sample synchroniser pairs each frame with its
// counters and makes its sample, the image queue hands it over, the sensor
// takes it as its current sample and estimates the pose change. Prints the
// time per frame and the heap allocations per frame in steady state (the
// sample itself, and now and then the growth of the predictor's history).

#include <device/queue/ImageQueue.h>
#include <device/sensors/PosePredictor.h>
#include <device/sensors/SampleSynchronizer.h>
#include <device/sensors/SensorKY.h>

#include "AllocationCounter.h"
#include <atomic>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <new>

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int warmUp = 1000;
    allocations::start();

    Hal::SensorKYParams params;
    params.sensorOffsetX = 0.01;
    params.laserScaling = 2e-5;
    params.gyroScaling = 1e-3;
    params.baseCovariance = Utilities::Types::Basic::CovMatrix3::diagonal(3e-7, 2e-7, 1.4e-4);
    params.liftoffSensitivityLaser = 100;
    params.liftoffSensitivityRot = 140;
    auto sensor = std::make_shared<Hal::SensorKY>(params, std::make_shared<Hal::PosePredictorKY>());
    Hal::SampleSynchronizer sync(sensor, Hal::SampleSynchronizer::settingsForProduct(7));
    Hal::ImageQueue queue(0, false);
    const auto image = Utilities::Types::Basic::SharedIplImage::create(64, 48, IPL_DEPTH_8U, 4);

    Utilities::_MouseData raw;
    raw.laserQuality = 180;
    double checksum = 0.0;
    std::uint64_t steadyAllocations = 0;
    std::chrono::steady_clock::duration steadyTime{};

    for (int k = 0; k < frames; ++k) {
        const std::uint64_t allocationsBefore = allocations::count();
        const auto started = std::chrono::steady_clock::now();

        raw.laserX += 7;
        raw.laserY -= 3;
        raw.gyroZ += 1;
        sync.push(image, nullptr, raw, 0);
        if (sync.outputFrame() && sync.outputSample())
            queue.enqueue(
                Hal::QueuedFrame(sync.outputFrame(), nullptr, cv::Rect(), sync.outputSample(), false));
        if (auto item = queue.tryDequeue()) {
            sensor->setCurrentSample(item->sample());
            checksum += sensor->estimatePose(0).pose.x;
        }

        if (k >= warmUp) {
            steadyTime += std::chrono::steady_clock::now() - started;
            steadyAllocations += allocations::count() - allocationsBefore;
        }
    }

    const double steadyFrames = double(frames - warmUp);
    std::printf("sensor road, %d frames (first %d not counted)\n", frames, warmUp);
    std::printf(
        "  %.0f ns per frame\n", std::chrono::duration<double, std::nano>(steadyTime).count() / steadyFrames);
    std::printf("  %.3f heap allocations per frame (one is the frame's sample)\n",
        double(steadyAllocations) / steadyFrames);
    std::printf("  predictor history: %zu samples (checksum %.6f)\n",
        sensor->predictor()->sensorDataMap().size(), checksum);
    return 0;
}

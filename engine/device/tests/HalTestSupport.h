#pragma once

// Shared pieces of the HAL and recording tests: a HAL that hands out frames
// a test lines up, and small frame makers.

#include <device/hal/FrameLabels.h>
#include <device/hal/HalAbstract.h>

#include <foundation/frame/SharedIplImage.h>
#include <foundation/hal/SensorDataBase.h>

#include <boost/optional/optional_io.hpp>
#include <opencv2/core.hpp>

#include <deque>
#include <memory>
#include <ostream>
#include <string>

namespace Utilities {

// How test messages show a frame (and, through Boost's printer, a frame slot).
inline std::ostream& operator<<(std::ostream& out, const PoseImage& frame)
{
    return out << "frame " << frame.frameNumber() << " at " << frame.timestamp();
}

} // namespace Utilities

namespace haltest {

using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::SharedIplImage;

inline CovPose motion(double x, double y, double phi)
{
    CovPose pose;
    pose.pose = {x, y, phi};
    return pose;
}

// A width x height image of one value in every channel.
inline SharedIplImage solidImage(int width, int height, int channels, int value)
{
    SharedIplImage image = SharedIplImage::create(width, height, IPL_DEPTH_8U, channels);
    image.mat().setTo(cv::Scalar::all(value));
    return image;
}

inline Utilities::PoseImage frame(const CovPose& pose, std::int32_t number = 0,
    const Hal::FrameLabels& labels = Hal::FrameLabels(),
    std::shared_ptr<Hal::SensorDataBase> sample = nullptr, SharedIplImage image = solidImage(8, 6, 4, 7))
{
    return Hal::makePoseImage(image, pose, number, static_cast<std::uint64_t>(number) * 40, labels, sample);
}

// A sample with text lines of its own, for the sensor-data file.
class LineSample : public Hal::SensorDataBase {
public:
    explicit LineSample(std::string line)
        : m_line(std::move(line))
    {
    }
    float motionMagnitude() const override { return 0.0f; }
    void merge(const std::shared_ptr<Hal::SensorDataBase>&) override { }
    std::string typeName() const override { return "SensorDataTest"; }
    std::string header() const override { return "a b c"; }
    std::string dataLine() const override { return m_line; }

private:
    std::string m_line;
};

// Hands out the frames lined up in `frames`, one per request, with result
// `result`; an empty queue gives an empty slot. Counts what decorators ask of it.
class ScriptedHal : public Hal::HalAbstract {
public:
    std::deque<Utilities::PoseImage> frames;
    int result = 0;
    int clearResult = 0;
    int skips = 0;
    int requests = 0;
    int clears = 0;
    int stops = 0;
    int rollBacks = 0;

    int clearImageQueue() override
    {
        ++clears;
        return clearResult;
    }
    int open(const Hal::ProductProfile&, bool) override { return 0; }
    int close() override { return 0; }
    bool isOpen() override { return true; }
    int startVideo() override { return 0; }
    int stopVideo(bool) override { return 0; }
    int requestStop() override
    {
        ++stops;
        return 0;
    }
    int isRunning(bool& running) override
    {
        running = true;
        return 0;
    }
    int getFrontImage(Hal::ImageSlot& image, bool, bool) override
    {
        ++requests;
        if (frames.empty()) {
            image = boost::none;
            return result;
        }
        image = frames.front();
        frames.pop_front();
        return result;
    }
    int skipImage() override
    {
        ++skips;
        return 0;
    }
    int rollBack(int images) override
    {
        ++rollBacks;
        return images;
    }
    int getSerialNumberAsHex(QString&, bool) override { return 0; }
    int writeSerialNumber(const QByteArray&) override { return 0; }
    int getUserData(std::shared_ptr<Utilities::UserData>& userData) override
    {
        userData = m_userData;
        return 0;
    }
    int ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>&, bool) override { return 0; }
    int cleanHardwareData(bool) override { return 0; }
    Hal::Speed getSpeed() override { return boost::none; }
    void addTrackedPose(const Hal::TrackedPose&) override { }
};

} // namespace haltest

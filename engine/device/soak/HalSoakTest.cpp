// The wireless-scanner HAL streaming from the simulator for a while, as a
// scan does: every frame the simulator sends must come out as a pose image,
// and neither the process's memory nor the image pool may grow once the
// stream runs. QP_SOAK_SECONDS sets the length (15 s when unset).

#include "ScannerSimFixture.h"
#include "ScannerTestSupport.h"

#include "device/hal/HalVantor.h"
#include "foundation/frame/ImagePool.h"
#include "foundation/json/Configuration.h"
#include "veneer/ErrorCodes.h"

#include <testsupport/ResidentMemory.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace scannertest;
using Hal::HalVantor;

int soakSeconds()
{
    const char* text = std::getenv("QP_SOAK_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 15;
}

class HalSoak : public SimulatorFixture { };

TEST_F(HalSoak, StreamsWithoutLosingFramesOrGrowing)
{
    TestKeysInstalled keys;
    testsupport::TempDir halDir("qp-hal-soak");
    auto configuration = std::make_shared<core::Configuration>();
    configuration->set("qp_path_dir_hal", (halDir.path() / "hal").string());
    storeInScanner(hardwareDataBlock(scannerRecord()));

    HalVantor hal(0, false, false, configuration, false, kSimulatorId, makeApi());
    ASSERT_EQ(hal.open(Hal::ProductProfile(), false), 0);
    ASSERT_EQ(hal.startVideo(), 0);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto warmUp = start + std::chrono::seconds(3);
    const auto end = warmUp + std::chrono::seconds(soakSeconds());
    bool measuring = false;
    std::uint64_t delivered = 0;
    std::uint64_t deliveredAtWarmUp = 0;
    std::uint32_t sentAtWarmUp = 0;
    long long residentAtWarmUp = 0;
    std::size_t poolAtWarmUp = 0;
    std::size_t largestQueue = 0;

    while (Clock::now() < end) {
        Hal::ImageSlot image;
        const int result = hal.getFrontImage(image, false, true);
        ASSERT_TRUE(result == 0 || result == pb_utilities::ErrorCodes::HAL_FIRST_IMAGE_DELIVERED) << result;
        if (image)
            ++delivered;
        image = boost::none; // back to the pool, as the engine lets frames go
        largestQueue = std::max(largestQueue, hal.queuedImages());
        if (!measuring && Clock::now() >= warmUp) {
            measuring = true;
            deliveredAtWarmUp = delivered;
            sentAtWarmUp = simulator->framesSent();
            residentAtWarmUp = testsupport::residentBytes();
            poolAtWarmUp = Utilities::ImagePool::instance().imageCount();
        }
    }
    const std::uint32_t sent = simulator->framesSent() - sentAtWarmUp;
    const std::uint64_t received = delivered - deliveredAtWarmUp;
    const long long growth = testsupport::residentBytes() - residentAtWarmUp;
    const std::size_t pool = Utilities::ImagePool::instance().imageCount();
    std::printf("soak: %d s, %u frames sent, %llu pose images, queue at most %zu, pool %zu -> %zu images, "
                "resident memory %+lld KiB, %.1f frames/s\n",
        soakSeconds(), sent, static_cast<unsigned long long>(received), largestQueue, poolAtWarmUp, pool,
        growth / 1024, hal.getFrameRate());

    EXPECT_GT(sent, static_cast<std::uint32_t>(soakSeconds() * 20));
    // Frames in flight at either end of the window (the link's slots, the
    // decoder, the synchroniser's delay) are all a count may differ by.
    EXPECT_LE(static_cast<long long>(sent) - static_cast<long long>(received), 6);
    EXPECT_LE(static_cast<long long>(received) - static_cast<long long>(sent), 6);
    EXPECT_LE(largestQueue, 10u);
    EXPECT_LE(pool, poolAtWarmUp + 4);
    EXPECT_LT(growth, 16LL * 1024 * 1024);

    EXPECT_EQ(hal.stopVideo(false), 0);
    EXPECT_EQ(hal.close(), 0);
}

} // namespace

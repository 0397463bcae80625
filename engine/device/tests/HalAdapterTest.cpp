/*
 * Checks that HalAdapter passes calls to the HAL it wraps without altering arguments, results or
 * output parameters, and what HalAbstract itself answers for operations that an implementation
 * does not override. Two adapters are stacked, so an adapter around another adapter is covered
 * too, and a mock at the bottom sees what arrives. A small scripted HAL takes the mock's place
 * where only returned values matter.
 */
#include "HalTestSupport.h"

#include <device/hal/HalAdapter.h>
#include <device/hwdata/UserData.h>

#include <QByteArray>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hal;
using ::testing::_;
using ::testing::Eq;
using ::testing::Return;
using ::testing::ReturnRef;

namespace {

// Lets a test match the arguments that reach the bottom of the stack and choose the results. The
// override specifiers turn a changed signature in HalAbstract into a compile error here.
class MockHal : public HalAbstract {
public:
    MOCK_METHOD(int, clearImageQueue, (), (override));
    MOCK_METHOD(int, open, (const ProductProfile&, bool), (override));
    MOCK_METHOD(int, close, (), (override));
    MOCK_METHOD(bool, isOpen, (), (override));
    MOCK_METHOD(int, startVideo, (), (override));
    MOCK_METHOD(int, stopVideo, (bool), (override));
    MOCK_METHOD(int, requestStop, (), (override));
    MOCK_METHOD(int, isRunning, (bool&), (override));
    MOCK_METHOD(int, getFrontImage, (ImageSlot&, bool, bool), (override));
    MOCK_METHOD(int, skipImage, (), (override));
    MOCK_METHOD(int, rollBack, (int), (override));
    MOCK_METHOD(int, getSerialNumberAsHex, (QString&, bool), (override));
    MOCK_METHOD(int, writeSerialNumber, (const QByteArray&), (override));
    MOCK_METHOD(const Utilities::Enums::EProduct&, getProduct, (), (const, override));
    MOCK_METHOD(const Utilities::EMouseModel&, getMouseModel, (), (const, override));
    MOCK_METHOD(int, getUserData, (std::shared_ptr<Utilities::UserData>&), (override));
    MOCK_METHOD(int, ovtWriteHardwareData, (const std::shared_ptr<Utilities::UserData>&, bool), (override));
    MOCK_METHOD(int, cleanHardwareData, (bool), (override));
    MOCK_METHOD(Speed, getSpeed, (), (override));
    MOCK_METHOD(void, addTrackedPose, (const TrackedPose&), (override));
    MOCK_METHOD(int, getFirmwareVersion, (), (override));
    MOCK_METHOD(double, getFrameRate, (), (override));
    MOCK_METHOD(int, updateFirmware, (std::string, ProgressCallback), (override));
    MOCK_METHOD(int, registerConnectionCallback, (ConnectionCallback), (override));
    MOCK_METHOD(int, registerButtonCallback, (ButtonCallback), (override));
    MOCK_METHOD(int, registerExtraCallback, (ExtraCallback), (override));
    MOCK_METHOD(std::shared_ptr<void>, getExtraObject, (), (override));
};

// A HAL with the pure operations only, to see the interface's defaults.
class PureHal : public haltest::ScriptedHal {
public:
    // Sets the product and model that the two-level test expects to read back.
    PureHal()
    {
        m_product = Utilities::Enums::EProduct_KORA_WIRELESS;
        m_mouseModel = Utilities::EMouseModel_vantor;
    }
};

// Tests set expectations on inner and make their calls on outer. The order of the members matters:
// they are initialized as declared, and outer's initializer already uses inner.
struct Stack {
    std::shared_ptr<MockHal> inner = std::make_shared<MockHal>();
    HalAdapter outer{std::make_shared<HalAdapter>(inner)};
};

} // namespace

// Each block sets an expectation and then makes the call through both adapters. WillOnce also
// demands exactly one call, so a forwarder that calls twice or not at all fails even if its result
// is right.
TEST(HalAdapter, StackForwardsEveryOperationToTheInnermostHal)
{
    Stack s;
    MockHal& m = *s.inner;
    HalAdapter& hal = s.outer;

    // Every result is distinct, so a forwarder that answers by itself shows.
    EXPECT_CALL(m, clearImageQueue()).WillOnce(Return(11));
    EXPECT_EQ(hal.clearImageQueue(), 11);

    // The profile and the flag are matched as well as the result, so an argument lost on the way
    // down shows up.
    const ProductProfile profile = Utilities::Enums::EProduct_ZEMO_WIRED;
    EXPECT_CALL(m, open(Eq(profile), true)).WillOnce(Return(12));
    EXPECT_EQ(hal.open(profile, true), 12);
    EXPECT_CALL(m, close()).WillOnce(Return(13));
    EXPECT_EQ(hal.close(), 13);
    EXPECT_CALL(m, isOpen()).WillOnce(Return(true));
    EXPECT_TRUE(hal.isOpen());
    EXPECT_CALL(m, startVideo()).WillOnce(Return(14));
    EXPECT_EQ(hal.startVideo(), 14);
    EXPECT_CALL(m, stopVideo(true)).WillOnce(Return(15));
    EXPECT_EQ(hal.stopVideo(true), 15);
    EXPECT_CALL(m, requestStop()).WillOnce(Return(16));
    EXPECT_EQ(hal.requestStop(), 16);

    // Starts as false, so the true seen afterwards must have come through the reference; the
    // return value 17 travels separately.
    bool running = false;
    EXPECT_CALL(m, isRunning(_)).WillOnce([](bool& r) {
        r = true;
        return 17;
    });
    EXPECT_EQ(hal.isRunning(running), 17);
    EXPECT_TRUE(running);

    ImageSlot slot;
    // The two flags differ, so swapping them would miss the expectation. The image is written
    // through the reference, and frame number 42 shows that the caller's own slot was filled.
    EXPECT_CALL(m, getFrontImage(_, true, false)).WillOnce([](ImageSlot& image, bool, bool) {
        image = haltest::frame(haltest::motion(0.5, 0, 0), 42);
        return 3013;
    });
    EXPECT_EQ(hal.getFrontImage(slot, true, false), 3013);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->frameNumber(), 42);

    EXPECT_CALL(m, skipImage()).WillOnce(Return(18));
    EXPECT_EQ(hal.skipImage(), 18);
    // The result 2 differs from the argument 5, so an adapter that merely echoes its argument is
    // caught.
    EXPECT_CALL(m, rollBack(5)).WillOnce(Return(2));
    EXPECT_EQ(hal.rollBack(5), 2);

    QString serial;
    EXPECT_CALL(m, getSerialNumberAsHex(_, true)).WillOnce([](QString& text, bool) {
        text = QStringLiteral("00ff");
        return 19;
    });
    EXPECT_EQ(hal.getSerialNumberAsHex(serial, true), 19);
    EXPECT_EQ(serial, QStringLiteral("00ff"));
    const QByteArray fullSerial(64, '\x5a');
    EXPECT_CALL(m, writeSerialNumber(Eq(fullSerial))).WillOnce(Return(20));
    EXPECT_EQ(hal.writeSerialNumber(fullSerial), 20);

    const Utilities::Enums::EProduct product = Utilities::Enums::EProduct_KORA_WIRELESS;
    const Utilities::EMouseModel model = Utilities::EMouseModel_vantor;
    // These getters return references, so addresses are compared: a forwarder answering from its
    // own copy would give an equal value at another address.
    EXPECT_CALL(m, getProduct()).WillOnce(ReturnRef(product));
    EXPECT_EQ(&hal.getProduct(), &product);
    EXPECT_CALL(m, getMouseModel()).WillOnce(ReturnRef(model));
    EXPECT_EQ(&hal.getMouseModel(), &model);

    const auto record
        = std::make_shared<Utilities::UserData>(Utilities::ColorParams(), Utilities::UndistortionParams(),
            Utilities::SensorParams(), Utilities::RoiParams(), Utilities::InfoParams());
    std::shared_ptr<Utilities::UserData> received;
    // Shared pointers compare by address, so the caller must end up with this very record and not
    // an equal copy. The write below is matched in the same way.
    EXPECT_CALL(m, getUserData(_)).WillOnce([&record](std::shared_ptr<Utilities::UserData>& out) {
        out = record;
        return 21;
    });
    EXPECT_EQ(hal.getUserData(received), 21);
    EXPECT_EQ(received, record);
    EXPECT_CALL(m, ovtWriteHardwareData(Eq(record), true)).WillOnce(Return(22));
    EXPECT_EQ(hal.ovtWriteHardwareData(record, true), 22);
    EXPECT_CALL(m, cleanHardwareData(false)).WillOnce(Return(23));
    EXPECT_EQ(hal.cleanHardwareData(false), 23);

    EXPECT_CALL(m, getSpeed()).WillOnce(Return(Speed(0.125)));
    EXPECT_EQ(hal.getSpeed(), Speed(0.125));

    // addTrackedPose returns nothing, so the checks sit inside the mock's action, and WillOnce
    // makes sure that it runs.
    TrackedPose tracked;
    tracked.firstSampleId = 3;
    tracked.lastSampleId = 4;
    tracked.displacement = {0.001, -0.002, 0.01};
    EXPECT_CALL(m, addTrackedPose(_)).WillOnce([](const TrackedPose& p) {
        EXPECT_EQ(p.firstSampleId, 3);
        EXPECT_EQ(p.lastSampleId, 4);
        EXPECT_EQ(p.displacement, (Utilities::Types::Basic::pose2{0.001, -0.002, 0.01}));
    });
    hal.addTrackedPose(tracked);

    EXPECT_CALL(m, getFirmwareVersion()).WillOnce(Return(395));
    EXPECT_EQ(hal.getFirmwareVersion(), 395);
    EXPECT_CALL(m, getFrameRate()).WillOnce(Return(29.5));
    EXPECT_EQ(hal.getFrameRate(), 29.5);

    // -1 lies outside the range of unsigned char, so the 37 seen later proves that the callback
    // given to the outer adapter was called from the bottom.
    int progressSeen = -1;
    EXPECT_CALL(m, updateFirmware(std::string("/tmp/fw.bin"), _))
        .WillOnce([](std::string, ProgressCallback progress) {
            progress(37);
            return 24;
        });
    EXPECT_EQ(hal.updateFirmware("/tmp/fw.bin", [&progressSeen](unsigned char p) { progressSeen = p; }), 24);
    EXPECT_EQ(progressSeen, 37);

    // The int travels as a shared pointer to void; equality again means the same object, not an
    // equal number.
    const auto extra = std::make_shared<int>(5);
    EXPECT_CALL(m, getExtraObject()).WillOnce(Return(extra));
    EXPECT_EQ(hal.getExtraObject(), extra);
}

// The mock calls each callback during its registration, so the effects can be checked right
// afterwards without waiting for a real event.
TEST(HalAdapter, CallbacksReachTheInnermostHalAndEmptyOnesAreAccepted)
{
    Stack s;
    MockHal& m = *s.inner;
    std::string lostId;
    int pressed = 0;
    int extraEvent = 0;

    EXPECT_CALL(m, registerConnectionCallback(_)).WillOnce([](ConnectionCallback callback) {
        callback("00:11:22:33:44:55", velmor::EConnectionEvent_LinkLost);
        return 31;
    });
    EXPECT_CALL(m, registerButtonCallback(_)).WillOnce([](ButtonCallback callback) {
        callback("id", velmor::EButton_Scan, velmor::EButtonState_Down);
        return 32;
    });
    EXPECT_CALL(m, registerExtraCallback(_)).WillOnce([](ExtraCallback callback) {
        callback(9);
        return 33;
    });
    EXPECT_EQ(s.outer.registerConnectionCallback(
                  [&lostId](const std::string& id, velmor::EConnectionEvent) { lostId = id; }),
        31);
    // Button and state are packed into one number, button times 10 plus state, so the expected 11
    // covers both arguments at once.
    EXPECT_EQ(
        s.outer.registerButtonCallback([&pressed](const char*, velmor::EButton button,
                                           velmor::EButtonState state) { pressed = button * 10 + state; }),
        32);
    EXPECT_EQ(s.outer.registerExtraCallback([&extraEvent](int event) { extraEvent = event; }), 33);
    EXPECT_EQ(lostId, "00:11:22:33:44:55");
    EXPECT_EQ(pressed, 11);
    EXPECT_EQ(extraEvent, 9);

    // An empty callback must arrive empty. An adapter that wrapped it in a lambda would pass on a
    // callable that tests true, and the innermost HAL could no longer tell that there is nothing
    // to call.
    EXPECT_CALL(m, registerConnectionCallback(_)).WillOnce([](ConnectionCallback callback) {
        EXPECT_FALSE(callback);
        return 0;
    });
    EXPECT_EQ(s.outer.registerConnectionCallback(ConnectionCallback()), 0);
}

// The firmware operations answer -1, while the registrations return 0 even for a null callback.
// Code that uses the interface can therefore register without knowing whether the HAL ever reports
// such events.
TEST(HalAdapter, AHalWithOnlyThePureOperationsGivesTheInterfaceDefaults)
{
    PureHal hal;
    EXPECT_EQ(hal.getFirmwareVersion(), -1);
    EXPECT_EQ(hal.getFrameRate(), 25.0);
    EXPECT_EQ(hal.updateFirmware("firmware.bin", nullptr), -1);
    EXPECT_EQ(hal.registerConnectionCallback(nullptr), 0);
    EXPECT_EQ(hal.registerButtonCallback(nullptr), 0);
    EXPECT_EQ(hal.registerExtraCallback(nullptr), 0);
    EXPECT_EQ(hal.getExtraObject(), nullptr);
    // The qualified name bypasses virtual dispatch, so the interface's own rollBack answers with
    // the 7 it was given, whatever a derived class does.
    EXPECT_EQ(hal.HalAbstract::rollBack(7), 7);
}

// The values live in the innermost object, so both adapters have to ask downwards to answer
// correctly.
TEST(HalAdapter, ReportsTheWrappedHalsProductAndModelThroughTwoLevels)
{
    auto inner = std::make_shared<PureHal>();
    HalAdapter outer(std::make_shared<HalAdapter>(inner));
    EXPECT_EQ(outer.getProduct(), Utilities::Enums::EProduct_KORA_WIRELESS);
    EXPECT_EQ(outer.getMouseModel(), Utilities::EMouseModel_vantor);
}

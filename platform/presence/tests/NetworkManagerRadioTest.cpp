/*
 * Checks NetworkManagerRadio against a mocked NetworkManager on a private bus: switching off and
 * on, a refused change, and a bus without the daemon. After a change the tests ask the mock
 * directly, so a radio that merely remembered what it was told would not pass. readRadioOn() is
 * not exercised here.
 */
#include "presence/NetworkManagerRadio.h"

#include "presence/testing/PresenceMocks.h"
#include "testsupport/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

using platform::presence::NetworkManagerRadio;

namespace {

// NetworkManager as python3-dbusmock's networkmanager template plays it.
class NetworkManagerRadioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
        ASSERT_TRUE(m_networkManager.start()) << m_bus.errorString().toStdString();
    }

    // Reads the property with a D-Bus call of its own, independent of the radio's code.
    bool daemonSaysEnabled() { return m_networkManager.wirelessEnabled(); }

    testsupport::PrivateBus m_bus;
    platform::presence::mocks::NetworkManagerMock m_networkManager{m_bus};
};

TEST_F(NetworkManagerRadioTest, readsAndSwitchesTheWirelessSwitch)
{
    NetworkManagerRadio radio(m_bus.connection());
    bool on = false;
    std::string error;
    ASSERT_TRUE(radio.readEnabled(on, error)) << error;
    EXPECT_TRUE(on);

    ASSERT_TRUE(radio.setEnabled(false, error)) << error;
    EXPECT_FALSE(daemonSaysEnabled());
    ASSERT_TRUE(radio.readEnabled(on, error)) << error;
    EXPECT_FALSE(on);

    ASSERT_TRUE(radio.setEnabled(true, error)) << error;
    EXPECT_TRUE(daemonSaysEnabled());
}

TEST_F(NetworkManagerRadioTest, aRefusalComesBackWithTheDaemonsError)
{
    // From here on the mock answers each property Set with an error, while Get keeps working,
    // which the last check needs.
    m_networkManager.refuseChanges();

    NetworkManagerRadio radio(m_bus.connection());
    std::string error;
    EXPECT_FALSE(radio.setEnabled(false, error));
    EXPECT_NE(error.find("PermissionDenied"), std::string::npos) << error;
    EXPECT_TRUE(daemonSaysEnabled());
}

TEST(NetworkManagerRadioWithoutDaemon, saysWhyItCannotReadOrSwitch)
{
    if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.errorString().toStdString();
    // Limits each call to 1000 ms, so the test cannot hang for long on a missing daemon.
    NetworkManagerRadio radio(bus.connection(), 1000);
    // Starts as true so that a stray write of false on failure would be noticed.
    bool on = true;
    std::string error;
    EXPECT_FALSE(radio.readEnabled(on, error));
    EXPECT_TRUE(on) << "left as it was";
    EXPECT_FALSE(error.empty());
    // Emptied so that the next check proves setEnabled() filled it in itself.
    error.clear();
    EXPECT_FALSE(radio.setEnabled(false, error));
    EXPECT_FALSE(error.empty());
}

} // namespace

/*
 * Checks signing and verifying of hardware data against an RSA key pair generated for the run. The
 * fixture holds one pair for the suite; a test takes a copy of its settings, changes one field to
 * provoke a failure, then looks at the return code, the signature buffer and the recorded log.
 * Signing reports 0 or 3000, while verification reports a bool and puts its reasons in the log
 * under kTag.
 */
#include "HwdataTestKeys.h"

#include "device/hwdata/HardwareDataSignature.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

using hwdatatest::TestKeys;

namespace {

const char* const kTag = "./desktop/utils/Driver.MouseCrypto";

// Generating a 2048-bit key is slow, so the pair is made once before the first test and deleted
// after the last. settings() returns by value, which lets a test alter its copy without disturbing
// the next one.
class HwdataSignature : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_keys = new TestKeys("ltsmnb"); }
    static void TearDownTestSuite()
    {
        delete s_keys;
        s_keys = nullptr;
    }
    static TestKeys* s_keys;
};

TestKeys* HwdataSignature::s_keys = nullptr;

bool verify(
    const QByteArray& data, const QByteArray& signature, const Utilities::HardwareDataKeySettings& keys)
{
    return verifyHardwareData(
        data.constData(), data.size(), signature.constData(), static_cast<unsigned>(signature.size()), keys);
}

} // namespace

TEST_F(HwdataSignature, SignsAndVerifiesAndAChangedByteFails)
{
    const auto keys = s_keys->settings();
    // A 2048-bit public key with the usual exponent is 294 bytes of DER, so 392 base64 characters
    // on 7 lines: 399 with line ends, plus 27 and 25 for the header and footer lines, gives 451.
    EXPECT_EQ(s_keys->publicKeyPem().size(), 451);

    // The length is explicit: 3 leading bytes plus 14 characters of text make 17.
    const QByteArray data("\x2A\x01\x0A hardware data", 17);
    QByteArray signature;
    ASSERT_EQ(signHardwareData(data, signature, keys), 0);
    EXPECT_EQ(signature.size(), 256);
    EXPECT_TRUE(verify(data, signature, keys));

    testsupport::RecordingLog log;
    QByteArray changed = data;
    // Flipping one bit guarantees a different byte, whatever value was there; here 'a' (0x61)
    // becomes 0x60.
    changed[5] = static_cast<char>(changed[5] ^ 0x01);
    EXPECT_FALSE(verify(changed, signature, keys));
    QByteArray changedSignature = signature;
    changedSignature[100] = static_cast<char>(changedSignature[100] ^ 0x80);
    EXPECT_FALSE(verify(data, changedSignature, keys));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "The signature is invalid."));
}

TEST_F(HwdataSignature, TheProcessWideSettingsServeTheShortForms)
{
    // The settings are shared by the whole process, so they are put back at the end. The checks in
    // between are EXPECT, not ASSERT, so a failing one still reaches the restore.
    const auto previous = Utilities::hardwareDataKeySettings();
    Utilities::setHardwareDataKeySettings(s_keys->settings());
    QByteArray signature;
    EXPECT_EQ(signHardwareData("abc", signature), 0);
    EXPECT_TRUE(verifyHardwareData("abc", 3, signature.constData(), static_cast<unsigned>(signature.size())));
    Utilities::setHardwareDataKeySettings(previous);
}

TEST_F(HwdataSignature, SigningFailures)
{
    testsupport::RecordingLog log;
    QByteArray signature("untouched");

    // No key at the location: quietly 3000.
    auto missing = s_keys->settings();
    missing.privateKeyLocation = s_keys->path("absent.pem");
    EXPECT_EQ(signHardwareData("data", signature, missing), 3000);
    auto builtIn = s_keys->settings();
    builtIn.privateKeyLocation = QStringLiteral(":/calib_rsa.txt");
    EXPECT_EQ(signHardwareData("data", signature, builtIn), 3000);
    // Must come before the pass phrase cases below, which do write to the log.
    EXPECT_TRUE(log.lines().empty());

    // A wrong or missing pass phrase: 3000, and the library's reason logged
    // without the pass phrase.
    auto wrong = s_keys->settings();
    wrong.passPhrase = [] { return std::string("qwerty"); };
    EXPECT_EQ(signHardwareData("data", signature, wrong), 3000);
    auto none = s_keys->settings();
    none.passPhrase = nullptr;
    EXPECT_EQ(signHardwareData("data", signature, none), 3000);
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Error, kTag, "Unable to read the private key. SSL error message: "));
    EXPECT_EQ(signature, QByteArray("untouched"));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("qwerty"), std::string::npos);
        EXPECT_EQ(line.find("ltsmnb"), std::string::npos);
    }
}

TEST_F(HwdataSignature, ThePassPhraseIsAskedForOnlyWhileSigning)
{
    int asked = 0;
    auto keys = s_keys->settings();
    const auto passPhrase = keys.passPhrase;
    // The counter is captured by reference and the original callback by copy, so the wrapper can
    // replace the callback it calls.
    keys.passPhrase = [&asked, passPhrase] {
        ++asked;
        return passPhrase();
    };
    QByteArray signature;
    ASSERT_EQ(signHardwareData("data", signature, keys), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(verify("data", signature, keys));
    EXPECT_FALSE(Utilities::isPublicKeyConfigured(Utilities::HardwareDataKeySettings()));
    // Still 1: neither the verification nor the configuration check asked for the pass phrase.
    EXPECT_EQ(asked, 1);
}

TEST_F(HwdataSignature, VerificationFailuresAreLoggedAndFalse)
{
    QByteArray signature;
    ASSERT_EQ(signHardwareData("data", signature, s_keys->settings()), 0);

    // Recording starts after the successful signing, so the lines found come from verification.
    testsupport::RecordingLog log;
    auto missing = s_keys->settings();
    missing.publicKeyLocation = s_keys->path("absent.pub");
    EXPECT_FALSE(verify("data", signature, missing));
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Error, kTag, "The resource containing the public key file is missing."));

    auto notAKey = s_keys->settings();
    // This file exists but holds the encrypted private key, so the failure moves from finding the
    // file to parsing it.
    notAKey.publicKeyLocation = s_keys->path("private.pem");
    EXPECT_FALSE(verify("data", signature, notAKey));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Unable to read the public key."));

    EXPECT_FALSE(verify("data", QByteArray(), s_keys->settings()));
}

TEST(HwdataDigest, Sha1OfAbcIsTheStandardTestDigest)
{
    EXPECT_EQ(sha1Digest("abc").toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(sha1Digest(QByteArray()).size(), 20);
}

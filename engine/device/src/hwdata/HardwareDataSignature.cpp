#include "device/hwdata/HardwareDataSignature.h"

#include "foundation/logging/BaseLogger.h"
#include "veneer/ErrorCodes.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>

namespace {

const char* const kTag = "./desktop/utils/Driver.MouseCrypto";
constexpr std::size_t kSignatureCapacity = 4096;

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using DigestContextPtr = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

// The crypto library's text for the most recent error of this thread, at most
// 256 characters; the thread's error queue is emptied.
std::string lastCryptoError()
{
    char text[257] = {};
    ERR_error_string_n(ERR_peek_last_error(), text, sizeof text - 1);
    ERR_clear_error();
    return text;
}

// Holds the pass phrase only as long as the key is being read and wipes it
// afterwards.
class PassPhrase {
public:
    explicit PassPhrase(const std::function<std::string()>& source)
        : m_text(source ? source() : std::string())
    {
    }
    ~PassPhrase() { OPENSSL_cleanse(&m_text[0], m_text.size()); }
    PassPhrase(const PassPhrase&) = delete;
    PassPhrase& operator=(const PassPhrase&) = delete;

    // OpenSSL's pass-phrase callback; without this an encrypted key would make
    // the library prompt on the terminal.
    static int provide(char* buffer, int size, int /*writing*/, void* self)
    {
        const std::string& text = static_cast<PassPhrase*>(self)->m_text;
        if (size <= 0 || text.size() > static_cast<std::size_t>(size))
            return 0;
        text.copy(buffer, text.size());
        return static_cast<int>(text.size());
    }

private:
    std::string m_text;
};

bool readWhole(const QString& location, QByteArray& contents)
{
    QFile file(location);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    contents = file.readAll();
    return true;
}

} // namespace

int signHardwareData(const QByteArray& data, QByteArray& signature)
{
    return signHardwareData(data, signature, Utilities::hardwareDataKeySettings());
}

int signHardwareData(
    const QByteArray& data, QByteArray& signature, const Utilities::HardwareDataKeySettings& keys)
{
    const int failure = pb_utilities::ErrorCodes::HAL_GENERIC_ERROR;
    QByteArray pem;
    if (keys.privateKeyLocation.isEmpty() || !readWhole(keys.privateKeyLocation, pem))
        return failure;

    ERR_clear_error();
    KeyPtr key;
    {
        BioPtr bio(BIO_new_mem_buf(pem.constData(), pem.size()));
        PassPhrase passPhrase(keys.passPhrase);
        if (bio)
            key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, &PassPhrase::provide, &passPhrase));
    }
    OPENSSL_cleanse(pem.data(), static_cast<std::size_t>(pem.size()));
    if (!key) {
        LoggerSingleton::instance().logError(
            kTag, "Unable to read the private key. SSL error message: %s", lastCryptoError().c_str());
        return failure;
    }

    DigestContextPtr context(EVP_MD_CTX_new());
    unsigned char buffer[kSignatureCapacity];
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const bool signedOk = context
        && EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1
        && EVP_DigestSign(context.get(), nullptr, &length, bytes, static_cast<std::size_t>(data.size())) == 1
        && length <= sizeof buffer
        && EVP_DigestSign(context.get(), buffer, &length, bytes, static_cast<std::size_t>(data.size())) == 1;
    if (!signedOk) {
        LoggerSingleton::instance().logError(
            kTag, "Unable to sign the provided data. SLL error message: %s", lastCryptoError().c_str());
        return failure;
    }
    signature = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<int>(length));
    return pb_utilities::ErrorCodes::LIFE_IS_PEACHY;
}

QByteArray sha1Digest(const QByteArray& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    DigestContextPtr context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1
        || EVP_DigestUpdate(context.get(), data.constData(), static_cast<std::size_t>(data.size())) != 1
        || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        ERR_clear_error();
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(length));
}

bool verifyHardwareData(const void* data, int length, const void* signature, unsigned signatureLength)
{
    return verifyHardwareData(data, length, signature, signatureLength, Utilities::hardwareDataKeySettings());
}

bool verifyHardwareData(const void* data, int length, const void* signature, unsigned signatureLength,
    const Utilities::HardwareDataKeySettings& keys)
{
    BaseLogger& logger = LoggerSingleton::instance();
    QByteArray pem;
    if (keys.publicKeyLocation.isEmpty() || !readWhole(keys.publicKeyLocation, pem)) {
        logger.logError(kTag, "The resource containing the public key file is missing.");
        return false;
    }
    if (length < 0 || (length > 0 && !data) || (signatureLength > 0 && !signature)) {
        logger.logError(kTag, "The signature is invalid.");
        return false;
    }

    ERR_clear_error();
    BioPtr bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    KeyPtr key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key) {
        logger.logError(kTag, "Unable to read the public key.");
        logger.logError(kTag, "Key: %s", lastCryptoError().c_str());
        return false;
    }

    DigestContextPtr context(EVP_MD_CTX_new());
    const bool valid = context
        && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(), static_cast<const unsigned char*>(signature), signatureLength,
               static_cast<const unsigned char*>(data), static_cast<std::size_t>(length))
            == 1;
    if (!valid) {
        logger.logError(kTag, "The signature is invalid.");
        logger.logError(kTag, "%s", lastCryptoError().c_str());
        return false;
    }
    return true;
}

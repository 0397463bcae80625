// The low-level Blowfish calls are the only OpenSSL 3 interface that needs no
// legacy provider loaded into the process; asking for the 1.1.1 interface
// level declares them without the deprecation mark.
#define OPENSSL_API_COMPAT 10101

#include "sharebase/BlowFish.h"

#include <openssl/blowfish.h>

#include <algorithm>
#include <vector>

namespace Utilities {

namespace {

constexpr unsigned long kLongestKey = 56;

void toBytes(const SBlock& block, unsigned char* out)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(block.m_uil >> (24 - 8 * i));
        out[4 + i] = static_cast<unsigned char>(block.m_uir >> (24 - 8 * i));
    }
}

SBlock fromBytes(const unsigned char* in)
{
    SBlock block;
    for (int i = 0; i < 4; ++i) {
        block.m_uil = (block.m_uil << 8) | in[i];
        block.m_uir = (block.m_uir << 8) | in[4 + i];
    }
    return block;
}

} // namespace

struct CBlowFish::Schedule {
    BF_KEY key;
};

CBlowFish::CBlowFish(unsigned char* key, unsigned long keyLength, const SBlock& chain)
    : m_oChain0(chain)
    , m_oChain(chain)
    , m_schedule(std::make_unique<Schedule>())
{
    if (keyLength == 0 || key == nullptr)
        throw "Incorrect key length";
    BF_set_key(&m_schedule->key, static_cast<int>(std::min(keyLength, kLongestKey)), key);
}

CBlowFish::~CBlowFish() = default;

void CBlowFish::Encrypt(SBlock& block)
{
    BF_LONG data[2] = {block.m_uil, block.m_uir};
    BF_encrypt(data, &m_schedule->key);
    block = SBlock(static_cast<std::uint32_t>(data[0]), static_cast<std::uint32_t>(data[1]));
}

void CBlowFish::Decrypt(SBlock& block)
{
    BF_LONG data[2] = {block.m_uil, block.m_uir};
    BF_decrypt(data, &m_schedule->key);
    block = SBlock(static_cast<std::uint32_t>(data[0]), static_cast<std::uint32_t>(data[1]));
}

void CBlowFish::Encrypt(unsigned char* buffer, unsigned long length, int mode)
{
    run(buffer, buffer, length, mode, true);
}

void CBlowFish::Decrypt(unsigned char* buffer, unsigned long length, int mode)
{
    run(buffer, buffer, length, mode, false);
}

void CBlowFish::Encrypt(const unsigned char* in, unsigned char* out, unsigned long length, int mode)
{
    run(in, out, length, mode, true);
}

void CBlowFish::Decrypt(const unsigned char* in, unsigned char* out, unsigned long length, int mode)
{
    run(in, out, length, mode, false);
}

void CBlowFish::run(const unsigned char* in, unsigned char* out, unsigned long length, int mode, bool encrypt)
{
    if (length == 0 || length % 8 != 0 || in == nullptr || out == nullptr)
        throw "Incorrect buffer length";
    const int direction = encrypt ? BF_ENCRYPT : BF_DECRYPT;
    unsigned char chain[8];
    toBytes(m_oChain, chain);
    if (mode == CBC) {
        BF_cbc_encrypt(in, out, static_cast<long>(length), &m_schedule->key, chain, direction);
        m_oChain = fromBytes(chain);
    } else if (mode == CFB) {
        int position = 0;
        BF_cfb64_encrypt(in, out, static_cast<long>(length), &m_schedule->key, chain, &position, direction);
        m_oChain = fromBytes(chain);
    } else {
        for (unsigned long offset = 0; offset < length; offset += 8)
            BF_ecb_encrypt(in + offset, out + offset, &m_schedule->key, direction);
    }
}

int CBlowFishUtil::createKeyFromScratch(unsigned char seed, unsigned char* buffer, unsigned int length)
{
    if (buffer == nullptr || length == 0 || seed < 32 || seed > 126)
        return 1;
    buffer[0] = seed;
    for (unsigned int i = 1; i < length; ++i) {
        unsigned int next = (buffer[i - 1] * 37u + i * 11u + 7u) ^ (0xA5u + 3u * i);
        next &= 0xFFu;
        // Fold into the printable range; a byte above 126 stays above it
        // after the subtraction only when it was 127 (which becomes 255).
        if (next > 126)
            next = (next - 128u) & 0xFFu;
        if (next < 32)
            next += 32;
        buffer[i] = static_cast<unsigned char>(next);
    }
    return 0;
}

namespace {

std::vector<unsigned char> runtimeKey(int seed, int keyLength)
{
    std::vector<unsigned char> key(keyLength > 0 ? static_cast<std::size_t>(keyLength) : 0);
    if (key.empty() || seed < 0 || seed > 255
        || CBlowFishUtil::createKeyFromScratch(
               static_cast<unsigned char>(seed), key.data(), static_cast<unsigned int>(key.size()))
            != 0)
        key.clear();
    return key;
}

} // namespace

QString CBlowFishUtil::decrypt(QByteArray& data, int seed, int keyLength)
{
    std::vector<unsigned char> key = runtimeKey(seed, keyLength);
    CBlowFish cipher(key.data(), key.size(), SBlock(0, 0));
    QByteArray plain(data.size(), '\0');
    cipher.Decrypt(reinterpret_cast<const unsigned char*>(data.constData()),
        reinterpret_cast<unsigned char*>(plain.data()), static_cast<unsigned long>(data.size()),
        CBlowFish::ECB);
    return QString::fromLatin1(plain);
}

void CBlowFishUtil::encrypt(const QString& text, int seed, int keyLength, QByteArray& out)
{
    std::vector<unsigned char> key = runtimeKey(seed, keyLength);
    CBlowFish cipher(key.data(), key.size(), SBlock(0, 0));
    const QByteArray plain = text.toLatin1();
    out = QByteArray(plain.size(), '\0');
    cipher.Encrypt(reinterpret_cast<const unsigned char*>(plain.constData()),
        reinterpret_cast<unsigned char*>(out.data()), static_cast<unsigned long>(plain.size()),
        CBlowFish::ECB);
}

} // namespace Utilities

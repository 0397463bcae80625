#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace Utilities {

// One 64-bit cipher block as two halves; a byte group maps to it as two
// big-endian words, left half first.
struct SBlock {
    SBlock(std::uint32_t l = 0, std::uint32_t r = 0)
        : m_uil(l)
        , m_uir(r)
    {
    }
    std::uint32_t m_uil;
    std::uint32_t m_uir;
};

// The Blowfish block cipher (16 rounds, the standard initial tables), over
// OpenSSL's implementation. Buffer modes: 0 and every value but 1 and 2 is
// ECB, 1 is CBC and 2 is CFB, both chaining from the chain block. Misuse
// throws the message text as a C string: "Incorrect key length" for an empty
// key, "Incorrect buffer length" for a length of zero or not a multiple of 8.
class CBlowFish {
public:
    enum { ECB = 0, CBC = 1, CFB = 2 };

    // A key longer than 56 bytes is cut to its first 56.
    CBlowFish(unsigned char* key, unsigned long keyLength, const SBlock& chain = SBlock());
    ~CBlowFish();
    CBlowFish(const CBlowFish&) = delete;
    CBlowFish& operator=(const CBlowFish&) = delete;

    void ResetChain() { m_oChain = m_oChain0; }

    void Encrypt(SBlock& block);
    void Decrypt(SBlock& block);
    void Encrypt(unsigned char* buffer, unsigned long length, int mode = ECB);
    void Decrypt(unsigned char* buffer, unsigned long length, int mode = ECB);
    void Encrypt(const unsigned char* in, unsigned char* out, unsigned long length, int mode = ECB);
    void Decrypt(const unsigned char* in, unsigned char* out, unsigned long length, int mode = ECB);

private:
    void run(const unsigned char* in, unsigned char* out, unsigned long length, int mode, bool encrypt);

    SBlock m_oChain0;
    SBlock m_oChain;
    struct Schedule;
    std::unique_ptr<Schedule> m_schedule;
};

// The run-time key of the credentials files and the cipher over a buffer.
class CBlowFishUtil {
public:
    // Fills `buffer` with the key grown from a printable seed; returns 1 and
    // writes nothing for a null buffer, a zero length or a seed outside 32 to
    // 126, else 0. Every key byte is printable or above 126, never zero.
    static int createKeyFromScratch(unsigned char seed, unsigned char* buffer, unsigned int length);
    // Deciphers a copy of `data` in ECB mode under the key of `seed`; the
    // result as Latin-1 text of the data's length. Throws as CBlowFish does.
    static QString decrypt(QByteArray& data, int seed, int keyLength);
    // The inverse, for making credentials files; the text's length must be a
    // multiple of 8.
    static void encrypt(const QString& text, int seed, int keyLength, QByteArray& out);
};

} // namespace Utilities

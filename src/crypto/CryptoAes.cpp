/*
 * Encrypts and decrypts whole 16-byte blocks with AES-ECB through libcrypto's EVP calls. The four
 * public functions only fix the direction. The span form of aesEcb does the work: it refuses bad
 * sizes before touching the output, takes a cipher by key length, then drives a context of its own
 * through init, padding off, update and final. The array form allocates the output and relies on
 * the returned byte count to tell success from failure. Only the cipher pointers outlive a call.
 */
#include "crypto/Crypto.h"
#include "crypto/CryptoLog.h"
#include "crypto/LibCrypto.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <string.h>

namespace {

constexpr qsizetype kAesBlock = 16;

// unique_ptr skips its deleter for a null pointer, so a failed contextNew needs no case here.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { libCrypto()->contextFree(ctx); }
};

// The cipher fetched from the default provider once: asking for it by its
// legacy name on every call looks it up again each time (a locked table
// search that costs more than decrypting a reply). Fetched ciphers live as
// long as the process.
const EVP_CIPHER* fetchedCipher(const LibCrypto& lib, const char* name, const EVP_CIPHER* legacy)
{
    const EVP_CIPHER* fetched = lib.cipherFetch(nullptr, name, nullptr);
    return fetched ? fetched : legacy;
}

const EVP_CIPHER* ecbCipher(const LibCrypto& lib, qsizetype keyLength)
{
    switch (keyLength) {
    case 16: {
        // A function-local static is initialised once even when several threads arrive together;
        // later calls just read the pointer.
        static const EVP_CIPHER* const cipher = fetchedCipher(lib, "AES-128-ECB", lib.aes128Ecb());
        return cipher;
    }
    case 24: {
        static const EVP_CIPHER* const cipher = fetchedCipher(lib, "AES-192-ECB", lib.aes192Ecb());
        return cipher;
    }
    case 32: {
        static const EVP_CIPHER* const cipher = fetchedCipher(lib, "AES-256-ECB", lib.aes256Ecb());
        return cipher;
    }
    default: return nullptr;
    }
}

// Keep these lengths in step with ecbCipher: one accepted only here would get a null cipher and
// end in the failure path, which wipes the output.
bool isAesKeyLength(qsizetype keyLength)
{
    return keyLength == 16 || keyLength == 24 || keyLength == 32;
}

qsizetype aesEcb(bool encrypt, QByteArrayView input, QByteArrayView key, std::span<char> output)
{
    const char* what = encrypt ? "enc_aes" : "dec_aes";
    if (input.isEmpty())
        return 0;
    if (input.size() % kAesBlock != 0) {
        qCWarning(lcCrypto, "%s: length %lld is not a whole number of blocks", what,
                  static_cast<long long>(input.size()));
        return 0;
    }
    if (!isAesKeyLength(key.size())) {
        qCWarning(lcCrypto, "%s: unsupported key length %lld", what, static_cast<long long>(key.size()));
        return 0;
    }
    if (output.size() < static_cast<std::size_t>(input.size())) {
        qCWarning(lcCrypto, "%s: output of %llu bytes is short of %lld", what,
                  static_cast<unsigned long long>(output.size()), static_cast<long long>(input.size()));
        return 0;
    }
    const LibCrypto* lib = libCrypto();
    if (!lib) {
        qCWarning(lcCrypto, "%s: no libcrypto", what);
        return 0;
    }
    const EVP_CIPHER* cipher = ecbCipher(*lib, key.size());

    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(lib->contextNew());
    // Each step runs only if those before it succeeded, so a null cipher or context never reaches
    // cipherInit. Padding is on by default in EVP: left on, 16 bytes would encrypt to 32 and
    // overrun an output of equal size.
    bool ok = cipher && ctx
        && lib->cipherInit(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                           encrypt ? 1 : 0) == 1
        && lib->setPadding(ctx.get(), 0) == 1;

    // EVP takes int lengths; feed larger inputs in block-aligned pieces.
    constexpr qsizetype kMaxPiece = (INT_MAX / kAesBlock) * kAesBlock;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const auto* in = reinterpret_cast<const unsigned char*>(input.data());
    qsizetype done = 0;
    while (ok && done < input.size()) {
        // At most 2147483632 bytes, which fits an int. As a whole number of blocks, a piece comes
        // out complete, hence the test of written against piece.
        const int piece = static_cast<int>(std::min(input.size() - done, kMaxPiece));
        int written = 0;
        ok = lib->cipherUpdate(ctx.get(), out + done, &written, in + done, piece) == 1 && written == piece;
        done += piece;
    }
    int tail = 0;
    ok = ok && lib->cipherFinal(ctx.get(), out + done, &tail) == 1 && tail == 0;
    // When input and output share storage, this erases the input too.
    if (!ok) {
        // Not expected with ECB and no padding; leave no half-done text behind.
        ::explicit_bzero(output.data(), static_cast<std::size_t>(input.size()));
        qCWarning(lcCrypto, "%s: libcrypto failed", what);
        return 0;
    }
    return input.size();
}

QByteArray aesEcb(bool encrypt, QByteArrayView input, QByteArrayView key)
{
    QByteArray out(input.size(), Qt::Uninitialized);
    // Empty input needs its own test, because there the returned 0 equals input.size().
    if (aesEcb(encrypt, input, key, std::span<char>(out.data(), static_cast<std::size_t>(out.size())))
        != input.size() || input.isEmpty())
        return {};
    return out;
}

} // namespace

qsizetype enc_aes(QByteArrayView input, QByteArrayView key, std::span<char> output)
{
    return aesEcb(true, input, key, output);
}

qsizetype dec_aes(QByteArrayView input, QByteArrayView key, std::span<char> output)
{
    return aesEcb(false, input, key, output);
}

QByteArray enc_aes(QByteArrayView input, QByteArrayView key)
{
    return aesEcb(true, input, key);
}

QByteArray dec_aes(QByteArrayView input, QByteArrayView key)
{
    return aesEcb(false, input, key);
}

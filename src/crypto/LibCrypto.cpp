/*
 * Loads libcrypto at run time and collects its cipher functions in one table. The first
 * libCrypto() call runs open(), which fills the table through resolve(); later calls return the
 * same table, or null if that first attempt failed.
 */
#include "crypto/LibCrypto.h"
#include "crypto/CryptoLog.h"

#include <QtCore/QLibrary>

#include <openssl/opensslv.h>

#include <optional>

namespace {

// F is deduced from the table field, so the cast yields that function's own pointer type.
template <typename F>
bool resolve(QLibrary& library, const char* name, F& into)
{
    into = reinterpret_cast<F>(library.resolve(name));
    if (!into)
        qCWarning(lcCrypto, "libcrypto has no %s", name);
    return into != nullptr;
}

std::optional<LibCrypto> open()
{
    // The major version the headers are of: libcrypto.so.3 for OpenSSL 3.
    static QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
    if (!library.load()) {
        qCWarning(lcCrypto, "cannot open libcrypto: %s", qPrintable(library.errorString()));
        return std::nullopt;
    }
    LibCrypto f{};
    // The && chain stops at the first missing name, so one warning is logged and a partly filled
    // table is never returned.
    const bool ok = resolve(library, "EVP_CIPHER_fetch", f.cipherFetch)
        && resolve(library, "EVP_aes_128_ecb", f.aes128Ecb) && resolve(library, "EVP_aes_192_ecb", f.aes192Ecb)
        && resolve(library, "EVP_aes_256_ecb", f.aes256Ecb)
        && resolve(library, "EVP_CIPHER_CTX_new", f.contextNew)
        && resolve(library, "EVP_CIPHER_CTX_free", f.contextFree)
        && resolve(library, "EVP_CipherInit_ex", f.cipherInit)
        && resolve(library, "EVP_CIPHER_CTX_set_padding", f.setPadding)
        && resolve(library, "EVP_CipherUpdate", f.cipherUpdate)
        && resolve(library, "EVP_CipherFinal_ex", f.cipherFinal);
    if (!ok)
        return std::nullopt;
    return f;
}

} // namespace

const LibCrypto* libCrypto()
{
    // A failed open is kept too: there is no second attempt in this process.
    static const std::optional<LibCrypto> functions = open();
    return functions ? &*functions : nullptr;
}

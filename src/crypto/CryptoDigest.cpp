#include "crypto/Crypto.h"
#include "crypto/CryptoLog.h"

#include <openssl/evp.h>
#include <zlib.h>

namespace {

// MD5 fetched once (see ecbCipher in CryptoAes.cpp).
const EVP_MD* md5Digest()
{
    static const EVP_MD* const md = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    return md;
}

} // namespace

QByteArray md5(QByteArrayView input)
{
    QByteArray digest(16, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(input.data(), static_cast<std::size_t>(input.size()),
                   reinterpret_cast<unsigned char*>(digest.data()), &size, md5Digest(), nullptr) != 1
        || size != 16) {
        qCWarning(lcCrypto, "md5: libcrypto offers no MD5");
        return {};
    }
    return digest;
}

quint32 crc32_crypto(QByteArrayView input)
{
    if (input.isEmpty())
        return 0;
    return static_cast<quint32>(
        crc32_z(0, reinterpret_cast<const Bytef*>(input.data()), static_cast<z_size_t>(input.size())));
}

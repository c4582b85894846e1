#include "crypto/Crypto.h"

#include <QtCore/QCryptographicHash>

#include <zlib.h>

// Qt's own MD5: libcrypto stays unopened until a cipher is needed.
QByteArray md5(QByteArrayView input)
{
    return QCryptographicHash::hash(input, QCryptographicHash::Md5);
}

quint32 crc32_crypto(QByteArrayView input)
{
    if (input.isEmpty())
        return 0;
    return static_cast<quint32>(
        crc32_z(0, reinterpret_cast<const Bytef*>(input.data()), static_cast<z_size_t>(input.size())));
}

bool equalBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is looked at; the differences are gathered, not tested
    // one by one.
    unsigned char difference = 0;
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(x[i] ^ y[i]);
    // Kept out of the compiler's reach, so the loop is not cut short.
    asm volatile("" : "+r"(difference));
    return difference == 0;
}

/*
 * Unpacks a 32-bit amount into a 64-bit one: 0x40000005 has exponent 1 and mantissa 5, giving 80.
 */
#include "util/Util.h"

qint64 Util::convertVal(int value)
{
    const auto v = static_cast<quint32>(value);
    static constexpr int kExponent[4] = {0, 1, 2, 1};
    const int e = kExponent[v >> 30];
    qint64 m = v & 0x3FFFFFFFu;
    // Bit 29 is the mantissa's sign: 0x3FFFFFFF becomes -1.
    if (m & 0x20000000)
        m -= qint64(1) << 30;
    return m * (qint64(1) << (4 * e));
}

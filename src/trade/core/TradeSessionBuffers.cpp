/*
 * Defines the session buffers and the wiping that clears secrets out of byte arrays and texts. The
 * receive-buffer functions share one pattern: the bytes to keep are copied into a new block, the
 * old block is wiped, and the new one is moved into its place. Apart from secureWipeShared(), the
 * overwriting ends in secureWipe(void*, qsizetype).
 */
#include "trade/core/TradeSessionBuffers.h"

#include "platform/SecureMemory.h"

#include <cstring>

#include <algorithm>

trade::FixedBuffer<trade::kSessionHeadSize> g_head;
trade::FixedBuffer<100> TRADEPASS;
trade::FixedBuffer<40> TRADELOGIN;
trade::FixedBuffer<80> TRADE_ACCOUNT;
trade::FixedBuffer<20> DANBAOPIN_ACCOUNT;
trade::FixedBuffer<20> DANBAOPIN_PASS;

namespace trade {

void secureWipe(void* data, qsizetype size)
{
    // glibc's explicit_bzero: a memset the compiler may not drop, at
    // memset's speed (replies are wiped as soon as they are read).
    if (data && size > 0)
        explicit_bzero(data, size_t(size));
}

void secureWipe(QByteArray& bytes)
{
    // data() on a shared array would detach it first, so the zeros would land in a fresh copy.
    if (!bytes.isEmpty() && bytes.isDetached())
        secureWipe(bytes.data(), bytes.size());
    bytes.clear();
}

void secureWipeShared(QByteArray& bytes)
{
    SecureMemory::wipeShared(bytes);
}

void secureWipe(QString& text)
{
    if (!text.isEmpty() && text.isDetached())
        secureWipe(text.data(), text.size() * qsizetype(sizeof(QChar)));
    text.clear();
}

namespace {
constexpr qsizetype kFirstReceiveCapacity = 16 * 1024;
} // namespace

void appendWiping(QByteArray& buffer, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    // Growing here keeps the append below from reallocating by itself. With capacity 16384 and
    // 16000 bytes held, 1000 more do not fit in the 384 left, so 32768 are reserved.
    if (!buffer.isDetached() || buffer.capacity() - buffer.size() < bytes.size()) {
        QByteArray grown;
        grown.reserve(std::max({buffer.size() + bytes.size(), 2 * buffer.capacity(), kFirstReceiveCapacity}));
        grown.append(buffer.constData(), buffer.size());
        secureWipe(buffer);
        buffer = std::move(grown);
    }
    buffer.append(bytes.data(), bytes.size());
}

void dropFrontWiping(QByteArray& buffer, qsizetype n)
{
    if (n <= 0)
        return;
    if (n >= buffer.size()) {
        secureWipe(buffer);
        return;
    }
    QByteArray rest;
    rest.reserve(std::max(buffer.capacity(), kFirstReceiveCapacity));
    rest.append(buffer.constData() + n, buffer.size() - n);
    secureWipe(buffer);
    buffer = std::move(rest);
}

void truncateWiping(QByteArray& buffer, qsizetype n)
{
    if (n >= buffer.size())
        return;
    if (n <= 0) {
        secureWipe(buffer);
        return;
    }
    // While a copy shares the storage, only this array's length is cut.
    if (buffer.isDetached())
        secureWipe(buffer.data() + n, buffer.size() - n);
    buffer.truncate(n);
}

} // namespace trade

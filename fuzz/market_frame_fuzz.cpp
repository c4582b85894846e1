// libFuzzer target: arbitrary received bytes through the market framing and,
// for compressed minute and K-line answers, through the expanders into the
// 10,240-byte buffer the engine uses. Besides the sanitizers it checks the
// expanders' contract: a failure leaves no header and no rows, a success a
// header that agrees with the rows written. Built and run by scripts/fuzz.sh.
#include "market/net/MarketPacket.h"
#include "market/net/qnvbitstream.h"

#include "FuzzSupport.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr qsizetype kBufferSize = 10240;

int u16At(const uchar* p)
{
    return p[0] | p[1] << 8;
}

using fuzzsupport::check;

bool zeroFrom(const uchar* buffer, qsizetype from)
{
    for (qsizetype i = from; i < kBufferSize; ++i) {
        if (buffer[i] != 0)
            return false;
    }
    return true;
}

void expand(const market::PacketView& packet)
{
    using namespace market::qnvbitstream;
    // A fresh heap block of exactly the callers' size, so that any write past
    // its end is an AddressSanitizer report.
    const auto buffer = std::make_unique<uchar[]>(kBufferSize);
    std::memset(buffer.get(), 0, kBufferSize);
    qsizetype size = kBufferSize;
    const bool minute = packet.header.type == kTypeMinValue;
    int rows = 0;
    int rowSize = 0;
    qsizetype head = 0;
    qsizetype countOffset = 0;
    if (minute) {
        int pointsPerDay = 0;
        TradingPeriods periods;
        rows = NewExpandMinData(packet.packet, buffer.get(), size, pointsPerDay, periods);
        rowSize = buffer[7] == 1 ? 20 : 16;
        head = 7;
        countOffset = 12;
        check(periods.count >= 0 && periods.count <= TradingPeriods::kMaxPeriods);
        check(pointsPerDay >= 0 && pointsPerDay <= kTimedPeriods * 24 * 60 + 1);
    } else {
        rows = NewExpandKLineData(packet.packet, buffer.get(), size);
        rowSize = buffer[7] == 1 ? 32 : 28;
        head = 3;
        countOffset = 8;
    }
    const int length = u16At(buffer.get() + 5);
    if (size != kBufferSize) {
        // Too small: nothing written, the size needed reported.
        check(rows == 0 && size > kBufferSize && zeroFrom(buffer.get(), 0));
        return;
    }
    if (length == 0) {
        // Failure: no header, no count, no rows.
        check(rows == 0 && zeroFrom(buffer.get(), 0));
        return;
    }
    check(u16At(buffer.get() + 1) == packet.header.type);
    check(u16At(buffer.get() + 3) == 0);
    check(u16At(buffer.get() + countOffset) == rows);
    check(length == head + qsizetype(rows) * rowSize);
    check(zeroFrom(buffer.get(), 7 + length));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The expanders warn once per dropped answer; keep the fuzzer's output readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const market::FrameCount frame = market::countWholePackets(input);
    check(frame.bytes >= 0 && frame.bytes <= input.size());
    const market::SplitResult split = market::splitPackets(input.first(frame.bytes));
    // Bytes the framer counted as whole packets split into whole packets.
    check(split.ok);
    for (const market::PacketView& packet : split.packets) {
        const quint16 type = packet.header.type;
        if (packet.header.compressed()
            && (type == market::qnvbitstream::kTypeMinValue || type == market::qnvbitstream::kTypeKLine))
            expand(packet);
    }
    return 0;
}

// libFuzzer target: arbitrary answer bodies for every packet type the market
// engine knows, through the dispatcher and into each parser and merge.
//
// Input: byte 0 picks the packet type, byte 1 the tag kind, byte 2 the
// header attributes (bit 1: compressed body; bit 0: answer with a stale
// sequence), the rest is the body. The engine keeps its state between
// inputs, so merges and continuation pages meet earlier answers.
//
// Built by scripts/fuzz.sh (target "answers"); CI replays its seeds.

#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "util/WireCodec.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr quint16 kTypes[] = {
    1000, 1003, 1004, 1902, 1903, 1904, 2204, 2206, 2207, 2300, 2301, 2310, 2311, 2312, 2313, 2314,
    2315, 2600, 2602, 2902, 2903, 2904, 2907, 2908, 2910, 2911, 2912, 2913, 2915, 2917, 2918, 2919,
    2920, 2922, 2923, 2924, 2927, 2928, 2929, 2930, 2931, 2932, 2933, 2936, 2937, 2938, 2939, 2940,
    2941, 2942, 2943, 2944, 2945, 2947, 2948, 2949, 2950, 2951, 2952, 2953, 2954, 2955, 2957, 2958,
    2960, 2962, 2963, 2964, 2965, 2987, 3000, 3001, 3006, 2500,
};
constexpr size_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

DataEngine* engine()
{
    fuzzsupport::application<QCoreApplication>("market_answer_fuzz");
    return DataEngine::Instance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    DataEngine* e = engine();
    const quint16 type = kTypes[data[0] % kTypeCount];
    const int kind = data[1] & 7;
    const bool stale = data[2] & 1;
    const quint16 attributes = data[2] & market::kAttrCompressed;
    const int sequence = market::PacketTag::sequenceOf(quint8(NetDataComm::Instance()->packetTag().current()));
    const quint8 tag = quint8((kind << 5) | ((sequence + (stale ? 1 : 0)) & 31));
    const QByteArrayView body(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));

    // A 9-byte header when the body does not fit the 16-bit length.
    QByteArray packet;
    packet.append(char(tag));
    packet.append(char(type & 0xFF)).append(char(type >> 8));
    const bool longHeader = body.size() > 0xFFFF;
    const quint16 attr = quint16(attributes | (longHeader ? market::kAttrLongLength : 0));
    packet.append(char(attr & 0xFF)).append(char(attr >> 8));
    const auto length = quint32(body.size());
    packet.append(char(length & 0xFF)).append(char((length >> 8) & 0xFF));
    if (longHeader)
        packet.append(char((length >> 16) & 0xFF)).append(char((length >> 24) & 0xFF));
    packet.append(body.data(), body.size());
    e->procResponse(packet);

    // Parsers may send follow-up requests; with no server they only queue.
    static int runs = 0;
    if (++runs % 64 == 0) {
        NetDataComm::Instance()->clearRequestQueue();
        QCoreApplication::processEvents();
    }
    return 0;
}

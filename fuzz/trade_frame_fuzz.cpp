// libFuzzer target: received trading bytes through the frame reader, the
// envelope and the reply decoders (tables, generic rows, tag=value split).
//
// The first input byte picks how the rest is used, so that the checksum and
// the digest do not keep the fuzzer out of the code behind them:
//   0: a receive buffer: whole frames are cut off the front and opened;
//      encrypted payloads are opened with the fixed key, texts decoded
//   1: one frame whose checksum is made right (header fields and payload
//      as given): exercises the length rules and inflation
//   2: one envelope before encryption (bytes from offset 16 on, padded to a
//      block): the digest is made right and it is encrypted with the fixed
//      key, then opened: exercises the envelope's length rules
//   3: a reply text straight into the table decoder and the row parser
// Besides the sanitizers it checks the readers' contracts (sizes agree with
// the length fields; rows have as many tags as values). Built and run by
// scripts/fuzz.sh.

#include "crypto/Crypto.h"
#include "trade/core/DataTable.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeText.h"
#include "util/WireCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <cstdint>
#include <cstring>

namespace {

const QByteArray& fuzzKey()
{
    static const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    return key;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void decodeText(QByteArrayView text)
{
    const QList<DataList> lists = DataDecoder::decoderListsFromData(text);
    for (const DataList& list : lists) {
        for (const DataItem& item : list.Items)
            check(item.itemKey.toInt() != 0);
    }
    QByteArray preprocessed = text.toByteArray();
    trade::PreProcessResponse(preprocessed);
    check(preprocessed.size() == text.size());
    int total = -1;
    const QList<ListNormal> rows = parseData(preprocessed, &total);
    for (const ListNormal& row : rows)
        check(row.WTHead.size() == row.WTField.size());
    (void)trade::functionNumberOf(text);
}

void openPayload(const trade::OpenedFrame& frame)
{
    if (frame.status != trade::FrameStatus::Ok)
        return;
    const trade::FrameHeader& h = frame.header;
    if (h.compressed != 0 && h.payloadLength > 0 && h.rawLength > 0)
        check(frame.payload.size() == qsizetype(h.rawLength));
    else if (h.compressed == 0)
        check(frame.payload.size() == qsizetype(h.payloadLength));
    if (h.packtype == trade::kPackEncrypted) {
        const trade::OpenedEnvelope envelope = trade::openEnvelope(frame.payload, fuzzKey());
        if (envelope.status == trade::EnvelopeStatus::Ok)
            decodeText(envelope.text);
    } else {
        decodeText(frame.payload);
    }
}

void receiveBuffer(QByteArrayView input)
{
    const trade::FrameScan scan = trade::scanFrames(input);
    check(scan.bytes >= 0 && scan.bytes <= input.size());
    qsizetype pos = 0;
    for (int i = 0; i < scan.frames; ++i) {
        const std::optional<trade::FrameHeader> h = trade::readFrameHeader(input.sliced(pos));
        check(h.has_value() && h->frameSize() <= scan.bytes - pos);
        openPayload(trade::openFrame(input.sliced(pos, h->frameSize())));
        pos += h->frameSize();
    }
    check(pos == scan.bytes);
}

void oneFrame(QByteArrayView input)
{
    if (input.size() < trade::kFrameHeaderSize)
        return;
    // The header's own payload length is replaced by the real one: the
    // framer guarantees that much.
    QByteArray frame = input.toByteArray();
    auto* p = reinterpret_cast<uchar*>(frame.data());
    wire::putU32(p + trade::kFramePayloadLengthOffset, quint32(frame.size() - trade::kFrameHeaderSize));
    wire::putU32(p + trade::kFrameChecksumOffset,
                 crc32_crypto(QByteArrayView(frame).sliced(trade::kFrameChecksumStart)));
    const trade::OpenedFrame opened = trade::openFrame(frame);
    check(opened.status != trade::FrameStatus::BadChecksum && opened.status != trade::FrameStatus::Truncated);
    openPayload(opened);
}

void oneEnvelope(QByteArrayView input)
{
    QByteArray plain(trade::kEnvelopeDigestSize, '\0');
    plain.append(input.data(), input.size());
    const qsizetype padded = std::max<qsizetype>(32, (plain.size() + 15) / 16 * 16);
    plain.resize(padded, '\0');
    const QByteArray digest = md5(QByteArrayView(plain).sliced(trade::kEnvelopeSequenceOffset));
    std::memcpy(plain.data(), digest.constData(), size_t(digest.size()));
    const QByteArray sealed = enc_aes(plain, fuzzKey());
    const trade::OpenedEnvelope envelope = trade::openEnvelope(sealed, fuzzKey());
    check(envelope.status != trade::EnvelopeStatus::DigestMismatch
          && envelope.status != trade::EnvelopeStatus::NotBlockAligned);
    if (envelope.status == trade::EnvelopeStatus::Ok) {
        const quint32 plainLength = wire::u32At(reinterpret_cast<const uchar*>(plain.constData())
                                                + trade::kEnvelopePlainLengthOffset);
        check(envelope.text.size() == qsizetype(plainLength));
        decodeText(envelope.text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The readers warn once per dropped reply; keep the fuzzer's output readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0:
        receiveBuffer(input);
        break;
    case 1:
        oneFrame(input);
        break;
    case 2:
        oneEnvelope(input);
        break;
    case 3:
        decodeText(input);
        break;
    }
    return 0;
}

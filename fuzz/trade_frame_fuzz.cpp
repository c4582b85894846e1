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
//   3: a reply text straight into the table decoder and the row parser,
//      then through the engine's dispatcher (with the function catalogue's
//      parsers installed) as it stands
//   4: a reply body for one of the catalogue's parsers: byte 0 and 1 pick
//      the reply number, byte 2 the request types its parser may read and
//      whether its list has a column configuration, the rest is the body
// Frames of mode 0 that open also go through the dispatcher. The engine
// and the catalogue keep their state between inputs. Besides the
// sanitizers it checks the readers' contracts (sizes agree with the length
// fields; rows have as many tags as values). Built and run by
// scripts/fuzz.sh.

#include "crypto/Crypto.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/DataTable.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeText.h"
#include "util/WireCodec.h"

#include "FuzzSupport.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstring>

namespace {

const QByteArray& fuzzKey()
{
    static const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    return key;
}

using fuzzsupport::check;

TradeCatalogue* catalogue()
{
    static int argc = 1;
    static char name[] = "trade_frame_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static QTemporaryDir* documents = [] {
        auto* dir = new QTemporaryDir;
        qputenv("QNV_DOCUMENTS_DIR", dir->path().toUtf8());
        return dir;
    }();
    Q_UNUSED(app);
    Q_UNUSED(documents);
    TradeCatalogue* c = TradeCatalogue::Instance();
    c->engine().isSocket = false;  // nothing is sent anywhere
    return c;
}

// The lists of the catalogue keep their row contract.
template <class Row>
void checkRows(const QList<Row>& rows)
{
    for (const Row& row : rows)
        check(row.WTHead.size() == row.WTField.size());
}

void dispatch(QByteArrayView text)
{
    TradeCatalogue* c = catalogue();
    c->engine().ExplanFixString(text.toByteArray());
    checkRows(c->NSMU12138);
    checkRows(c->CGMX12580);
    checkRows(c->CGMX12580Reconfig);
    checkRows(c->JYCD11132);
    checkRows(c->LIST12376);
    checkRows(c->responseData12693);
    check(c->Array1089.size() == c->Array1115.size());
    check(c->Array1186.size() == c->CXBA11130.size() && c->Array1340.size() == c->CXBA11130.size());
}

// Mode 4: one catalogue parser, with the request types it may read.
void catalogueReply(QByteArrayView input)
{
    if (input.size() < 3)
        return;
    static const QList<int> replies = TradeCatalogue::parsedReplies();
    TradeCatalogue* c = catalogue();
    const int number = replies.at((uchar(input[0]) << 8 | uchar(input[1])) % replies.size());
    const int types = uchar(input[2]);
    const int selector = types & 3;  // 0..3: whole, one, other
    c->type12152 = c->type12154 = c->type12252 = c->type12254 = c->type12518 = selector;
    c->type12604 = selector;
    c->SFundCodeType = (types & 4) ? 7 : 3;
    c->TYPE11924 = selector == 0 ? 3 : selector;
    const TradeColumnConfig::ColumnPair pair = c->engine().columnPair(number);
    if (pair) {
        *pair.headers = (types & 8) ? QStringList{QStringLiteral("column")} : QStringList();
        *pair.fields = (types & 8) ? QStringList{QStringLiteral("1036")} : QStringList();
    }
    QByteArray text = "8=QNV1.0\x01" "21004=" + QByteArray::number(number) + '\x01';
    text += input.sliced(3);
    dispatch(text);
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
        if (envelope.status == trade::EnvelopeStatus::Ok) {
            decodeText(envelope.text);
            dispatch(envelope.text);
        }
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
    switch (data[0] % 5) {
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
        dispatch(input);
        break;
    case 4:
        catalogueReply(input);
        break;
    }
    return 0;
}

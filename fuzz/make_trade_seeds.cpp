// Writes the seed corpus of trade_frame_fuzz: each seed is a mode byte (see
// trade_frame_fuzz.cpp) followed by valid input of that mode: plain,
// encrypted and compressed reply frames alone and back to back, one frame,
// one envelope with a compressed text, a record reply text, and for every
// reply of the function catalogue a paged, a record and a quote body.
// usage: make_trade_seeds <directory>

#include "crypto/Crypto.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "util/WireCodec.h"

#include <QtCore/QByteArray>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// The mode goes out as the first byte because the fuzz target takes it off the front and picks the
// decoder by its value modulo 5. An existing file of the same name is overwritten.
bool writeSeed(const std::string& dir, const char* name, char mode, const QByteArray& bytes)
{
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fputc(mode, f) != EOF;
    // A failed mode byte skips the body, but the file is still closed below, and an error on
    // closing fails the seed too.
    ok = ok && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && ok;
}

QByteArray recordReply()
{
    // The literals are split after each \x01 because a hex escape takes in every hex digit that
    // follows, so "\x0121004" would be read as one character.
    QByteArray text("8=QNV1.0\x01" "21004=11105\x01" "1289=57\x01" "21000=2\x01");
    // Two records, matching the count given by 21000=2. Each opens with 21002 and closes with
    // 21003, and the loop number completes the code: 600001, then 600002.
    for (int i = 1; i <= 2; ++i) {
        text += "21002=" + QByteArray::number(i) + "\x01";
        text += "1036=60000" + QByteArray::number(i) + "\x01" "1037=\xe6\xb5\xa6\xe5\x8f\x91\x01";
        text += "21003=\x01";
    }
    text += "21001=\x01";
    return text;
}

// Fields joined by 0x01, each closed by one.
QByteArray fields(std::initializer_list<const char*> list)
{
    QByteArray text;
    for (const char* f : list)
        text += QByteArray(f) + '\x01';
    return text;
}

// Mode 4 seeds: the reply at index i of the catalogue's parsers with body.
bool writeCatalogueSeeds(const std::string& dir)
{
    // The two records carry different fields, so the parsers also meet rows where a tag is
    // missing. The 1867 value holds five parts split by 0x02, and its literals are broken up
    // because b to e would otherwise join the hex escape.
    const QByteArray paged = fields({"1289=3", "21000=2", "21002=0", "1036=600000", "1037=\xe6\xb5\xa6\xe5\x8f\x91",
                                     "1021=3", "1026=0", "1042=100001", "2285=K1", "2290=ABC", "1089=F", "1115=01",
                                     "1867=a\x02" "b\x02" "c\x02" "d\x02" "e", "21003=0", "21002=1", "1036=000001",
                                     "1061=200", "1019=A1", "21003=1", "21001=2"});
    const QByteArray records = fields({"21000=2", "21002=0", "1016=900100", "1030=pw", "1186=01", "1303=1",
                                       "1360=q", "1361=A", "1381=1", "1208=ok", "1078=1.00", "21003=0", "21002=1",
                                       "1042=100002", "1462=500", "21003=1", "21001=2"});
    // One record, with 3801 placed after the closing 21001, outside any record.
    const QByteArray quote = fields({"21000=1", "21002=0", "1181=10.30", "1156=10.29", "2294=0.1", "1037=name",
                                     "21003=0", "21001=1", "3801=2"});
    const QList<int> replies = TradeCatalogue::parsedReplies();
    bool ok = true;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        QByteArray head;
        // High byte first, as the target reads it: index 300 becomes 0x01 0x2C. The bytes hold a
        // position in parsedReplies(), not a reply number, so seeds must be written again when
        // that list changes order.
        head.append(char(i >> 8)).append(char(i & 0xFF));
        const std::string name = std::to_string(replies.at(i));
        // The byte after the index sets the request types: its low two bits are the selector, bit
        // 2 the fund code type and bit 3 a configured column. So 1 is selector 1 alone, 0x0e is
        // selector 2 with both bits set, and 2 is selector 2 alone.
        ok = writeSeed(dir, (name + "_paged").c_str(), 4, head + char(1) + paged) && ok;
        ok = writeSeed(dir, (name + "_records").c_str(), 4, head + char(0x0e) + records) && ok;
        ok = writeSeed(dir, (name + "_quote").c_str(), 4, head + char(2) + quote) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Must equal the fixed key in trade_frame_fuzz.cpp, or the encrypted seeds would not open
    // there and the code behind decryption would go unreached.
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray text = recordReply();
    const QByteArray failure("8=QNV1.0\x01" "21004=11104\x01" "21008=-1\x01" "21009=\xe5\xaf\x86\xe7\xa0\x81\x01");

    const QByteArray plainFrame = trade::buildFrame(trade::kPackPlain, text);
    const QByteArray sealed = trade::sealEnvelope(text, 7, key);
    const QByteArray encryptedFrame = trade::buildFrame(trade::kPackEncrypted, sealed);
    const QByteArray packed = trade::deflateBytes(text);
    // Here the text is compressed inside the envelope, so the envelope carries the length before
    // compression. In compressedFrame below, the finished envelope is compressed as a whole and
    // the frame header records that instead.
    const QByteArray sealedPacked = trade::sealEnvelope(packed, quint32(text.size()), true, 8, key);
    trade::FrameHeader compressedHeader;
    compressedHeader.compressed = 1;
    compressedHeader.packtype = trade::kPackEncrypted;
    // The size of the envelope before deflating, not of the text: the target checks that the
    // inflated payload has exactly this length.
    compressedHeader.rawLength = quint32(sealed.size());
    const QByteArray compressedFrame = trade::buildFrame(compressedHeader, trade::deflateBytes(sealed));
    QByteArray keyReply(37, '\0');
    keyReply[0] = 1;
    const QByteArray keyFrame = trade::buildFrame(trade::kPackKeyExchange, keyReply);

    // The envelope of mode 2: the plain envelope from offset 16 on.
    QByteArray envelopeTail(13, '\0');
    auto* p = reinterpret_cast<uchar*>(envelopeTail.data());
    wire::putU32(p, 9);
    p[4] = 1;
    wire::putU32(p + 5, quint32(text.size()));
    wire::putU32(p + 9, quint32(packed.size()));
    // Appending may move the array's storage, so p must not be used after this line.
    envelopeTail += packed;

    bool ok = writeSeed(dir, "plain_frame", 0, plainFrame);
    // The write stands before "&& ok" so that it runs even when an earlier seed failed; the other
    // way round, the first failure would skip all the later ones.
    ok = writeSeed(dir, "encrypted_frame", 0, encryptedFrame) && ok;
    ok = writeSeed(dir, "compressed_frame", 0, compressedFrame) && ok;
    ok = writeSeed(dir, "frames_back_to_back", 0, encryptedFrame + plainFrame + keyFrame) && ok;
    ok = writeSeed(dir, "failure_frame", 0, trade::buildFrame(trade::kPackPlain, failure)) && ok;
    ok = writeSeed(dir, "one_compressed_frame", 1, compressedFrame) && ok;
    ok = writeSeed(dir, "one_key_frame", 1, keyFrame) && ok;
    ok = writeSeed(dir, "envelope_compressed_text", 2, envelopeTail) && ok;
    ok = writeSeed(dir, "envelope_packed_in_frame", 0, trade::buildFrame(trade::kPackEncrypted, sealedPacked)) && ok;
    ok = writeSeed(dir, "record_text", 3, text) && ok;
    ok = writeSeed(dir, "failure_text", 3, failure) && ok;
    ok = writeCatalogueSeeds(dir) && ok;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the seeds to %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}

// Writes the seed corpus of trade_frame_fuzz: each seed is a mode byte (see
// trade_frame_fuzz.cpp) followed by valid input of that mode: plain,
// encrypted and compressed reply frames alone and back to back, one frame,
// one envelope with a compressed text, and a record reply text.
// usage: make_trade_seeds <directory>

#include "crypto/Crypto.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "util/WireCodec.h"

#include <QtCore/QByteArray>

#include <cstdio>
#include <string>

namespace {

bool writeSeed(const std::string& dir, const char* name, char mode, const QByteArray& bytes)
{
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fputc(mode, f) != EOF;
    ok = ok && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && ok;
}

QByteArray recordReply()
{
    QByteArray text("8=QNV1.0\x01" "21004=11105\x01" "1289=57\x01" "21000=2\x01");
    for (int i = 1; i <= 2; ++i) {
        text += "21002=" + QByteArray::number(i) + "\x01";
        text += "1036=60000" + QByteArray::number(i) + "\x01" "1037=\xe6\xb5\xa6\xe5\x8f\x91\x01";
        text += "21003=\x01";
    }
    text += "21001=\x01";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray text = recordReply();
    const QByteArray failure("8=QNV1.0\x01" "21004=11104\x01" "21008=-1\x01" "21009=\xe5\xaf\x86\xe7\xa0\x81\x01");

    const QByteArray plainFrame = trade::buildFrame(trade::kPackPlain, text);
    const QByteArray sealed = trade::sealEnvelope(text, 7, key);
    const QByteArray encryptedFrame = trade::buildFrame(trade::kPackEncrypted, sealed);
    const QByteArray packed = trade::deflateBytes(text);
    const QByteArray sealedPacked = trade::sealEnvelope(packed, quint32(text.size()), true, 8, key);
    trade::FrameHeader compressedHeader;
    compressedHeader.compressed = 1;
    compressedHeader.packtype = trade::kPackEncrypted;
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
    envelopeTail += packed;

    bool ok = writeSeed(dir, "plain_frame", 0, plainFrame);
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
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the seeds to %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}

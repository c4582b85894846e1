// libFuzzer target: bytes received on the chat connection through the chat
// framing (FrameReader) and the server packet reader, as the chat engine
// reads them: every packet cut off the stream is read and a message's text
// turned into the engine's event.
//
// The stream is cut twice: handed over whole, and in pieces whose sizes
// come from the stream's own bytes. Besides the sanitizers it checks the
// framing's promise that the split does not matter (the same packets, the
// same count of dropped ones, the same bytes left over), that no packet is
// shorter than a header, and that a message's text stays within the bytes
// the reader takes.

#include "chat/ChatEngine.h"
#include "chat/ChatPacket.h"

#include "FuzzSupport.h"

#include <QtCore/QList>

namespace {

struct Cut {
    QList<QByteArray> packets;
    int dropped = 0;
    qsizetype buffered = 0;
};

Cut read(chat::FrameReader& reader, QByteArrayView stream, bool pieces)
{
    Cut cut;
    qsizetype pos = 0;
    while (pos < stream.size()) {
        // Pieces of 1 to 64 bytes, sized by the byte where they start.
        const qsizetype n = pieces ? qMin<qsizetype>(1 + uchar(stream[pos]) % 64, stream.size() - pos)
                                   : stream.size();
        reader.append(stream.sliced(pos, n));
        pos += n;
        while (std::optional<QByteArray> packet = reader.next())
            cut.packets.append(*packet);
    }
    cut.dropped = reader.dropped();
    cut.buffered = reader.buffered();
    return cut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("chat_frame_fuzz");
    const QByteArrayView stream = fuzzsupport::bytes(data, size);
    chat::FrameReader whole;
    chat::FrameReader pieces;
    const Cut a = read(whole, stream, false);
    const Cut b = read(pieces, stream, true);
    fuzzsupport::check(a.packets == b.packets && a.dropped == b.dropped && a.buffered == b.buffered);
    fuzzsupport::check(a.buffered >= 0 && a.buffered <= stream.size());

    for (const QByteArray& packet : a.packets) {
        fuzzsupport::check(packet.size() >= chat::kHeaderSize);
        const std::optional<chat::ServerPacket> read = chat::readServerPacket(packet);
        fuzzsupport::check(read.has_value());
        if (read->text) {
            fuzzsupport::check(read->command == chat::kCmdMessage && !read->text->isEmpty());
            // At most one UTF-16 unit per byte read (GB18030 and UTF-8 alike).
            fuzzsupport::check(read->text->size() <= chat::kMaxReceivedText);
        }
        const std::optional<QVariantMap> event = ChatEngine::processMSG(*read);
        fuzzsupport::check(!event || read->text);
    }
    // A cleared reader holds nothing and reads the stream again as new.
    whole.clear();
    fuzzsupport::check(whole.buffered() == 0);
    return 0;
}

#pragma once
// Small request and answer helpers shared by the engine's packet families
// (DataEngine<Family>.cpp). Internal to the engine library: code outside
// src/market/engine does not include this header.
//
// Main thread only, like the request operations and parsers that use them.

#include "util/WireCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>

namespace market::engine_detail {

// The tag kind a request sets on the connection before it is sent; no kind
// (std::nullopt) leaves the current tag as it is, so the packet goes out with
// whatever kind the previous request set.
using TagKind = std::optional<int>;

// The text as a zero-terminated text would carry it: up to the first U+0000.
[[nodiscard]] QString upToNul(const QString& text);

// Wraps body in a request header and hands the packet to the market
// connection, after setting the connection's tag kind when there is one.
// Non-zero attributes replace the header's attribute word. Nothing is sent,
// with one warning, when bodyOk is false (the writer failed) or the body is
// too long for a packet. Returns the connection's serial of the request (0
// when nothing was sent).
quint64 sendPacket(quint16 type, const QByteArray& body, bool bodyOk, TagKind kind, quint16 attributes = 0);

// A request body that starts with a code (cut at a first U+0000): write the
// fields that follow it with writer(), then send() it once.
class CodeRequest {
public:
    explicit CodeRequest(const QString& code);
    CodeRequest(const CodeRequest&) = delete;
    CodeRequest& operator=(const CodeRequest&) = delete;

    WireWriter& writer() { return m_writer; }
    // sendPacket() of the body, bodyOk being whether every write fitted.
    void send(quint16 type, TagKind kind, quint16 attributes = 0) const;

private:
    QByteArray m_body;
    WireWriter m_writer{&m_body};  // after m_body, which it writes to
};

// The common code requests. Integer fields go out as their low 16 (i16) or
// 32 (i32) bits.
// Body: code.
void sendCodeRequest(quint16 type, const QString& code, int kind = 0);
// Body: code; i16 value.
void sendCodeShortRequest(quint16 type, const QString& code, int value, int kind, quint16 attributes = 0);
// Body: code; i32 value.
void sendCodeIntRequest(quint16 type, const QString& code, int value, int kind = 0);
// Body: code; i32 value; i16 count.
void sendCodeIntShortRequest(quint16 type, const QString& code, int value, int count, int kind = 0);

// An answer's body as a whole packet again, behind a header of the answer's
// type, attributes and body length (tag 0): the expanders of compressed
// answers work on whole packets.
[[nodiscard]] QByteArray answerPacket(QByteArrayView body, int attrib, int dataType);

// Logs one warning that the answer named what was dropped and why. Always
// false, so that a parser can return it.
bool dropped(const char* what, const char* why);

// Whether count rows of at least rowBytes each fit in what the reader has
// left; false for a reader that has already failed and for a negative count.
[[nodiscard]] bool rowsFit(const WireReader& reader, qsizetype count, qsizetype rowBytes);

} // namespace market::engine_detail

// Registration, user and self-list sync packets.
#include "market/engine/DataEngineRegister.h"

#include "market/engine/DataEngine.h"
#include "market/engine/DataEngineRequests.h"
#include "platform/PlistStore.h"
#include "util/Util.h"
#include "util/WireCodec.h"
#include "market/engine/EngineFiles.h"

#include <algorithm>

using market::engine_detail::sendPacket;

namespace {

// Builds the request bodies for registration, user data and self-list sync, and turns the answers
// into engine fields. A request writes its body through WireWriter and hands it to sendPacket
// together with the writer's ok(). A parser reads into locals first and assigns fields after the
// reader's ok() has held, so a short body leaves the previous values in place. Some answers depend
// on state set earlier: parseCrmSelfStock looks at the mode requestCrmSelfStock stored, and
// parseValidReg needs bindMobileNoTmp. parseValidReg and parseImageAd also write files, and a
// failed write is logged without turning the answer into a failure.
constexpr quint16 kTypeCrmSelfStock = 1902;
constexpr quint16 kTypeComPws = 1904;
constexpr quint16 kTypeUserReg = 2903;
constexpr quint16 kTypeValidReg = 2904;
constexpr quint16 kTypeMobilePhone = 2908;
constexpr quint16 kTypeUserLevel = 2910;
constexpr quint16 kTypeScrollText = 2913;

constexpr int kMaxSelfSel = DataEngineLists::kMaxSelfSelStocks;
// A verified device's identifier: its first 19 characters and this mark.
constexpr int kDeviceIdChars = 19;
const QString kVerifiedDeviceMark = QStringLiteral("A");

// The CRM packets build no tag of their own: the connection's current one is kept.
constexpr market::engine_detail::TagKind kCrmTagKind = std::nullopt;


// UTF-8 of text up to a first U+0000 (the fields are zero-terminated
// buffers), cut to maxBytes at a character boundary.
QByteArray cutUtf8(const QString& text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (bytes.size() <= maxBytes)
        return bytes;
    // The text is longer than maxBytes here, so at(n) is in range. It looks at the first byte cut
    // off and steps back while that is a UTF-8 continuation byte. With 126 ASCII characters, a
    // two-byte "é" and a limit of 127, byte 127 is a continuation byte, byte 126 is the lead byte,
    // and 126 bytes remain.
    qsizetype n = maxBytes;
    while (n > 0 && (uchar(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    bytes.truncate(n);
    return bytes;
}

void writeCut(WireWriter& w, const QString& text, int maxBytes)
{
    // The local keeps the bytes alive while WriteString reads them through a bare pointer. cutUtf8
    // has already ended the text at an embedded zero, so the terminator is the first zero found.
    const QByteArray bytes = cutUtf8(text, maxBytes);
    w.WriteString(bytes.constData());
}

// n strings, read whole or not at all. Texts that are not UTF-8 make the
// list malformed.
bool readStrings(WireReader& r, qsizetype n, QStringList* out)
{
    // Each string takes at least its 2-byte length.
    if (n * 2 > r.remaining())
        return false;
    // Reserving comes after the size test, so a count the body cannot hold allocates nothing: 5
    // strings need at least 10 bytes and fail with 9 remaining. The list is local, so a failure
    // midway leaves *out untouched.
    QStringList list;
    list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QString s = r.ReadString();
        if (!r.ok() || s.isNull())
            return false;
        list.append(std::move(s));
    }
    *out = std::move(list);
    return true;
}

void dropped(int type, QByteArrayView body, const char* what)
{
    // Logs the packet type, the reason and the body's size but not its content, which can hold
    // user ids.
    qCWarning(lcDataEngine) << "answer" << type << "dropped:" << what << "(body of" << body.size() << "bytes)";
}

} // namespace

// --- requests ------------------------------------------------------------------------

void DataEngineRegister::requestUserReg(const QString& mobile)
{
    QByteArray body;
    WireWriter w(&body);
    writeCut(w, mobile, kMaxRegMobileBytes);
    sendPacket(kTypeUserReg, body, w.ok(), 0);
}

void DataEngineRegister::requestValidReg(const QString& mobile, int code)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteIntNum(code);
    writeCut(w, mobile, kMaxRegMobileBytes);
    sendPacket(kTypeValidReg, body, w.ok(), 0);
}

qsizetype DataEngineRegister::mobilePhoneBodySize(const QStringList& numbers, const QString& username)
{
    // Must mirror what requestMobilePhone writes: a 2-byte length and the user name, the 2-byte
    // count, then a 2-byte length and the text per number. With an empty user name, 19 numbers of
    // 11 digits give 4 + 19 * 13 = 251 bytes, and 20 give 264, which passes the limit of 256. It
    // counts the whole list, so a caller that sends just the first len numbers has to pass just
    // those.
    qsizetype size = 2 + username.toUtf8().size() + 2;
    for (const QString& number : numbers)
        size += 2 + number.toUtf8().size();
    return size;
}

bool DataEngineRegister::requestMobilePhone(const QStringList& numbers, int len, const QString& username)
{
    // A negative len becomes 0, and the upper bound keeps the loop inside the list and the count
    // inside its 16-bit field.
    const qsizetype n = std::clamp<qsizetype>(len, 0, std::min<qsizetype>(numbers.size(), 0xFFFF));
    QByteArray body;
    WireWriter w(&body);
    w.WriteNSString(username);
    w.WriteUnsignedShortNum(quint16(n));
    for (qsizetype i = 0; i < n; ++i)
        w.WriteNSString(numbers.at(i));
    // Measured on the finished body, so a body of exactly the limit still goes out.
    if (body.size() > kMaxMobilePhoneBodyBytes) {
        qCWarning(lcDataEngine) << "recommendation not sent: its body of" << body.size() << "bytes passes"
                                << kMaxMobilePhoneBodyBytes;
        return false;
    }
    sendPacket(kTypeMobilePhone, body, w.ok(), 0);
    // True means the body was built and handed over; the server's verdict comes later, through
    // parseMobilePhone.
    return w.ok();
}

void DataEngineRegister::requestUserLevel()
{
    sendPacket(kTypeUserLevel, QByteArray(), true, 0);
}

void DataEngineRegister::requestScrollText()
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteByte(1);
    sendPacket(kTypeScrollText, body, w.ok(), 0);
}

void DataEngineRegister::requestCrmSelfStock(const QString& mobile, const QString& pws, int type,
                                             const QStringList& codes, int cint)
{
    // parseCrmSelfStock does not find this mode in the answer and reads it from the field, so it
    // has to be set before the packet goes out.
    SEND1902COUNT = cint;
    // The count is written as a signed short, hence 0x7FFF. Codes beyond that are left out, and
    // the count and the loop share n so that they agree.
    const qsizetype n = std::min<qsizetype>(codes.size(), 0x7FFF);
    QByteArray body;
    WireWriter w(&body);
    writeCut(w, mobile, kMaxCrmMobileBytes);
    writeCut(w, pws, kMaxCrmPasswordBytes);
    w.WriteByte(char(type));
    w.WriteShortNum(short(n));
    for (qsizetype i = 0; i < n; ++i)
        w.WriteNSString(codes.at(i));
    sendPacket(kTypeCrmSelfStock, body, w.ok(), kCrmTagKind);
}

void DataEngineRegister::requestComPws(const QString& mobile, int type)
{
    commpwstype = type;
    QByteArray body;
    WireWriter w(&body);
    writeCut(w, mobile, kMaxCrmMobileBytes);
    sendPacket(kTypeComPws, body, w.ok(), kCrmTagKind);
}

// --- answers -------------------------------------------------------------------------

bool DataEngineRegister::parseUserReg(QByteArrayView body)
{
    WireReader r(body);
    const int result = r.ReadBtye();
    if (!r.ok()) {
        dropped(kTypeUserReg, body, "no result byte");
        return false;
    }
    self().regresult = result;
    return true;
}

bool DataEngineRegister::parseMobilePhone(QByteArrayView body)
{
    // Both answers have the same layout and end in regresult, so the later of the two overwrites
    // the earlier result.
    return parseUserReg(body);
}

bool DataEngineRegister::parseValidReg(QByteArrayView body)
{
    WireReader r(body);
    const int status = r.ReadUnsignedByte();
    // A nonzero status is complete with its one byte. The 0 used then also clears the user id of
    // an earlier success.
    const int userId = status == 0 ? r.ReadIntNum() : 0;
    if (!r.ok()) {
        dropped(kTypeValidReg, body, status == 0 ? "no user id" : "no status byte");
        return false;
    }
    // The fields are set before any file work, so they hold even when user.plist cannot be read or
    // written.
    DataEngine& e = self();
    e.vaild_uservaild = status;
    e.vaild_userid = userId;
    if (status != 0)
        return true;

    // The answer carries no mobile number, so bindMobileNoTmp must still hold the one being
    // registered when it arrives.
    e.reg_mobilephone = DataEngineSettings::capText(bindMobileNoTmp);

    const QString path = Util::getFilePath(enginefiles::kUserFile);
    const std::optional<QVariant> file = path.isEmpty() ? std::nullopt : PlistStore::readFile(path);
    if (!file || file->typeId() != QMetaType::QVariantMap)
        return true;  // nothing to keep them in; the fields are set
    // Works on the map just read, so its other keys survive when the file is rewritten.
    QVariantMap user = file->toMap();
    user.insert(QStringLiteral("userid"), userId);
    user.insert(QStringLiteral("Phone"), bindMobileNoTmp);
    const QVariant device = user.value(QStringLiteral("DeviceID"));
    if (device.typeId() == QMetaType::QString) {
        const QString id = device.toString();
        // An id of 18 characters stays as it is, and one of 25 becomes 19 plus the mark, 20 in
        // all. Running this again on those 20 yields the same text, so repeated verification does
        // not add marks.
        if (id.size() > kDeviceIdChars - 1)
            user.insert(QStringLiteral("DeviceID"), id.left(kDeviceIdChars) + kVerifiedDeviceMark);
    }
    if (!PlistStore::writeFile(path, user, true))
        qCWarning(lcDataEngine) << "registration: user.plist could not be written";
    return true;
}

bool DataEngineRegister::parseUserLevel(QByteArrayView body)
{
    WireReader r(body);
    const int scores = r.ReadIntNum();
    const int level = r.ReadIntNum();
    if (!r.ok()) {
        dropped(kTypeUserLevel, body, "8 bytes needed");
        return false;
    }
    // Score and level are assigned together after both reads, so a body of 4 to 7 bytes cannot
    // pair a new score with an old level.
    DataEngine& e = self();
    e.userscores = scores;
    e.userlevel = level;
    return true;
}

bool DataEngineRegister::parseSelStock(QByteArrayView body, int type)
{
    WireReader r(body);
    const int result = r.ReadUnsignedByte();
    if (!r.ok()) {
        dropped(2912, body, "no result byte");
        return false;
    }
    // A body that ends after the result byte is accepted here and leaves both lists alone. That
    // differs from a count of 0 with type 2, which empties selfselstocklisttmp.
    if (r.atEnd() || result != 0 || (type != 0 && type != 2)) {
        selStk_Result = result;
        return true;
    }
    const int n = r.ReadUnsignedShortNum();
    QStringList codes;
    if (!r.ok() || !readStrings(r, n, &codes)) {
        dropped(2912, body, "the code list runs past the body");
        return false;
    }
    // Set only after the codes have been read whole, so a malformed list does not leave a new
    // result beside old codes.
    selStk_Result = result;

    DataEngine& e = self();
    if (type == 2) {
        e.selfselstocklisttmp = codes;
        return true;
    }
    // An empty download keeps the current list and raises no change notice.
    if (n == 0)
        return true;
    QStringList& list = e.selfselstocklist;
    // A short download replaces the list; a long one keeps what lies
    // behind the first 99 codes, and the result is held to the list's cap.
    if (n <= kMaxSelfSel || list.isEmpty())
        list.clear();
    else
        list.remove(0, std::min<qsizetype>(kMaxSelfSel - 1, list.size()));
    // The downloaded codes come first, so the cut falls on the end: 30 codes give a list of those
    // 30, and 120 give the first 100 of them.
    codes.append(list);
    if (codes.size() > kMaxSelfSel)
        codes.resize(kMaxSelfSel);
    // list refers to the engine's own field, so it is complete before selfSelListChanged() runs.
    list = codes;
    e.selfSelListChanged();
    return true;
}

bool DataEngineRegister::parseScrollText(QByteArrayView body)
{
    WireReader r(body);
    const int count = r.ReadUnsignedShortNum();
    // A line takes at least its type byte and its 2-byte length.
    if (!r.ok() || qsizetype(count) * 3 > r.remaining()) {
        dropped(kTypeScrollText, body, "the count runs past the body");
        return false;
    }
    QList<ScrollTextItem> lines;
    lines.reserve(count);
    // Reading is checked once after the loop, which suffices because the lines are still local.
    // Unlike readStrings, a null text is not tested for here.
    for (int i = 0; i < count; ++i) {
        ScrollTextItem item;
        item.scroll_type = r.ReadBtye();
        item.text = r.ReadString();
        lines.append(item);
    }
    if (!r.ok()) {
        dropped(kTypeScrollText, body, "a line runs past the body");
        return false;
    }
    // A count of 0 is valid and empties the ticker.
    scrolltext = std::move(lines);
    return true;
}

bool DataEngineRegister::looksLikeImage(QByteArrayView bytes)
{
    static const QByteArrayView kSignatures[] = {
        QByteArrayView("\x89PNG\r\n\x1a\n", 8), QByteArrayView("\xFF\xD8\xFF", 3), QByteArrayView("GIF87a"),
        QByteArrayView("GIF89a"), QByteArrayView("BM"),
    };
    for (QByteArrayView signature : kSignatures) {
        // Something must follow the signature, so "BM" alone fails and "BM" plus one byte passes.
        // Nothing beyond the start is examined, so a match does not prove the picture can be
        // decoded.
        if (bytes.startsWith(signature) && bytes.size() > signature.size())
            return true;
    }
    return false;
}

bool DataEngineRegister::parseImageAd(QByteArrayView body, int type)
{
    WireReader r(body);
    const int id = r.ReadIntNum();
    if (!r.ok()) {
        dropped(2902, body, "no image id");
        return false;
    }
    DataEngine& e = self();
    if (id < 1 || id == e.imageid)
        return true;  // nothing new to show
    (void)r.ReadUnsignedByte();
    // The width must match the packet's header form; reading the wrong one would shift the start
    // of the picture.
    const qsizetype length = type == 1 ? qsizetype(r.ReadUnsignedIntNum()) : qsizetype(r.ReadUnsignedShortNum());
    const QByteArrayView picture = r.ok() ? r.ReadBytes(length) : QByteArrayView();
    if (!r.ok()) {
        dropped(2902, body, "the picture runs past the body");
        return false;
    }
    // Set before the picture is examined, so the same id sent again takes the early return above
    // even when its picture was refused.
    e.imageid = id;
    if (!looksLikeImage(picture)) {
        qCWarning(lcDataEngine) << "advertisement" << id << "is not an image; not kept";
        e.login_image.clear();
        return true;
    }
    // picture is a view, so the engine takes its own copy to keep.
    e.login_image = picture.toByteArray();
    const QString path = Util::getFilePath(enginefiles::kADFile);
    if (!path.isEmpty() && !PlistStore::writeFile(path, QVariantList{id, e.login_image}, true))
        qCWarning(lcDataEngine) << "advertisement: ad.ad could not be written";
    return true;
}

bool DataEngineRegister::parseCrmSelfStock(QByteArrayView body)
{
    WireReader r(body);
    const int result = r.ReadUnsignedByte();
    QStringList codes;
    // Success is 1 in this packet, whereas parseSelStock and parseValidReg expect 0. In the other
    // cases the rest of the body is not read and stkarray keeps its earlier codes, so synchResult
    // has to be consulted along with it.
    const bool takeCodes = result == 1 && SEND1902COUNT != 2;
    bool ok = r.ok();
    if (ok && takeCodes) {
        const int n = r.ReadUnsignedShortNum();
        ok = r.ok() && readStrings(r, n, &codes);
    }
    if (!ok) {
        dropped(kTypeCrmSelfStock, body, "the code list runs past the body");
        return false;
    }
    synchResult = result;
    if (takeCodes)
        stkarray = std::move(codes);
    return true;
}

bool DataEngineRegister::parseComService(QByteArrayView body)
{
    WireReader r(body);
    const QString text = r.ReadString();
    if (!r.ok()) {
        dropped(1903, body, "the text runs past the body");
        return false;
    }
    self().ServiceInfo = text;
    return true;
}

bool DataEngineRegister::parseComPws(QByteArrayView body)
{
    WireReader r(body);
    const int result = r.ReadUnsignedByte();
    // The text is read whatever the result is, so a refusal without a text field is dropped too,
    // and the result and text stay from the same answer.
    const QString text = r.ReadString();
    if (!r.ok()) {
        dropped(kTypeComPws, body, "the text runs past the body");
        return false;
    }
    tradeLoginResult = result;
    tLoginStr = text;
    return true;
}

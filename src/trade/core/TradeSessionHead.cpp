/*
 * Turns the login reply into the stored session, and the stored session into the head text that
 * requests carry. getDataChars() collects the values in locals, checks them all and only then
 * writes g_head and TRADELOGIN, so a refusal leaves no half-filled head. loginhead() and
 * DANBAOPIN_loginhead() read the slots back through formatSlots() and getDataHead(), the same
 * formatter that measures the head at login. The reply must still have its 0x01 separators,
 * because getHead() ends a value at one; after PreProcessResponse() it would find none.
 */
#include "trade/core/TradeSessionHead.h"

#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

#include <QtCore/QVariantMap>

using namespace trade;

namespace trade {

namespace {

// TRADELOGIN: account in bytes 0..19, branch in 20..39.
constexpr qsizetype kTradeLoginAccount = 0;
constexpr qsizetype kTradeLoginBranch = 20;
constexpr qsizetype kTradeLoginField = 20;

// The bytes up to the first zero (a C text inside a view).
QByteArrayView cText(QByteArrayView v)
{
    const qsizetype zero = v.indexOf('\0');
    return zero < 0 ? v : v.first(zero);
}

// An empty value still writes "tag=" and its separator, so the head keeps its nine fields in their
// fixed order.
void appendHeadField(QByteArray& out, const char* tag, QByteArrayView value)
{
    out += tag;
    out += '=';
    out += cText(value);
    out += kFieldSeparator;
}

// The result points into g_head itself: it shows later writes to the slot and must be used before
// the head is wiped or refilled.
QByteArrayView slotText(const HeadSlot& slot)
{
    const QByteArrayView area = g_head.view().sliced(slot.offset, slot.size);
    return cText(area);
}

} // namespace

TagLookup getHead(QByteArrayView text, QByteArrayView pattern)
{
    TagLookup result;
    if (pattern.isEmpty())
        return result;
    const qsizetype at = text.indexOf(pattern);
    if (at < 0)
        return result;
    const qsizetype begin = at + pattern.size();
    // A value cut off before its separator counts as absent, not as a shorter value: "1005=0001"
    // without a closing 0x01 gives nothing.
    const qsizetype end = text.indexOf(kFieldSeparator, begin);
    if (end < 0)
        return result;
    result.status = LookupStatus::Found;
    result.value = text.sliced(begin, end - begin);
    return result;
}

TagLookup getHead(QByteArrayView text, QByteArrayView pattern, qsizetype room)
{
    TagLookup result = getHead(text, pattern);
    // The room is inclusive: with room 19, a value of 19 bytes is found and one of 20 is TooLong.
    // The value is dropped from the result, so a caller cannot use it by mistake.
    if (result.status == LookupStatus::Found && result.value.size() > room)
        return TagLookup{LookupStatus::TooLong, {}};
    return result;
}

QByteArray getDataHead(const HeadValues& values, bool isMargin)
{
    QByteArray head;
    head.reserve(128 + cText(values.v21010).size());
    head += kFieldSeparator;
    appendHeadField(head, "21010", values.v21010);
    appendHeadField(head, "1205", values.v1205);
    appendHeadField(head, "1207", values.v1207);
    appendHeadField(head, "1203", values.v1203);
    appendHeadField(head, "1005", values.v1005);
    appendHeadField(head, "1016", values.v1016);
    appendHeadField(head, "1030", values.v1030);
    appendHeadField(head, "1552", isMargin ? "1" : "0");
    appendHeadField(head, "1750", "2");
    return head;
}

} // namespace trade

QByteArray TradeSessionHead::formatSlots(QByteArrayView v1016, QByteArrayView v1030) const
{
    // IS_MARGIN is read on every call, so a change of the flag shows in the next head without a
    // new login.
    return getDataHead(HeadValues{slotText(kSlot21010), slotText(kSlot1205), slotText(kSlot1207),
                                  slotText(kSlot1203), slotText(kSlot1005), v1016, v1030},
                       m_engine.IS_MARGIN);
}

QByteArray TradeSessionHead::loginhead()
{
    return formatSlots(slotText(kSlot1016), slotText(kSlot1030));
}

QByteArray TradeSessionHead::DANBAOPIN_loginhead() const
{
    // The two temporaries live until the full expression ends, so the views formatSlots() takes of
    // them stay valid while it copies their bytes.
    return formatSlots(DANBAOPIN_ACCOUNT.text(), DANBAOPIN_PASS.text());
}

void TradeSessionHead::refuseSession(int tag, const char* why)
{
    // Never the value: it may be the session value.
    qCWarning(lcTradeEngine) << "login reply refused: tag" << tag << why;
    // Wiped before the observers are told, so hasTradeSession() is already false when they run.
    // This also ends a session that was open before the refused reply.
    g_head.wipe();
    TRADELOGIN.wipe();
    m_engine.observer.fireError(
        kLoginReply, QVariantMap{{QStringLiteral("error"), int(TradeRequestError::TextTooLong)},
                                 {QStringLiteral("tag"), tag},
                                 {QStringLiteral("message"), QString::fromLatin1(why)}});
}

// Only a value over its room fails. An absent tag leaves out empty and returns true, so a reply
// without 21010 passes here, but its empty slot means that hasTradeSession() stays false.
bool TradeSessionHead::takeHeadValue(QByteArrayView text, int tag, qsizetype room, QByteArray& out)
{
    const QByteArray pattern = QByteArray::number(tag) + '=';
    const TagLookup found = getHead(text, pattern, room);
    if (found.status == LookupStatus::TooLong) {
        refuseSession(tag, "value longer than its slot");
        return false;
    }
    out = found.value.toByteArray();
    return true;
}

void TradeSessionHead::getDataChars(QByteArrayView replyText)
{
    // The reply text is bounded by its view; a zero byte ends it early.
    const QByteArrayView text = cText(replyText);

    // 1. The mobile number of the chosen broker's saved user.
    QByteArray mobile;
    // An index outside the list does not stop the login: the mobile number stays empty and the
    // head carries "1203=" without a value.
    const int index = m_engine.entrustIndex;
    if (index >= 0 && index < m_engine.MobileAccountArray.size())
        mobile = toGB18030(m_engine.MobileAccountArray.at(index).mobile);
    else
        qCWarning(lcTradeEngine) << "login reply: no saved mobile user for broker" << index;

    // 2. The server's values. A value longer than its slot opens no session.
    QByteArray session;
    QByteArray v1207;
    QByteArray v1005;
    QByteArray v1016;
    // The && chain stops at the first refusal, so observers get one error for one reply.
    bool accepted = takeHeadValue(text, kSlot21010.tag, kSlot21010.size - 1, session)
                    && takeHeadValue(text, kSlot1207.tag, kShortHeadValue, v1207)
                    && takeHeadValue(text, kSlot1005.tag, kShortHeadValue, v1005)
                    && takeHeadValue(text, kSlot1016.tag, kShortHeadValue, v1016);
    if (accepted && mobile.size() > kSlot1203.size - 1) {
        refuseSession(kSlot1203.tag, "mobile number longer than its slot");
        accepted = false;
    }

    if (accepted) {
        // 3. The password typed for this login (TRADEPASS holds at most 99 bytes).
        QByteArray password = TRADEPASS.text();
        // Every request reserves 511 bytes for the head text.
        const qsizetype headSize = getDataHead(HeadValues{session, kHead1205, v1207, mobile, v1005, v1016, {}},
                                               false).size()
                                   + password.size();
        // The password is counted by length rather than formatted into the measured text, and the
        // margin flag is one byte either way. The fixed parts take 60 bytes (tags, separators,
        // "10" and the two flags), which leaves 451 for the other values together. A 21010 value
        // of 500 bytes therefore fits its slot but is refused here.
        if (headSize > kMaxHeadText) {
            refuseSession(kSlot21010.tag, "session head longer than a request can carry");
            accepted = false;
        } else {
            // 4. The seven slots.
            g_head.setText(kSlot21010.offset, kSlot21010.size, session);
            // The results of setText() can be ignored: each length was checked above, and a
            // password out of TRADEPASS has at most 99 bytes, which is what slot 1030 takes.
            g_head.setText(kSlot1205.offset, kSlot1205.size, kHead1205);
            g_head.setText(kSlot1207.offset, kSlot1207.size, v1207);
            g_head.setText(kSlot1203.offset, kSlot1203.size, mobile);
            g_head.setText(kSlot1005.offset, kSlot1005.size, v1005);
            g_head.setText(kSlot1016.offset, kSlot1016.size, v1016);
            g_head.setText(kSlot1030.offset, kSlot1030.size, password);
            // 5. Account and branch of the last login.
            TRADELOGIN.setText(kTradeLoginAccount, kTradeLoginField, v1016);
            TRADELOGIN.setText(kTradeLoginBranch, kTradeLoginField, v1005);
        }
        secureWipe(password);
    }
    // The password now lives in the head only (or nowhere, when refused).
    TRADEPASS.wipe();
    // Reached on both paths, as are the wipe of TRADEPASS above and takeLoginValues() below: the
    // engine gets the customer-level values even when the session was refused.
    secureWipe(session);

    // 6. The customer-level values of the login reply.
    m_engine.takeLoginValues(text);
}

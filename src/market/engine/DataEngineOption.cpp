// The stock-option list packet (2987).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "util/Util.h"
#include "util/WireCodec.h"

#include <climits>

using market::engine_detail::dropped;
using market::engine_detail::sendPacket;
using market::engine_detail::upToNul;

namespace {

// Builds the 2987 request body and turns the answer into option rows. requestOptionList writes one
// of two body layouts, chosen by request kind, and hands it to sendPacket with the writer's state.
// An answer starts with a mask, a total and a row count. The mask drives both rowFixedBytes, which
// sizes a row before memory is reserved, and readRow, which takes the groups off the wire, so a
// group changed in one must change in the other. Rows gather in a local list, and the engine's
// fields are set only after the last row has been read whole.
constexpr quint16 kTypeOptionList = 2987;  // option rows by codes, underlying or list number

// Bytes a row carries for each of mask bits 0-27, in wire order.
constexpr qsizetype kGroupBytes[28] = {
    1 + 1 + 2 + 4,  // 0: bit, nType, unit, lastcloseprice
    4,              // 1: newprice
    3 * 4,          // 2: open, high, low
    4,              // 3: amount (packed)
    4,              // 4: vol
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,  // 5-17: a figure and its decimal count each
    1 + 4 + 1,      // 18: valueType, optionValue and its decimal count
    5, 5, 5, 5, 5,  // 19-23: figures
    1,              // 24: optionStep
    1,              // 25: optionType
    4,              // 26: executeDay
    2 * 4,          // 27: buyone, sellone
};
// The last three groups go by the whole mask as an unsigned number.
constexpr quint32 kBestVolumesFrom = 1u << 28;  // buyvol, sellvol
constexpr quint32 kPositionFrom = 1u << 29;     // position
constexpr quint32 kSettlementFrom = 1u << 30;   // settlement

constexpr bool hasBit(quint32 mask, int bit)
{
    return (mask >> bit) & 1u;
}

// Bytes of one row besides its code and name.
qsizetype rowFixedBytes(quint32 mask)
{
    // Mirrors the conditions of readRow. For the full mask 0x7FFFFFFF the groups of bits 0-27 add
    // up to 142 bytes and the three top groups to 16, so a row takes 158 bytes besides its code
    // and name.
    qsizetype n = 0;
    for (int b = 0; b < 28; ++b)
        if (hasBit(mask, b))
            n += kGroupBytes[b];
    // These are comparisons, not bit tests, so a higher threshold brings the lower groups along: a
    // mask of only 1 << 30 still counts buyvol, sellvol, position and settlement, 16 bytes.
    if (mask >= kBestVolumesFrom)
        n += 2 * 4;
    if (mask >= kPositionFrom)
        n += 4;
    if (mask >= kSettlementFrom)
        n += 4;
    return n;
}

// The integer a text starts with, as a list number is given: leading
// blanks, an optional sign, then digits; 0 when there are none; clamped to
// the int range.
int leadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 v = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        v = v * 10 + (text.at(i).unicode() - u'0');
        // Stopping just past INT_MAX + 1 keeps the 64-bit sum from overflowing however many digits
        // follow, while still letting -2147483648 through exactly. A text of eleven nines stops at
        // 9999999999 and is clamped to 2147483647.
        if (v > qint64(INT_MAX) + 1)
            break;
    }
    if (negative)
        v = -v;
    return static_cast<int>(qBound(qint64(INT_MIN), v, qint64(INT_MAX)));
}

// Takes the five bytes that kGroupBytes books for a figure: a four-byte value, then one byte with
// its decimal count.
void readFigure(WireReader& reader, int& value, short& bit)
{
    value = reader.ReadIntNum();
    bit = static_cast<short>(reader.ReadBtye());
}

// Reads one row in wire order, code and name first, then the groups the mask announces. A group
// left out keeps what the fresh OptionList holds. Failures are not checked here: the caller tests
// reader.ok() before it publishes any row.
void readRow(WireReader& r, quint32 mask, OptionList& row)
{
    row.code = r.ReadString();
    row.market = Util::converMarket(row.code.left(2));
    row.name = r.ReadString();
    if (hasBit(mask, 0)) {
        row.bit = r.ReadBtye();
        row.nType = r.ReadBtye();
        row.unit = static_cast<short>(r.ReadUnsignedShortNum());
        row.lastcloseprice = r.ReadIntNum();
    }
    if (hasBit(mask, 1))
        row.newprice = r.ReadIntNum();
    if (hasBit(mask, 2)) {
        row.openprice = r.ReadIntNum();
        row.highprice = r.ReadIntNum();
        row.lowprice = r.ReadIntNum();
    }
    if (hasBit(mask, 3))
        row.amount = r.ReadIntNum();
    if (hasBit(mask, 4))
        row.vol = r.ReadIntNum();
    if (hasBit(mask, 5))
        readFigure(r, row.usaPrice, row.usaPriceBit);
    if (hasBit(mask, 6))
        readFigure(r, row.impliedVolatility, row.impliedVolatilityBit);
    if (hasBit(mask, 7))
        readFigure(r, row.priceSensitivity, row.priceSensitivityBit);
    if (hasBit(mask, 8))
        readFigure(r, row.priceTwSensitivity, row.priceTwSensitivityBit);
    if (hasBit(mask, 9))
        readFigure(r, row.timeSensitivity, row.timeSensitivityBit);
    if (hasBit(mask, 10))
        readFigure(r, row.volatilitySensitivity, row.volatilitySensitivityBit);
    if (hasBit(mask, 11))
        readFigure(r, row.riskfreeSensitivity, row.riskfreeSensitivityBit);
    if (hasBit(mask, 12))
        readFigure(r, row.leverage, row.leverageBit);
    if (hasBit(mask, 13))
        readFigure(r, row.validLeverage, row.validLeverageBit);
    if (hasBit(mask, 14))
        readFigure(r, row.premiumRate, row.premiumRateBit);
    if (hasBit(mask, 15))
        readFigure(r, row.timeValue, row.timeValueBit);
    if (hasBit(mask, 16))
        readFigure(r, row.internalValue, row.internalValueBit);
    if (hasBit(mask, 17))
        readFigure(r, row.timeValueCost, row.timeValueCostBit);
    if (hasBit(mask, 18)) {
        // The one figure group with a byte in front of its value, hence six bytes in kGroupBytes,
        // not five.
        row.valueType = r.ReadByteChar();
        readFigure(r, row.optionValue, row.optionValueBit);
    }
    if (hasBit(mask, 19))
        readFigure(r, row.yearDueTimeRate, row.yearDueTimeRateBit);
    if (hasBit(mask, 20))
        readFigure(r, row.executeValue, row.executeValueBit);
    if (hasBit(mask, 21))
        readFigure(r, row.riskfreeInterest, row.riskfreeInterestBit);
    if (hasBit(mask, 22))
        readFigure(r, row.historyVolatility, row.historyVolatilityBit);
    if (hasBit(mask, 23))
        readFigure(r, row.riskInterest, row.riskInterestBit);
    if (hasBit(mask, 24))
        row.optionStep = r.ReadByteChar();
    if (hasBit(mask, 25))
        row.optionType = r.ReadByteChar();
    if (hasBit(mask, 26))
        row.executeDay = r.ReadIntNum();
    if (hasBit(mask, 27)) {
        row.buyone = r.ReadIntNum();
        row.sellone = r.ReadIntNum();
    }
    if (mask >= kBestVolumesFrom) {
        row.buyvol = r.ReadIntNum();
        row.sellvol = r.ReadIntNum();
    }
    if (mask >= kPositionFrom)
        row.position = r.ReadIntNum();
    if (mask >= kSettlementFrom)
        row.settlement = r.ReadIntNum();
}

} // namespace

void DataEngineOption::requestOptionList(unsigned short nType, const QStringList& optionCode,
                                         const QString& stockCode, int wField, char wTypeId, char direct,
                                         int wPos, int wReqNum, int optionBuyType, int tagType)
{
    QByteArray body;
    WireWriter writer(&body);
    switch (nType) {
    case kOptionByCodes: {
        // Only codes with text are sent, and the count says how many follow.
        QStringList codes;
        for (const QString& code : optionCode) {
            // Emptiness is judged on what upToNul returns, the text that is really sent. The codes
            // are gathered first because their count goes out ahead of them: three codes of which
            // one comes out empty are announced as 2.
            const QString text = upToNul(code);
            if (!text.isEmpty())
                codes.append(text);
        }
        writer.WriteByte(static_cast<char>(nType));
        writer.WriteIntNum(wField);
        writer.WriteShortNum(static_cast<short>(codes.size()));
        for (const QString& code : codes)
            writer.WriteNSString(code);
        break;
    }
    // Both kinds share one layout and differ in a single field: the underlying goes as text, the
    // list as a 16-bit number. A list number beyond that range keeps its low 16 bits, so "70000"
    // goes out as 4464.
    case kOptionByUnderlying:
    case kOptionByList:
        writer.WriteByte(static_cast<char>(nType));
        writer.WriteIntNum(wField);
        if (nType == kOptionByUnderlying)
            writer.WriteNSString(upToNul(stockCode));
        else
            writer.WriteShortNum(static_cast<short>(leadingInt(stockCode)));
        writer.WriteByte(wTypeId);
        writer.WriteByte(direct);
        writer.WriteByte(static_cast<char>(optionBuyType));
        writer.WriteShortNum(static_cast<short>(wPos));
        writer.WriteShortNum(static_cast<short>(wReqNum));
        break;
    default:
        qCWarning(lcDataEngine) << "option list request of unknown kind" << nType << "not sent";
        return;
    }

    sendPacket(kTypeOptionList, body, writer.ok(), tagType);
}

bool DataEngineOption::parseOptionList(QByteArrayView body, int type, const QObject* obj, int tagtype)
{
    Q_UNUSED(type);
    Q_UNUSED(obj);
    Q_UNUSED(tagtype);
    WireReader reader(body);
    const quint32 mask = reader.ReadUnsignedIntNum();
    const short total = reader.ReadShortNum();
    const short n = reader.ReadShortNum();
    // The smallest size a row can have: 4 bytes for mask 0, 162 for the full mask. Texts may need
    // more, so this only rejects impossible counts before reserve; reader.ok() in and after the
    // loop catches the rest. A count of zero or below skips both the check and the loop, and an
    // empty list then replaces the old rows.
    const qsizetype rowMinBytes = 2 + 2 + rowFixedBytes(mask);  // two empty texts and the groups
    if (!reader.ok() || (n > 0 && qsizetype(n) * rowMinBytes > reader.remaining()))
        return dropped("option list", "rows run past the body");
    QList<OptionList> rows;
    if (n > 0)
        rows.reserve(n);
    for (int i = 0; i < n && reader.ok(); ++i) {
        OptionList row;
        readRow(reader, mask, row);
        rows.append(std::move(row));
    }
    if (!reader.ok())
        return dropped("option list", "rows run past the body");
    responseOptionList = std::move(rows);
    self().stocklistcount = total;
    return true;
}

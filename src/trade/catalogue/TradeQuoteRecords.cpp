/*
 * Keeps two records of fixed-size text slots and maps reply tags to positions in them. Both
 * setters shorten the value with fittingLength before storing it, and the text getters decode what
 * the byte getters return. Slots of R11103 count from 0 and fields of R12567 from 1, so a failed
 * lookup gives -1 for the first and 0 for the second.
 */
#include "trade/catalogue/TradeQuoteRecords.h"

#include "trade/core/TradeText.h"

trade::FixedBuffer<trade::kR11103Slots * trade::kR11103SlotSize> R11103;
trade::FixedBuffer<25 * trade::kR12567FieldSize + trade::kR12567NameSize> R12567;

namespace trade {

namespace {

qsizetype r12567Offset(qsizetype f)
{
    // Field 26 starts at 25 * 20 = 500 and its 32 bytes end at 532; this holds only while the
    // wider field is last.
    return (f - 1) * kR12567FieldSize;
}

qsizetype r12567Size(qsizetype f)
{
    return f == kR12567Fields ? kR12567NameSize : kR12567FieldSize;
}

} // namespace

qsizetype fittingLength(QByteArrayView value, qsizetype slotSize)
{
    qsizetype n = value.size();
    const qsizetype zero = value.indexOf('\0');
    if (zero >= 0)
        n = zero;
    if (n <= slotSize - 1)
        return n;
    n = slotSize - 1;
    // Here n is the first byte dropped. With a 20-byte slot and a three-byte character at bytes 18
    // to 20, byte 19 is a continuation, so lead backs off to 18 and 18 bytes are kept.
    auto continues = [&value](qsizetype i) { return (uchar(value[i]) & 0xC0) == 0x80; };
    if (!continues(n))
        return n;  // the cut falls between two characters
    // Back off to the start of the character the cut would split (text that
    // is no UTF-8 there is cut where it is).
    qsizetype lead = n;
    while (lead > 0 && continues(lead))
        --lead;
    return continues(lead) ? n : lead;
}

QByteArray r11103Slot(qsizetype k)
{
    Q_ASSERT(k >= 0 && k < kR11103Slots);
    return R11103.text(k * kR11103SlotSize, kR11103SlotSize);
}

QString r11103Text(qsizetype k)
{
    return decodeReplyText(r11103Slot(k));
}

qsizetype r11103SlotOfTag(int tag)
{
    for (qsizetype k = 0; k < kR11103Slots; ++k) {
        if (kR11103Tags[k] == tag)
            return k;
    }
    return -1;
}

void setR11103Slot(qsizetype k, QByteArrayView value)
{
    Q_ASSERT(k >= 0 && k < kR11103Slots);
    R11103.setText(k * kR11103SlotSize, kR11103SlotSize, value.first(fittingLength(value, kR11103SlotSize)));
}

QByteArray r12567Field(qsizetype f)
{
    Q_ASSERT(f >= 1 && f <= kR12567Fields);
    return R12567.text(r12567Offset(f), r12567Size(f));
}

QString r12567Text(qsizetype f)
{
    return decodeReplyText(r12567Field(f));
}

qsizetype r12567FieldOfTag(int tag)
{
    // Fields 4 and 5 have 0 in the table, so without this test tag 0 would find field 4.
    if (tag == 0)
        return 0;
    for (qsizetype i = 0; i < kR12567Fields; ++i) {
        if (kR12567Tags[i] == tag)
            return i + 1;
    }
    return 0;
}

void setR12567Field(qsizetype f, QByteArrayView value)
{
    Q_ASSERT(f >= 1 && f <= kR12567Fields);
    R12567.setText(r12567Offset(f), r12567Size(f), value.first(fittingLength(value, r12567Size(f))));
}

} // namespace trade

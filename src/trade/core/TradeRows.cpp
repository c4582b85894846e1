/*
 * Finds values in a row's parallel tag and value lists and turns them into list cells. A cell is
 * looked up by tag position, then passed through the code table that belongs to its tag; tags
 * without a table keep their text. The order-kind choice affects tag 1026 alone.
 */
#include "trade/core/TradeRows.h"

#include "trade/core/TradeHelper.h"

namespace WTRow {

qsizetype indexOfTag(const ListNormal& row, QStringView tag)
{
    const qsizetype n = std::min(row.WTHead.size(), row.WTField.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (row.WTHead.at(i) == tag)
            return i;
    }
    return -1;
}

QString valueOfTag(const ListNormal& row, QStringView tag)
{
    const qsizetype i = indexOfTag(row, tag);
    return i < 0 ? QString() : row.WTField.at(i);
}

void appendField(ListNormal& row, const QString& tag, const QString& value)
{
    row.WTHead.append(tag);
    row.WTField.append(value);
}

QString displayValue(const ListNormal& row, QStringView tag, EntrustNames kinds)
{
    const qsizetype i = indexOfTag(row, tag);
    // Tests the position rather than the text, so a field that is present but empty gives an empty
    // cell, not "--".
    if (i < 0)
        return QStringLiteral("--");
    return codedValue(tag, row.WTField.at(i), kinds);
}

QString codedValue(QStringView tag, const QString& value, EntrustNames kinds)
{
    const TradeHelper* helper = TradeHelper::Instance();
    if (tag == u"1026") {
        switch (kinds) {
        case EntrustNames::Option:
            return helper->getOptionEntrustType(value);
        case EntrustNames::Neeq:
            return helper->getNeeqEntrustType(value);
        case EntrustNames::Stock:
            break;
        }
        return helper->getEntrustType(value);
    }
    if (tag == u"1096")
        return helper->getDividendMethod(value);
    if (tag == u"1028")
        return helper->getCurrencyName(value);
    if (tag == u"1214")
        return helper->getCancelCode(value);
    if (tag == u"1193")
        return helper->getTransferName(value);
    if (tag == u"1021") {
        // The long names lack the HK connect market ("17"): its short name.
        const QString name = helper->getTradeTypeCode(value);
        // An unchanged result means the long table has no such code: "17" comes back as "17", and
        // the short table then gives 港股通. A code missing from both stays as received.
        return name == value ? helper->getTradeTypeName(value) : name;
    }
    return value;
}

QStringList displayValues(const ListNormal& row, const QStringList& columnTags, EntrustNames kinds)
{
    QStringList cells;
    cells.reserve(columnTags.size());
    for (const QString& tag : columnTags)
        cells.append(displayValue(row, tag, kinds));
    return cells;
}

int tagNumber(const QString& tag)
{
    bool ok = false;
    const int n = tag.toInt(&ok);
    // Text that is not a number, overflows int or is negative gives 0, as "-5" does; "1036" gives
    // 1036.
    return ok && n > 0 ? n : 0;
}

} // namespace WTRow

/*
 * Builds the text with two nested loops, configured columns outside and record positions inside,
 * so the configuration and not the record sets the order of the lines.
 */
#include "ui/trade-kit/DetailText.h"

#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"

namespace tradekit {

QString detailText(const ListNormal& record, const QStringList& tags, const QStringList& titles,
                   WTRow::EntrustNames kinds)
{
    QString text;
    for (int c = 0; c < tags.size(); ++c) {
        for (qsizetype i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i) {
            if (record.WTHead.at(i) != tags.at(c))
                continue;
            QString value = WTRow::codedValue(tags.at(c), record.WTField.at(i), kinds);
            // The currency name is looked up from the raw field, replacing whatever codedValue
            // returned.
            if (titles.value(c) == QStringLiteral("币种"))
                value = TradeHelper::Instance()->getCurrencyName(record.WTField.at(i));
            text += titles.value(c) + QStringLiteral(": ") + value + u'\n';
        }
    }
    return text;
}

} // namespace tradekit

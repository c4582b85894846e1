/*
 * Reads the funds total from the catalogue in one of two ways: straight from ZJYE1078 when the
 * login configures no columns for the reply, otherwise by picking a record and passing it to
 * configuredValue.
 */
#include "ui/trade-kit/AvailableFunds.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"

namespace tradekit {

QString configuredValue(const ListNormal& record, const QStringList& tags, const QStringList& titles,
                        QStringView tag, QStringView title)
{
    QString value;
    for (qsizetype c = 0; c < tags.size(); ++c) {
        // titles.value(c) is empty past the end of titles, so a short title list still matches by
        // tag.
        if (tags.at(c) != tag && titles.value(c) != title)
            continue;
        // Looks up the column's own tag, not the wanted one, so a column matched by title works
        // under another tag.
        const qsizetype at = WTRow::indexOfTag(record, tags.at(c));
        if (at >= 0 && at < record.WTField.size())
            value = record.WTField.at(at);
    }
    return value;
}

QString availableFunds()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(11105);
    if (!pair || pair.headers->isEmpty())
        return catalogue->ZJYE1078;
    const auto& records = catalogue->ZCCX11104;
    if (records.isEmpty())
        return QString();
    // An unflagged reply keeps this first record; records is not empty here.
    const ListNormal* chosen = &records.first();
    for (const auto& record : records) {
        if (WTRow::valueOfTag(record, u"1415") == QLatin1String("1")) {
            chosen = &record;
            break;
        }
    }
    return configuredValue(*chosen, *pair.fields, *pair.headers, u"1078", u"可用资金");
}

} // namespace tradekit

#pragma once
// The detail text of one trading record, as every list's row alert and
// every single-record alert shows it: for each configured column in order,
// "title: value\n" for every position of the record carrying the column's
// tag (twice for a tag the record has twice, nothing for one it lacks); the
// coded values show by name as the lists show them (WTRow::codedValue), and
// a column titled "币种" shows the currency's name whatever its tag.
//
// Stateless; main thread only (the code tables).

#include "trade/core/TradeRows.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tradekit {

[[nodiscard]] QString detailText(const ListNormal& record, const QStringList& tags, const QStringList& titles,
                                 WTRow::EntrustNames kinds = WTRow::EntrustNames::Stock);

} // namespace tradekit

#pragma once
// The detail text of one trading record, as every list's row alert and
// every single-record alert shows it: for each configured column in order,
// "title: value\n" for every position of the record carrying the column's
// tag (twice for a tag the record has twice, nothing for one it lacks); a
// currency column (tag 1028, or titled "币种") shows the currency's name.
//
// Stateless; main thread only (the code tables).

#include <QtCore/QString>
#include <QtCore/QStringList>

struct ListNormal;

namespace tradekit {

[[nodiscard]] QString detailText(const ListNormal& record, const QStringList& tags, const QStringList& titles);

} // namespace tradekit

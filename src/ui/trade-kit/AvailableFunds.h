#pragma once
// Values that order forms read from configured replies: the value of a
// record under the configured columns of a reply (by tag or by title), and
// the customer's available funds of the last funds reply (11105).
//
// A configured reply's record carries its tags and values in order
// (WTHead, WTField); the login's column configuration names the columns
// the broker shows (tags and titles). A column is taken when its tag is
// the wanted one or its title is the wanted title, and the record's first
// value of the column's tag is the value; a later such column replaces an
// earlier one.
//
// Stateless readers of the engines; main thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

struct ListNormal;

namespace tradekit {

// The record's value under the columns (tags and titles, index-aligned)
// that are `tag` or titled `title`; a null text when none gives one.
[[nodiscard]] QString configuredValue(const ListNormal& record, const QStringList& tags, const QStringList& titles,
                                      QStringView tag, QStringView title);

// The available funds of the last 11105 reply: without a configuration of
// 11105 the engine's ZJYE1078; with one, the record flagged 1415 "1" (else
// the first), its value under the column 1078 or "可用资金"; an empty text
// when the reply has no record or no such column.
[[nodiscard]] QString availableFunds();

} // namespace tradekit

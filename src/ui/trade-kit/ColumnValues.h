#pragma once
// The values of one trading record under the login's column configuration
// of a reply: for each configured column in order, every position of the
// record that carries the column's tag (twice for a tag the record has
// twice, never for one it lacks), with the column's tag and title.
//
// Stateless; main thread only.

#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tradekit {

// Calls visit(tag, title, value) for each value; a column without a title
// has an empty one.
template <class Visit>
void visitColumnValues(const ListNormal& record, const QStringList& tags, const QStringList& titles, Visit&& visit)
{
    for (qsizetype c = 0; c < tags.size(); ++c) {
        const QString& tag = tags.at(c);
        const QString title = titles.value(c);
        for (qsizetype i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i) {
            if (record.WTHead.at(i) == tag)
                visit(tag, title, record.WTField.at(i));
        }
    }
}

// The record as a "title: value" line for each value; a currency (tag 1028,
// or a column titled "币种") shows by its name.
[[nodiscard]] inline QString columnText(const ListNormal& record, const QStringList& tags, const QStringList& titles)
{
    QString text;
    visitColumnValues(record, tags, titles, [&text](const QString& tag, const QString& title, const QString& value) {
        const bool currency = tag == u"1028" || title == u"币种";
        text += title + QStringLiteral(": ") + (currency ? TradeHelper::Instance()->getCurrencyName(value) : value)
            + u'\n';
    });
    return text;
}

} // namespace tradekit

#pragma once
// Money amounts of trading replies as the trading screens print them.
//
// Both work in single precision, as the amounts always have: a value is
// first held as a float, so 99999999 prints as 1.00亿 and 123456789 as
// 1.23亿. Widths and decimals follow Util::FormatDStr (width 7, 2 decimals:
// decimals are cut, never rounded away, to fit 7 characters).
//
// Plain functions: no state, any thread.

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace TradeAmountFormat {

// An amount text: 0 (or text that is no number) comes back unchanged;
// 10000 and more abbreviated by FormatNum; anything else, negative amounts
// included, with two decimals cut to a width of 7 ("9999.50", "-25000").
// An amount too large for a float prints "--".
[[nodiscard]] QString getAmountString(const QString& amount);

// An amount in 万 (below 100000000) or 亿, two decimals of the unit, further
// digits cut off: 123456 -> "12.34万". "--" for 0, negative or non-finite
// amounts; an empty text below 10000.
[[nodiscard]] QString FormatNum(float value);

// The leading number of a text the way the amount texts are read: leading
// white space skipped, then an optional sign, digits, a fraction and an
// exponent; whatever follows is ignored. 0 when the text starts with no
// number; +-infinity when it is out of a float's range.
[[nodiscard]] float floatValue(QStringView text);

} // namespace TradeAmountFormat

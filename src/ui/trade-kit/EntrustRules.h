#pragma once
// The decisions of the stock order forms that depend on values only: the
// price proposed from a quote, the price field's decimals and step, the
// shareholder account chosen for a quote, the warning line of a
// confirmation and the confirmation text itself.
//
// Prices and quantities are compared as exact decimals (text read into
// integer millionths), never through a binary float, so "10.10" equals a
// limit of "10.1" and a price one tick above a limit is above it.
//
// Stateless; any thread.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

namespace entrust {

// A decimal text as integer millionths; 0 for empty or malformed text and
// for a whole part beyond 9,223,372,036,853 (millionths of it do not fit).
[[nodiscard]] qint64 decimalMicros(const QString& text);
// The order of two decimal texts (-1, 0, 1) by their digits, however many:
// a 19-digit quantity is larger than any maximum. Empty or malformed text
// reads 0, as for decimalMicros.
[[nodiscard]] int compareDecimals(const QString& a, const QString& b);
// A decimal text written with `digits` decimals, or with as many more (up
// to six) as its own non-zero decimals need, so that nothing is cut:
// "0.05" with 3 is "0.050", "0.0005" with 3 is "0.0005". Empty or malformed
// text reads 0, as for decimalMicros.
[[nodiscard]] QString decimalText(const QString& text, int digits);
// Whether a price text is zero (empty counts as zero).
[[nodiscard]] bool isZeroPrice(const QString& text);
// Whether a quantity text has no whole unit (empty, malformed, "0.5").
[[nodiscard]] bool isBelowOne(const QString& text);

// The price proposed for an order from a quote: the best opposite price
// (ask 1 for a buy, bid 1 for a sell), else the latest price, else the
// previous close; as the quote gave it.
[[nodiscard]] QString proposedPrice(bool sell, const QString& ask1, const QString& bid1, const QString& latest,
                                    const QString& previousClose);

// The price field's decimals and step from the quote's decimals text:
// n decimals and a step of 10^-n for n in 0..3, 3 and 0.001 above that;
// for an empty or negative text 3 decimals, a step of 0.01 and the price
// text shown exactly as quoted (keepText).
struct PriceFormat {
    int digits = 3;
    float step = 0.01f;
    bool keepText = true;
};
[[nodiscard]] PriceFormat priceFormat(const QString& decimals);

// The shareholder account for a quote of market type `market`, entry i of
// the three lists describing one account. With flags: the first account of
// that market flagged "1", else the first of that market, else account 0.
// Without flags: the first of that market, else `current` (unchanged).
[[nodiscard]] int chooseAccount(const QStringList& marketTypes, const QStringList& flags, const QString& market,
                                int current);

// How a form picks the account of a market among the login's lists (or the
// ordinary accounts linked to a credit account).
enum class AccountPolicy {
    FlaggedFirst,  // as chooseAccount above
    FirstMatch,    // the first of the market, else `current`
    LastMatch,     // the last of the market, else `current`
};
// The row chosen under the policy, or -1 (none) when the chosen row has no
// account: the account list (accountCount entries) may be shorter than the
// market types, and a form must then refuse rather than read past it. A
// flag list shorter than the rows counts its missing flags as not "1".
[[nodiscard]] int chooseAccount(AccountPolicy policy, const QStringList& marketTypes, const QStringList& flags,
                                const QString& market, int current, qsizetype accountCount);
// Whether a row indexes an account of every one of the lists.
[[nodiscard]] bool isAccountRow(int row, std::initializer_list<qsizetype> listSizes);

// What a change of a code field asks for, the order forms' rule: an empty
// text nothing; a text not `length` long clears what depends on the code;
// a text of at least `length` characters, while the field is being edited,
// is cut to `cut` characters and looked up (the keyboard closes).
struct CodeEdit {
    bool clear = false;
    bool lookUp = false;
    QString code;
};
[[nodiscard]] CodeEdit codeEdit(const QString& text, bool editing, int length, int cut);

// The confirmation's warning for price P, quantity Q, maximum X (empty
// reads 0) and the limits U and L (compared only when not empty); empty
// when no rule holds.
[[nodiscard]] QString warningLine(bool sell, const QString& price, const QString& quantity, const QString& maximum,
                                  const QString& upperLimit, const QString& lowerLimit);

// The confirmation message: account, name, code, quantity, price, the
// warning when there is one, then the question; every line ends in "\n".
[[nodiscard]] QString confirmationText(const QString& account, const QString& name, const QString& code,
                                       const QString& quantity, const QString& price, const QString& warning);

// The first check an order fails, as its alert text; empty when it passes.
[[nodiscard]] QString checkOrder(const QString& code, const QString& price, const QString& quantity);

} // namespace entrust

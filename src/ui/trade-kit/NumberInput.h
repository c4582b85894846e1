#pragma once
// The input rule of the trading forms' number and code fields.
//
// Every value a form sends goes to the engine as GB18030 text in a field of
// 19 bytes. A number field therefore holds at most what its request field
// carries: ASCII digits, and for a price or an amount one point after a
// digit, 19 characters in all. An amount of money has at most two decimals
// (fen): the server books a third one rounded, so the customer would have
// confirmed another sum than the one booked. A price or a number of fund
// units takes the decimals of its security, which this rule does not know.
// Typing or pasting that would leave a longer or malformed text is refused
// whole and the field keeps its text, so what the field shows is what the
// confirmation shows and what is sent: nothing is cut on the way, and
// "-500", "1e9", full-width digits or control characters never become
// another number. A decimal point the field refuses, typed key by key,
// stops the typing after it until the customer edits the field (deletes,
// clears, types over a selection, leaves it): "1000.00" typed into a field
// of whole yuan reads 1000, never 100000, and "100.5" typed as a quantity
// reads 100. The field then holds the beginning of what was typed, and the
// confirmation shows it. A point with no digit after it is only where the
// decimals were about to be typed: once the typing is over (the editing
// ends, or the form's submit button is pressed while it goes on) the field
// holds the number without it, so that "500." is confirmed and sent as
// 500, never with a bare point. A mobile number (Digits) has no decimals to
// lose: the digits typed around a point stay together.
//
// A code field takes the code characters only (ASCII letters, digits, "."),
// within what its keyboard types; a paste with any other character is
// refused whole. A security code's length is the form's code rule (a longer
// code is cut to the code's length and looked up); other codes (seats,
// shareholder accounts, agreement numbers) are held to their request
// field.
//
// Main thread only.

#include <QtCore/QString>

class PriceTextField;
class TextField;

namespace tradekit {

// The characters of one request value.
inline constexpr int kFieldBytes = 19;
// The decimals of an amount of money (fen).
inline constexpr int kMoneyDecimals = 2;

enum class NumberKind {
    Whole,    // quantities, shares and counts: digits
    Decimal,  // prices and fund units: digits, one point after a digit
    Money,    // amounts of money: as Decimal, at most kMoneyDecimals after the point
    Digits,   // a number that is no amount (a mobile number): every zero counts
};

// Whether a whole text is a number the kind's field may hold.
[[nodiscard]] bool isNumberText(NumberKind kind, const QString& text, int maxLength = kFieldBytes);

// The field takes numbers of the kind only, of at most maxLength characters.
// An amount's lone "0" gives way to the digits typed after it.
void setNumberInput(TextField* field, NumberKind kind, int maxLength = kFieldBytes);
void setNumberInput(PriceTextField* field, NumberKind kind, int maxLength = kFieldBytes);
// The field takes the code characters only, at most maxLength of them (a
// negative length: any number).
void setCodeInput(TextField* field, int maxLength = -1);
// The field takes whatever its keyboard types, and refuses whole a paste
// with characters the keyboard cannot type (a field without a filter of
// its own that must not have its text cleaned either).
void setTypableInput(TextField* field);

} // namespace tradekit

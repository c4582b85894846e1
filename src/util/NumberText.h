#pragma once
// The rule of a typed number field: which whole texts the field may hold.
//
// A number field holds ASCII digits and, where it takes decimals, one
// point that follows a digit with at most `decimals` digits after it; in
// all at most `maxLength` characters, the size of the request field or
// store the number goes to (one byte a character in any encoding the
// engines use). A text is judged whole: an edit that would leave a longer
// or malformed text is refused, never cut or cleaned, so a pasted "-500",
// "1e9", full-width digits or control characters cannot turn into another
// number. The empty text fits every rule (a field not filled in).
//
// Stateless; any thread.

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace numbertext {

struct Rule {
    int maxLength = 19;
    bool point = false;  // whether a decimal point may follow a digit
    int decimals = -1;   // digits after the point at most; -1 for any
};

[[nodiscard]] bool fits(const Rule& rule, QStringView text);

// The number a text stands for once the typing is over, in the one form
// it is shown, confirmed and sent: a point with no digit after it is
// dropped ("500." reads "500"), as it is only where the decimals were
// about to be typed. Any other text comes back as it is.
[[nodiscard]] QString finished(QStringView text);

// Whether digits typed after the whole text take its place: a lone "0" (a
// stepper brought down to nothing) makes way for them, so that "0" then
// "2" reads "2", never "02"; a point still follows it ("0.").
[[nodiscard]] bool typedOverLoneZero(QStringView text, QStringView typed);

// Whether typed text has a decimal point in it: the ASCII point, or the
// full stop a Chinese input method types for the point key (full-width
// "．", ideographic "。", half-width "｡").
[[nodiscard]] bool hasDecimalPoint(QStringView typed);

} // namespace numbertext

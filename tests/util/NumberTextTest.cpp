// The number field rule: whole texts judged by digits, point, decimals
// and length.

#include "util/NumberText.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

namespace {

using numbertext::fits;
using numbertext::Rule;
using numbertext::typedOverLoneZero;

// Checks three text rules of a number field with tables of cases: whether a whole text may stand
// in the field, what remains of it once typing ends, and whether typed digits replace a lone zero.
// The functions are called directly on strings, so no widget is needed and no state passes between
// cases. Each failure message names its case or quotes its input.
TEST(NumberText, WholeTextsFitByDigitsPointDecimalsAndLength)
{
    // Without point set, a decimal point is refused, so "1.5" fails whatever its length.
    const Rule whole{.maxLength = 19};
    // Decimals are left unlimited here, so only the total length counts, point included: 16
    // digits, the point and 2 more make exactly 19.
    const Rule decimal{.maxLength = 19, .point = true};
    const Rule twoPlaces{.maxLength = 10, .point = true, .decimals = 2};
    // Zero places still allow the point itself: "12." fits, "12.5" does not.
    const Rule noPlaces{.maxLength = 10, .point = true, .decimals = 0};
    struct Case {
        const char* name;
        // A reference, so the rules above must outlive the table.
        const Rule& rule;
        QString text;
        bool fits;
    };
    // An empty text fits, so a field can be cleared. Only the plain digits 0 to 9 count; digits of
    // other scripts are refused, as are signs, exponents and blanks. A point needs a digit before
    // it but none after, which lets "12." stand while the decimals are still being typed.
    const Case cases[] = {
        {"empty: not filled in", whole, QString(), true},
        {"digits", whole, QStringLiteral("0012"), true},
        {"19 digits", whole, QStringLiteral("1234567890123456789"), true},
        {"20 digits", whole, QStringLiteral("12345678901234567890"), false},
        {"a point in a whole number", whole, QStringLiteral("1.5"), false},
        {"a sign", whole, QStringLiteral("-500"), false},
        {"a plus sign", decimal, QStringLiteral("+5"), false},
        {"an exponent", decimal, QStringLiteral("1e9"), false},
        {"full-width digits", whole, QStringLiteral("１２３"), false},
        {"Arabic-Indic digits", whole, QString::fromUtf16(u"\u0661\u0662"), false},
        {"a control character", whole, QStringLiteral("1\a0"), false},
        {"a tab", decimal, QStringLiteral("1\t0"), false},
        {"a blank", decimal, QStringLiteral("1 0"), false},
        {"a decimal", decimal, QStringLiteral("1234567890123456.78"), true},
        {"a point at the end", decimal, QStringLiteral("12."), true},
        {"a point first", decimal, QStringLiteral(".5"), false},
        {"two points", decimal, QStringLiteral("1.2.3"), false},
        {"a decimal of 20 characters", decimal, QStringLiteral("1234567890123456789.5"), false},
        {"decimals within the places", twoPlaces, QStringLiteral("7.12"), true},
        {"a decimal beyond the places", twoPlaces, QStringLiteral("7.123"), false},
        {"no places: a point only", noPlaces, QStringLiteral("12."), true},
        {"no places: a digit after it", noPlaces, QStringLiteral("12.5"), false},
        {"ten characters", twoPlaces, QStringLiteral("1234567.12"), true},
        {"eleven characters", twoPlaces, QStringLiteral("12345678901"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fits(c.rule, c.text), c.fits) << c.name << ": " << qPrintable(c.text);
}

// What a number field keeps once the typing is over: a point nothing
// followed is dropped, anything else stays as typed.
TEST(NumberText, AFinishedNumberLosesABarePointOnly)
{
    struct Case {
        const char* text;
        const char* finished;
    };
    // The point goes only when a number stands before it: "500." becomes "500", but "." and "a."
    // stay. Zeros after the point stay too, so "500.00" is not shortened.
    const Case cases[] = {
        {"500.", "500"}, {"0.", "0"}, {"500", "500"}, {"500.5", "500.5"}, {"500.00", "500.00"},
        {"", ""},        {".", "."},  {"a.", "a."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbertext::finished(QString::fromLatin1(c.text)), QString::fromLatin1(c.finished))
            << "\"" << c.text << "\"";
    }
}

// Digits typed into a lone "0" take its place; anything else follows the
// text as typed.
TEST(NumberText, DigitsTakeTheLoneZerosPlace)
{
    struct Case {
        const char* text;
        const char* typed;
        bool over;
    };
    // The text must be exactly "0" and the typed part must be digits only and not empty. Typing
    // "0" over "0" therefore leaves one zero, while "." is appended so that "0." can begin a
    // decimal.
    const Case cases[] = {
        {"0", "2", true},    {"0", "0", true},  {"0", "25", true}, {"0", ".", false}, {"0", "2.5", false},
        {"00", "2", false},  {"10", "2", false}, {"0.", "5", false}, {"", "2", false}, {"0", "", false},
        {"0", "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typedOverLoneZero(QString::fromLatin1(c.text), QString::fromLatin1(c.typed)), c.over)
            << "\"" << c.text << "\" then \"" << c.typed << "\"";
    }
}

} // namespace

/*
 * Turns the texts of an order form into decisions without keeping any state. Two number readers
 * serve different needs: decimalMicros gives a 64-bit count of millionths, from which decimalText
 * writes a number, while decimalDigits keeps views of the digits, from which compareDecimals
 * orders numbers of any length. The zero test, the below-one test, the proposed price and the
 * warning line all rest on compareDecimals. Account choice, code editing and the order check work
 * on plain texts and indexes.
 */
#include "ui/trade-kit/EntrustRules.h"

#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <algorithm>
#include <limits>

namespace entrust {

// Gathers the whole part and the fraction as separate integers and joins them at the end. "-1.25"
// gives whole 1 and fraction 25 with two digits, padded to 250000, so the result is -1250000.
qint64 decimalMicros(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool negative = false;
    qsizetype i = 0;
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        negative = t.at(0) == u'-';
        i = 1;
    }
    qint64 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool point = false;
    bool digits = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        // A second point lands here too, so "1.2.3" reads 0 as malformed text.
        if (!c.isDigit())
            return 0;
        digits = true;
        const int d = c.digitValue();
        if (!point) {
            // Beyond what millionths of a 64-bit integer hold: out of range.
            if (whole > (std::numeric_limits<qint64>::max() / 1'000'000 - 1) / 10)
                return 0;
            whole = whole * 10 + d;
        } else if (fractionDigits < 6) {
            // Digits after the sixth are still checked but dropped without rounding: "1.2345678"
            // gives 1234567.
            fraction = fraction * 10 + d;
            ++fractionDigits;
        }
    }
    // A lone sign or point passes the loop without a digit and reads 0.
    if (!digits)
        return 0;
    for (; fractionDigits < 6; ++fractionDigits)
        fraction *= 10;
    const qint64 value = whole * 1'000'000 + fraction;
    return negative ? -value : value;
}

namespace {

// A decimal text split into sign and significant digits: the whole part
// without leading zeros, the fraction without trailing zeros. Zero (also
// for empty or malformed text) has no digits and no sign.
struct DecimalDigits {
    // The views point into the caller's text, which must outlive this struct.
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

DecimalDigits decimalDigits(QStringView t)
{
    t = t.trimmed();
    DecimalDigits out;
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.sliced(1);
    }
    const qsizetype point = t.indexOf(u'.');
    QStringView whole = point < 0 ? t : t.first(point);
    QStringView fraction = point < 0 ? QStringView() : t.sliced(point + 1);
    const auto digitsOnly = [](QStringView part) {
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        return true;
    };
    // One side of the point may be empty, so "5." and ".5" are numbers, but "." alone is not.
    if (whole.size() + fraction.size() == 0 || !digitsOnly(whole) || !digitsOnly(fraction))
        return out;
    // Stripping gives equal values equal digits, which the comparison relies on: "007.50" and
    // "7.5" both become "7" and "5".
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.sliced(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    out.whole = whole;
    out.fraction = fraction;
    // "-0.00" loses its sign here, otherwise it would compare as less than "0".
    out.negative = negative && !(whole.isEmpty() && fraction.isEmpty());
    return out;
}

// The order of the magnitudes.
int compareMagnitudes(const DecimalDigits& a, const DecimalDigits& b)
{
    // Without leading zeros the longer whole part is the larger number, "100" over "99". At equal
    // length the text order is the number order.
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = a.whole.compare(b.whole); c != 0)
        return c < 0 ? -1 : 1;
    // Fractions compare as texts once the shorter is padded with zeros,
    // which the text comparison does: a prefix is the smaller.
    if (const int c = a.fraction.compare(b.fraction); c != 0)
        return c < 0 ? -1 : 1;
    return 0;
}

} // namespace

QString decimalText(const QString& text, int digits)
{
    const qint64 micros = decimalMicros(text);
    const qint64 magnitude = micros < 0 ? -micros : micros;
    int shown = std::clamp(digits, 0, 6);
    qint64 unit = 1'000'000;
    for (int d = 0; d < shown; ++d)
        unit /= 10;
    // Adds decimals until the unit divides the value. For "0.0005" with 3 digits the magnitude is
    // 500 and the unit 1000, which leaves a remainder; with 4 digits the unit is 100 and the
    // fraction is 5, padded to "0005".
    while (shown < 6 && magnitude % unit != 0) {
        ++shown;
        unit /= 10;
    }
    QString out = micros < 0 ? QStringLiteral("-") : QString();
    out += QString::number(magnitude / 1'000'000);
    if (shown > 0)
        out += u'.' + QStringLiteral("%1").arg(magnitude % 1'000'000 / unit, shown, 10, QLatin1Char('0'));
    return out;
}

int compareDecimals(const QString& a, const QString& b)
{
    const DecimalDigits x = decimalDigits(a);
    const DecimalDigits y = decimalDigits(b);
    // Zero carries no sign, so differing signs settle the order by themselves.
    if (x.negative != y.negative)
        return x.negative ? -1 : 1;
    const int magnitude = compareMagnitudes(x, y);
    // For two negative numbers the larger magnitude is the smaller value, as with -2 and -1.
    return x.negative ? -magnitude : magnitude;
}

bool isZeroPrice(const QString& text)
{
    // An empty text has no digits, so it stands for zero in this comparison.
    return compareDecimals(text, QString()) == 0;
}

bool isBelowOne(const QString& text)
{
    return compareDecimals(text, QStringLiteral("1")) < 0;
}

QString proposedPrice(bool sell, const QString& ask1, const QString& bid1, const QString& latest,
                      const QString& previousClose)
{
    const QString& best = sell ? bid1 : ask1;
    if (!isZeroPrice(best))
        return best;
    if (!isZeroPrice(latest))
        return latest;
    // Returned without a zero test, so the result can still be empty or zero when the quote has no
    // price at all.
    return previousClose;
}

PriceFormat priceFormat(const QString& decimals)
{
    bool ok = false;
    const int n = decimals.trimmed().toInt(&ok);
    // The empty braces give the struct's defaults, including keepText, which the other two returns
    // switch off.
    if (!ok || n < 0)
        return {};
    if (n > 3)
        return {3, 0.001f, false};
    // One division by ten per decimal: n = 2 goes 1, 0.1, 0.01, and n = 0 leaves a step of 1.
    float step = 1.0f;
    for (int i = 0; i < n; ++i)
        step /= 10.0f;
    return {n, step, false};
}

int chooseAccount(const QStringList& marketTypes, const QStringList& flags, const QString& market, int current)
{
    int firstOfMarket = -1;
    for (int i = 0; i < marketTypes.size(); ++i) {
        if (marketTypes.at(i) != market)
            continue;
        // Remembers the first match but keeps looking for a flagged one. With market types A, B, B
        // and flags 0, 0, 1, market B gives row 2; with no flag set to 1 it gives row 1.
        if (firstOfMarket < 0)
            firstOfMarket = i;
        if (!flags.isEmpty() && flags.value(i) == QLatin1String("1"))
            return i;
    }
    if (firstOfMarket >= 0)
        return firstOfMarket;
    return flags.isEmpty() ? current : 0;
}

int chooseAccount(AccountPolicy policy, const QStringList& marketTypes, const QStringList& flags,
                  const QString& market, int current, qsizetype accountCount)
{
    // Starting from current means that under the two match policies a market without an account
    // leaves the row as it was.
    int row = current;
    if (policy == AccountPolicy::FlaggedFirst) {
        row = chooseAccount(marketTypes, flags, market, current);
    } else {
        for (int i = 0; i < marketTypes.size(); ++i) {
            if (marketTypes.at(i) != market)
                continue;
            // Without the break each later match overwrites the row: for market types A, B, A and
            // market A, FirstMatch ends at 0 and LastMatch at 2.
            row = i;
            if (policy == AccountPolicy::FirstMatch)
                break;
        }
    }
    // current comes from the caller and may itself be out of range, so the check covers it as well
    // as the matched rows.
    return row >= 0 && row < accountCount ? row : -1;
}

bool isAccountRow(int row, std::initializer_list<qsizetype> listSizes)
{
    if (row < 0)
        return false;
    // The shortest list decides: row 2 fails for sizes 3 and 2. With no lists at all, a row of 0
    // or more passes.
    for (const qsizetype size : listSizes) {
        if (row >= size)
            return false;
    }
    return true;
}

CodeEdit codeEdit(const QString& text, bool editing, int length, int cut)
{
    CodeEdit edit;
    if (text.isEmpty())
        return edit;
    // Both requests can be set at once. With length and cut 6, "60000" only clears, "600000" only
    // looks up, and "6000001" clears and looks up "600000" while editing.
    edit.clear = text.size() != length;
    if (text.size() < length || !editing)
        return edit;
    edit.lookUp = true;
    edit.code = text.left(cut);
    return edit;
}

QString warningLine(bool sell, const QString& price, const QString& quantity, const QString& maximum,
                    const QString& upperLimit, const QString& lowerLimit)
{
    const bool aboveLimit = !upperLimit.isEmpty() && compareDecimals(price, upperLimit) > 0;
    const bool belowLimit = !lowerLimit.isEmpty() && compareDecimals(price, lowerLimit) < 0;
    // An empty maximum reads 0, so a positive quantity then counts as over it.
    const bool overMaximum = compareDecimals(quantity, maximum) > 0;
    const QString side = sell ? QStringLiteral("卖出") : QStringLiteral("买入");
    const QString most = sell ? QStringLiteral("最大可卖") : QStringLiteral("最大可买");
    const QString tail = QStringLiteral("交易可能不会成功!");
    const QString above = side + QStringLiteral("的价格高于涨停价,");
    const QString below = side + QStringLiteral("的价格低于跌停价,");
    const QString over = side + QStringLiteral("数量大于") + most + u',';
    // Tested before the price rule alone, which would return without the quantity part.
    if (aboveLimit && overMaximum)
        return above + over + tail;
    if (belowLimit && overMaximum)
        return below + over + tail;
    if (aboveLimit)
        return above + tail;
    if (belowLimit)
        return below + tail;
    if (overMaximum)
        return over + tail;
    return QString();
}

QString confirmationText(const QString& account, const QString& name, const QString& code, const QString& quantity,
                         const QString& price, const QString& warning)
{
    return tradekit::orderConfirmationText({{QStringLiteral("股东账号"), account},
                                              {QStringLiteral("股票名称"), name},
                                              {QStringLiteral("股票代码"), code},
                                              {QStringLiteral("委托数量"), quantity},
                                              {QStringLiteral("委托价格"), price}},
                                             warning);
}

QString checkOrder(const QString& code, const QString& price, const QString& quantity)
{
    using namespace tradekit::checktext;
    // The order of the rows is the order of the alerts: a four-digit code with an empty price
    // reports the price first, and an empty code is reported as missing, not as too short.
    return tradekit::firstFailure({{code.isEmpty(), missing(u"股票代码")},
                                   {price.isEmpty(), missing(u"买入价格")},
                                   {quantity.isEmpty(), missing(u"买入数量")},
                                   {code.size() != 6, wholeCode(u"股票代码", 6)}});
}

} // namespace entrust

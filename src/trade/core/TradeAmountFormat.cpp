#include "trade/core/TradeAmountFormat.h"

#include "util/Util.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <string>

namespace TradeAmountFormat {

namespace {

constexpr float kWan = 10000.0f;
constexpr float kYi = 100000000.0f;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

float floatValue(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;

    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    std::string digits;  // mantissa digits and point, as from_chars reads them
    qsizetype intDigits = 0;
    qsizetype fracDigits = 0;
    while (i < n && isDigit(text.at(i))) {
        digits.push_back(char(text.at(i).unicode()));
        ++intDigits;
        ++i;
    }
    if (i < n && text.at(i) == u'.') {
        digits.push_back('.');
        ++i;
        while (i < n && isDigit(text.at(i))) {
            digits.push_back(char(text.at(i).unicode()));
            ++fracDigits;
            ++i;
        }
    }
    if (intDigits + fracDigits == 0)
        return 0.0f;

    // An exponent counts only when digits follow its "e" (and sign).
    qint64 exponent = 0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-')) {
            expNegative = text.at(j) == u'-';
            ++j;
        }
        if (j < n && isDigit(text.at(j))) {
            for (; j < n && isDigit(text.at(j)); ++j) {
                if (exponent < 100000)  // far past any float; stops the count overflowing
                    exponent = exponent * 10 + (text.at(j).unicode() - u'0');
            }
            if (expNegative)
                exponent = -exponent;
        }
    }

    // Decimal magnitude of the first significant digit, so that values far
    // outside a double's range are settled without parsing them.
    qint64 magnitude = 0;
    bool nonZero = false;
    qsizetype pos = 0;
    for (char c : digits) {
        if (c == '.')
            continue;
        if (c != '0') {
            nonZero = true;
            magnitude = pos < intDigits ? intDigits - 1 - pos : -(pos - intDigits + 1);
            break;
        }
        ++pos;
    }
    if (!nonZero)
        return negative ? -0.0f : 0.0f;
    magnitude += exponent;
    if (magnitude > 300)
        return negative ? -INFINITY : INFINITY;
    if (magnitude < -300)
        return negative ? -0.0f : 0.0f;

    digits.push_back('e');
    digits += std::to_string(exponent);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc())
        return 0.0f;
    if (value > double(FLT_MAX))
        return negative ? -INFINITY : INFINITY;
    return negative ? -float(value) : float(value);
}

QString FormatNum(float value)
{
    if (!(value > 0.0f) || !std::isfinite(value))
        return QStringLiteral("--");
    if (value < kWan)
        return QStringLiteral("");

    const bool yi = value >= kYi;
    const int split = yi ? 8 : 4;
    // "%f" of the float widened to double; the integer digits are what count.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::fixed, 6);
    if (ec != std::errc())
        return QStringLiteral("--");
    const std::string_view printed(buf, size_t(end - buf));
    const std::string_view whole = printed.substr(0, printed.find('.'));
    // At least 10000 (or 100000000) has split + 1 integer digits, so both
    // parts below are always there.
    const size_t s = whole.size() - size_t(split);
    const QString text = QString::fromLatin1(whole.substr(0, s)) + u'.' + QString::fromLatin1(whole.substr(s, 2));
    return Util::FormatDStr(floatValue(text), 7, 2) + (yi ? u'亿' : u'万');
}

QString getAmountString(const QString& amount)
{
    const float value = floatValue(amount);
    if (value == 0.0f)
        return amount;
    if (!std::isfinite(value))
        return QStringLiteral("--");
    if (value >= kWan)
        return FormatNum(value);
    return Util::FormatDStr(value, 7, 2);
}

} // namespace TradeAmountFormat

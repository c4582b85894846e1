/*
 * Checks and tidies the text of a number field one UTF-16 unit at a time, keeping nothing between
 * calls. The rule check judges a whole candidate text, while the other functions deal with the
 * lone zero, the trailing point and the point key.
 */
#include "util/NumberText.h"

#include <algorithm>

namespace numbertext {

bool fits(const Rule& rule, QStringView text)
{
    if (text.size() > rule.maxLength)
        return false;
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            continue;
        // One point, after a digit.
        if (c != u'.' || !rule.point || point >= 0 || i == 0)
            return false;
        point = i;
    }
    // With decimals at 2, "1.25" has size 4 and its point at 1, so 4 - 1 - 1 = 2 digits pass. "1."
    // counts 0 and passes too, which lets the user go on typing.
    return point < 0 || rule.decimals < 0 || text.size() - point - 1 <= rule.decimals;
}

QString finished(QStringView text)
{
    if (text.size() >= 2 && text.endsWith(u'.')) {
        const char16_t before = text.at(text.size() - 2).unicode();
        if (before >= u'0' && before <= u'9')
            return text.chopped(1).toString();
    }
    return text.toString();
}

bool typedOverLoneZero(QStringView text, QStringView typed)
{
    // The empty case must be refused here, because all_of is true for an empty range.
    if (text != u"0" || typed.isEmpty())
        return false;
    return std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool hasDecimalPoint(QStringView typed)
{
    return std::any_of(typed.begin(), typed.end(), [](QChar c) {
        return c == u'.' || c == u'\uFF0E' || c == u'\u3002' || c == u'\uFF61';
    });
}

} // namespace numbertext

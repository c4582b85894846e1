/*
 * Turns text into pinyin initials through a table indexed by UTF-16 unit, with a separate rule for
 * units outside the table.
 */
#include "speech/LanguageUtil.h"

namespace {

constexpr char16_t kPinyinFirst = 0x4E00;
constexpr char16_t kPinyinLast = 0x9FA5;

constexpr char kPinyinTable[] =
#include "PinyinInitials.inc"
    ;

// One letter per unit, 20902 in all; the literal's closing zero is not counted.
static_assert(sizeof(kPinyinTable) - 1 == kPinyinLast - kPinyinFirst + 1);

} // namespace

char LanguageUtil::pinyinInitial(char16_t unit)
{
    if (unit < kPinyinFirst || unit > kPinyinLast)
        return 0;
    return kPinyinTable[unit - kPinyinFirst];
}

QString LanguageUtil::pinyinFirstLetters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (const char letter = pinyinInitial(unit)) {
            out.append(QLatin1Char(letter));
            continue;
        }
        if (unit == kPinyinLast + 1)
            continue;
        const auto low = static_cast<signed char>(unit & 0xFF);
        // U+3000, the ideographic space, has low byte 0 and vanishes here.
        if (low == 0)
            continue;
        out.append(QChar(static_cast<char16_t>(static_cast<qint16>(low))));
    }
    return out;
}

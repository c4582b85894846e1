#pragma once
// Pinyin initials: how the security search matches a spoken name
// (中国平安 -> zgpa).

#include <QtCore/QString>

class LanguageUtil {
public:
    // Each UTF-16 unit from U+4E00 to U+9FA5 becomes the initial of its
    // Mandarin reading; U+9FA6 and zero bytes give nothing; any other unit
    // gives its low byte as a signed byte widened back (ASCII passes, bytes
    // 0x80-0xFF become U+FF80-U+FFFF). The output is as long as it needs to be.
    [[nodiscard]] static QString pinyinFirstLetters(const QString& text);
    // The table's letter for one code point of U+4E00..U+9FA5, else 0.
    [[nodiscard]] static char pinyinInitial(char16_t unit);
};

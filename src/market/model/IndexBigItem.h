#pragma once
// One big order in the market of an index (answer 2932).
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

#include <optional>

class IndexBigItem {
public:
    int type = 0;  // 0 big buy, 1 big sell, 2 institutions buying, 3 institutions selling
    int time = 0;  // HHMM
    int vol = 0;
    QString code;
    QString name;
    QString strtype;
    QString strtime;
    QString strvol;

    QString getCodeString() const { return code; }
    QString getNameString() const { return name; }
    Color getCodeColor() const;  // pale yellow
    Color getNameColor() const;  // orange
    // The kind's name; an unknown kind clears the text and gives a null text.
    QString getTypeString();
    // Red for 0 and 2, green for 1 and 3, none for an unknown kind.
    std::optional<Color> getTypeColor() const;
    // "09:35" from 935.
    QString getTimeString();
    Color getTimeColor() const;  // white
    // With the 万 unit from 10,000.
    QString getVolString();
    Color getVolColor() const;
};

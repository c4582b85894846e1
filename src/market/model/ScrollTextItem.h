#pragma once
// One line of the scrolling ticker text (answer 2913).

#include <QtCore/QString>

struct ScrollTextItem {
    int scroll_type = 0;   // the line's type byte, signed
    QString text;          // the line
    QString strBSString;   // carried for the ticker views; never filled by the engine

    bool operator==(const ScrollTextItem&) const = default;
};

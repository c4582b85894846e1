#pragma once
// Basic information of one fund (packet 2310): its code, name, security type
// and decimal count. The engine holds the one of the last answer; the fund's
// net-value trend points are formatted with its type and decimals.
//
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class OpenFundStatic {
public:
    int market = 0;   // market number of the code's two letters (0 without them)
    int type = 0;     // security type: chooses the width of a value text
    int bit = 0;      // decimal count of the fund's values
    QString code;     // two market letters and the number
    QString name;

    QString getCodeString() const { return code; }
    QString getNameString() const { return name; }
    // Both code yellow.
    Color getCodeColor() const { return Color{1.0f, 1.0f, 0.32f, 1.0f}; }
    Color getNameColor() const { return Color{1.0f, 1.0f, 0.32f, 1.0f}; }
};

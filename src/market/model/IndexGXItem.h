#pragma once
// One member stock's contribution to its index (answer 2929).
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class IndexGXItem {
public:
    int bit = 0;    // contribution to the index, hundredths of a point
    int value = 0;  // change of the stock, 1/10,000
    QString code;
    QString name;
    QString strbit;
    QString strvalue;

    QString getCodeString() const { return code; }
    QString getNameString() const { return name; }
    Color getCodeColor() const;   // white
    Color getNameColor() const;   // orange
    // Two decimals within five characters: "1.23" for 123.
    QString getBitString();
    // Red for a positive contribution, green negative, white none.
    Color getBitColor() const;
    // Per cent without the sign: "1.50" for 150.
    QString getValueString();
    // The row is coloured by its contribution, not by the stock's change.
    Color getValueColor() const;
};

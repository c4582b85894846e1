#pragma once
// One order book (answer 2204): the previous close and the bid and ask
// levels in answer order (a full book has ten: five each side).
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Main thread only.

#include "util/Color.h"
#include "util/Util.h"

#include <QtCore/QList>
#include <QtCore/QString>

class BuySellItem {
public:
    int price = 0;
    int vol = 0;
    QString strprice;
    QString strvol;

    // Price text with the width and decimals of the given security, or of the
    // security on screen when none is given (Util::getSecurityType/Bit).
    QString getPriceString(const CurrentSecurityInfo* stat = nullptr);
    // Up/down colour of price against the previous close of the book.
    Color getPriceColor() const;
    QString getVolString();
    Color getVolColor() const;

    // The previous close of the book this level belongs to; the book sets it
    // when it takes the level, so a level colours itself without reaching
    // back into the engine (whose current book it belongs to while shown).
    int bookLastclose() const { return m_bookLastclose; }
    void setBookLastclose(int lastclose) { m_bookLastclose = lastclose; }

private:
    int m_bookLastclose = 0;
};

class BuySellData {
public:
    int lastclose = 0;
    int count = 0;                   // levels in the answer
    QList<BuySellItem> buysellitem;  // in answer order
};

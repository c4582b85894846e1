#pragma once
// One futures or commodity product of a product-list page (answer 2938).
//
// Up/down colours and changes are taken against the reference price: the
// previous settlement when it is not 0, else the previous close.
// Getters ending in String build a text, keep it in the matching str field
// and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class ProductListItem {
public:
    int market = 0;       // market number of the code
    int medain = 0;       // decimal count of the prices
    short unit = 0;       // contract unit
    int newprice = 0;
    int lastclose = 0;
    int volume = 0;
    int highprice = 0;
    int lowprice = 0;
    int openprice = 0;
    int amount = 0;       // packed (Util::convertVal)
    int settlement = 0;
    int ysettlement = 0;
    int position = 0;     // open interest, plain integer
    int yposition = 0;    // previous open interest, packed
    QString code;
    QString name;
    QString strnewprice;
    QString strlastclose;
    QString strvolume;
    QString strhighprice;
    QString strlowprice;
    QString stropenprice;
    QString stramount;
    QString strsettlement;
    QString strysettlement;
    QString strposition;
    QString strdaydiff;
    QString strzf;
    QString strzd;

    // ysettlement when it is not 0, else lastclose.
    int referencePrice() const { return ysettlement != 0 ? ysettlement : lastclose; }

    QString getProductCodeString() const { return code; }
    Color getProductCodeColror() const;
    QString getProductNameString() const { return name; }
    Color getProductNameColor() const;
    QString getNewPriceString();
    Color getNewPriceColor() const;
    // Signed change in per cent without "%"; "--" for no price, "0.00" for
    // no change.
    QString getZFString();
    Color getZFColor() const;
    // Price change; "--" for no price, "0.00" for no change.
    QString getZDString();
    Color getZDColor() const;
    QString getLastCloseString();
    Color getLastCloseColor() const;
    QString getVolumeString();
    Color getVolumeColor() const;
    QString getHighPriceString();
    Color getHighPriceColor() const;
    QString getLowPriceString();
    Color getLowPriceColor() const;
    QString getOpenPriceString();
    Color getOpenPriceColor() const;
    QString getAmountString();
    Color getAmountColor() const;
    QString getSettlementString();
    Color getSettlementColor() const;
    QString getYSettlementString();
    Color getYSettlementColor() const;
    QString getPositionString();
    Color getPositionColor() const;
    // Change of the open interest; "--" when it fell or stayed (the volume
    // formatter shows nothing at or below 0), while the colour still shows it.
    QString getDayDiffString();
    Color getDayDiffColor() const;

private:
    QString price12(int value) const;
};

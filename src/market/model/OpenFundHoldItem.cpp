#include "market/model/OpenFundHoldItem.h"

#include "util/Util.h"

#include <cstdlib>

QString OpenFundHoldItem::keepHundredths(QString& text, int value)
{
    text = Util::FormatPrice(value, 5, 2);
    return text;
}

QString OpenFundHoldItem::getFundDiffPerString()
{
    // Without a previous holding there is nothing to compare with (and no
    // divisor): d stays 0.
    const qint64 d = nowStock != 0 && prestock != 0 ? std::llabs(qint64(nowStock) - qint64(prestock)) : 0;
    if (nowStock == 0) {
        strDiffPer = QStringLiteral("--");
    } else if (d == 0) {
        strDiffPer = QStringLiteral("0.00%");
    } else {
        const QString t = Util::FormatPerWithUnit(static_cast<float>(d) / static_cast<float>(prestock));
        strDiffPer = nowStock < prestock ? u'-' + t : t;
    }
    return strDiffPer;
}

#include "market/model/OpenFundHoldItem.h"

#include "util/Util.h"

#include <cstdlib>

namespace {

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

QString hundredths(int value)
{
    return Util::FormatPrice(value, 5, 2);
}

} // namespace

Color OpenFundHoldItem::getCodeColor() const
{
    return kWhite;
}

Color OpenFundHoldItem::getNameColor() const
{
    return kWhite;
}

QString OpenFundHoldItem::getNowStockString()
{
    strnowstock = hundredths(nowStock);
    return strnowstock;
}

Color OpenFundHoldItem::getNowStockColor() const
{
    return kWhite;
}

QString OpenFundHoldItem::getFundPerString()
{
    strfundper = hundredths(fundper);
    return strfundper;
}

Color OpenFundHoldItem::getFundPerColor() const
{
    return kWhite;
}

QString OpenFundHoldItem::getFundStockString()
{
    strfundstock = hundredths(fundstock);
    return strfundstock;
}

Color OpenFundHoldItem::getFundStockColor() const
{
    return kWhite;
}

QString OpenFundHoldItem::getPreStockString()
{
    strprestock = hundredths(prestock);
    return strprestock;
}

Color OpenFundHoldItem::getPreStockColor() const
{
    return kWhite;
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

Color OpenFundHoldItem::getFundDiffPerColor() const
{
    return kWhite;
}

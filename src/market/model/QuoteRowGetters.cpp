#include "market/model/QuoteRowGetters.h"

#include "market/model/OptionList.h"
#include "market/model/StockList.h"
#include "util/Util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

using namespace colors;

QString missing()
{
    return QStringLiteral("--");
}

QString price(int value, int bit)
{
    return Util::FormatPrice(value, 12, bit);
}

} // namespace

// --- code and prices --------------------------------------------------------------------

template <typename Row>
Color QuoteRowGetters<Row>::getStockCodeColor() const
{
    return kLightYellow;
}

template <typename Row>
QString QuoteRowGetters<Row>::keepPrice(QString Row::*text, int Row::*value)
{
    Row& r = row();
    r.*text = price(r.*value, r.bit);
    return r.*text;
}

template <typename Row>
Color QuoteRowGetters<Row>::upDownColor(int value) const
{
    return Util::getColorFromPrice(value, row().lastcloseprice);
}

template <typename Row>
Color QuoteRowGetters<Row>::getLastClosePriceColor() const
{
    return kWhite;
}

// --- volume and turnover colour -----------------------------------------------------------

template <typename Row>
Color QuoteRowGetters<Row>::getAmountColor() const
{
    return kYellow;
}

template <typename Row>
QString QuoteRowGetters<Row>::getVolString()
{
    Row& r = row();
    r.strvol = Util::FormatVolume(r.vol);
    return r.strvol;
}

template <typename Row>
Color QuoteRowGetters<Row>::getVolColor() const
{
    return kDimYellow;
}

// --- change, amplitude, price change ------------------------------------------------------

template <typename Row>
float QuoteRowGetters<Row>::changeRatio() const
{
    const Row& r = row();
    if (r.newprice < 1 || r.lastcloseprice < 1)
        return 0.0f;
    return static_cast<float>(qint64(r.newprice) - qint64(r.lastcloseprice)) /
           static_cast<float>(r.lastcloseprice);
}

template <typename Row>
QString QuoteRowGetters<Row>::keepChange(bool withUnit)
{
    Row& r = row();
    if (r.newprice == 0)
        r.strzf = missing();
    else if (r.newprice == r.lastcloseprice)
        r.strzf = withUnit ? QStringLiteral("0.00%") : QStringLiteral("0.00");
    else
        r.strzf = withUnit ? Util::FormatPerWithUnit(changeRatio()) : Util::FormatPer(changeRatio());
    return r.strzf;
}

template <typename Row>
Color QuoteRowGetters<Row>::getZFColor() const
{
    if (row().newprice == 0)
        return kWhite;
    return upDownColor(row().newprice);
}

template <typename Row>
QString QuoteRowGetters<Row>::getZFStringWithUnitEx()
{
    Row& r = row();
    keepChange(true);
    // Without a previous close there is no ratio, and "--" takes no sign.
    const float ratio = changeRatio();
    if (r.newprice > r.lastcloseprice && ratio != 0.0f)
        r.strzf = u'+' + Util::FormatPerWithUnit(ratio);
    return r.strzf;
}

template <typename Row>
QString QuoteRowGetters<Row>::getZFFString()
{
    Row& r = row();
    float a = 0.0f;
    if (r.highprice > 0 && r.lastcloseprice != 0)
        a = static_cast<float>(std::llabs(qint64(r.lowprice) - qint64(r.highprice))) /
            static_cast<float>(r.lastcloseprice);
    r.strzff = r.newprice != 0 ? Util::FormatPer(a) : missing();
    return r.strzff;
}

template <typename Row>
QString QuoteRowGetters<Row>::getZDString()
{
    Row& r = row();
    if (r.newprice == 0) {
        r.strzd = missing();
    } else if (r.newprice == r.lastcloseprice) {
        r.strzd = QStringLiteral("0.00");
    } else {
        const qint64 diff = r.newprice < 1 ? 0 : std::llabs(qint64(r.newprice) - qint64(r.lastcloseprice));
        r.strzd = price(Util::clampToInt(diff), r.bit);
        // "--" (no price) takes no sign.
        if (diff != 0 && r.newprice < r.lastcloseprice)
            r.strzd = u'-' + r.strzd;
    }
    return r.strzd;
}

template <typename Row>
Color QuoteRowGetters<Row>::getZDColor() const
{
    return getZFColor();
}

template class QuoteRowGetters<StockList>;
template class QuoteRowGetters<OptionList>;

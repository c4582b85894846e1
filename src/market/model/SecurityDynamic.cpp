/*
 * Turns the raw integers of a live quote into display texts and colours. Getters that need the
 * type, decimals or reference prices fetch them through SecurityStatic::infoOf, then pass the
 * numbers to the helpers at the top or straight to Util. The helpers settle a missing or unchanged
 * price before anything is divided or formatted. Text getters overwrite a str field and return it;
 * several variants share one field, so it holds the result of whichever ran last. Colour getters
 * read the numbers and not the texts, so they need no earlier call.
 */
#include "market/model/SecurityDynamic.h"

#include "util/PriceChange.h"

#include <cstdlib>

namespace {

using namespace colors;

const Color kCyan{0.32f, 1.0f, 1.0f, 1.0f};
const Color kGray{0.5f, 0.5f, 0.5f, 1.0f};  // the platform's grey

// Besides being shown, this text is the marker the "Ex" helpers compare with to tell a placeholder
// from a number.
const QString kNone = QStringLiteral("--");

// The settlement when the security has one, else the previous close.
int referenceOf(const CurrentSecurityInfo& info)
{
    // Zero means no settlement here: totalequity 0 with lastclose 1000 gives 1000, while
    // totalequity 1010 with the same close gives 1010.
    return info.totalequity != 0 ? info.totalequity : info.lastclose;
}

QString withPlus(const QString& text)
{
    return QStringLiteral("+%1").arg(text);
}

// Change in per cent of price against reference, single precision. A
// reference of 0 or below has no meaningful change: "--".
QString changePercent(int price, int reference)
{
    // Tested before equality, so a price of 0 against a reference of 0 reads "--" and not "0.00%".
    if (price == 0)
        return kNone;
    if (price == reference)
        return QStringLiteral("0.00%");
    // The subtraction runs in 64 bits so that two distant int prices cannot overflow. 1050 against
    // 1000 gives 50 / 1000 = 0.05; a reference of 0 or below skips the division and hands 0 to the
    // formatter.
    const float change = reference > 0 ? float(qint64(price) - reference) / float(reference) : 0.0f;
    return Util::FormatPerWithUnit(change);
}

// The "+" of a rise only goes in front of a number.
QString changePercentEx(int price, int reference)
{
    const QString text = changePercent(price, reference);
    // Both tests are needed: with price 500 and reference 0 the price counts as higher, yet the
    // text may be the placeholder, which must stay without a sign.
    return price > reference && text != kNone ? withPlus(text) : text;
}

// Absolute change in price units, formatted to width 6 with the security's decimals. 1050 against
// 1000 with 2 decimals passes a difference of 50, which stands for 0.50.
QString changePrice(int price, int reference, int decimals)
{
    // Negative prices count as missing here, whereas changePercent treats only 0 that way.
    if (price <= 0)
        return kNone;
    // This text is fixed: an unchanged price shows two decimals whatever the decimals argument is.
    if (price == reference)
        return QStringLiteral("0.00");
    return pricechange::format(qint64(price) - reference, 6, decimals);
}

// Signed form of changePrice. A fall needs no work here because its difference is already
// negative; the placeholder is excluded as in changePercentEx.
QString changePriceEx(int price, int reference, int decimals)
{
    const QString text = changePrice(price, reference, decimals);
    return price > reference && text != kNone ? withPlus(text) : text;
}

// Filters out the two neutral cases, no price and no change, before asking Util. With reference
// 1000, prices 0 and 1000 are grey and 1050 goes to Util::getColorFromPriceEx.
Color colorEx(int price, int reference)
{
    if (price != 0 && price != reference)
        return Util::getColorFromPriceEx(price, reference);
    return kGray;
}

} // namespace

// --- SecurityDynamicItem ------------------------------------------------------------

QVariantMap SecurityDynamicItem::encodeWithCoder() const
{
    QVariantMap coder;
    coder.insert(QStringLiteral("price"), qint32(price));
    coder.insert(QStringLiteral("num"), qint32(num));
    return coder;
}

// A missing key yields an invalid QVariant, whose toInt() is 0, so an incomplete map still gives a
// usable level. The key names must match those of encodeWithCoder.
SecurityDynamicItem SecurityDynamicItem::initWithCoder(const QVariantMap& coder)
{
    SecurityDynamicItem item;
    item.price = coder.value(QStringLiteral("price")).toInt();
    item.num = coder.value(QStringLiteral("num")).toInt();
    return item;
}

// --- SecurityDynamic ------------------------------------------------------------------

SecurityDynamic SecurityDynamic::copy() const
{
    // The fields are listed by hand, so a new number added to the class must be added here too.
    // The str fields stay empty in the copy until its own getters run.
    SecurityDynamic c;
    c.newprice = newprice;
    c.openprice = openprice;
    c.highprice = highprice;
    c.lowprice = lowprice;
    c.volume = volume;
    c.total = total;
    c.sell = sell;
    c.curvol = curvol;
    c.avgprice = avgprice;
    c.settlement = settlement;
    c.position = position;
    c.incstock = incstock;
    c.ratio = ratio;
    // The level count is carried over as stored and is not recomputed from the list that follows.
    c.num = num;
    c.buysellitems.reserve(buysellitems.size());
    // Each level passes through its keyed archive, so a level field left out of encodeWithCoder or
    // initWithCoder would be lost in the copy as well.
    for (const SecurityDynamicItem& level : buysellitems)
        c.buysellitems.append(SecurityDynamicItem::initWithCoder(level.encodeWithCoder()));
    return c;
}

// Shared body of the price text getters whose width depends on the security type. The caller
// passes one of its own str fields as out; writing through that reference is what lets this method
// be const.
QString SecurityDynamic::priceString(int value, bool decimals, const SecurityStatic* staticData,
                                     QString& out) const
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    const int len = Util::GetLenCount(s.type);
    out = decimals ? Util::FormatPrice(value, len, s.median) : Util::FormatIntPrice(value, len, s.median);
    return out;
}

// Fixed-width counterpart of priceString: the type is not consulted, just the decimals. It writes
// the same str field as the plain getter of that price, so callers should keep the returned text
// if they need both.
QString SecurityDynamic::priceStringEx(int value, const SecurityStatic* staticData, QString& out) const
{
    out = Util::FormatPrice(value, 7, SecurityStatic::infoOf(staticData).median);
    return out;
}

QString SecurityDynamic::getNewPriceString(bool decimals, const SecurityStatic* staticData)
{
    return priceString(newprice, decimals, staticData, strnewprice);
}

QString SecurityDynamic::getNewPriceStringEx(const SecurityStatic* staticData)
{
    return priceStringEx(newprice, staticData, strnewprice);
}

// Compares directly through Util without the grey cases of colorEx; how a price of 0 is coloured
// is therefore decided by Util::getColorFromPrice.
Color SecurityDynamic::getNewPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, referenceOf(SecurityStatic::infoOf(staticData)));
}

// Ignores the settlement even when there is one. With totalequity 1010, lastclose 1000 and a price
// of 1005, this compares against 1000, while getNewPriceColor compares against 1010.
Color SecurityDynamic::getNewStkPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, SecurityStatic::infoOf(staticData).lastclose);
}

Color SecurityDynamic::getNewPriceColorEx(const SecurityStatic* staticData) const
{
    return colorEx(newprice, referenceOf(SecurityStatic::infoOf(staticData)));
}

Color SecurityDynamic::getNewStkPriceColorEx(const SecurityStatic* staticData) const
{
    return colorEx(newprice, SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityDynamic::getOpenPriceString(bool decimals, const SecurityStatic* staticData)
{
    return priceString(openprice, decimals, staticData, stropenprice);
}

QString SecurityDynamic::getOpenPriceStringEx(const SecurityStatic* staticData)
{
    return priceStringEx(openprice, staticData, stropenprice);
}

Color SecurityDynamic::getOpenPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(openprice, referenceOf(SecurityStatic::infoOf(staticData)));
}

Color SecurityDynamic::getOpenStkPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(openprice, SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityDynamic::getHighPriceString(bool decimals, const SecurityStatic* staticData)
{
    return priceString(highprice, decimals, staticData, strhighprice);
}

QString SecurityDynamic::getHighPriceStringEx(const SecurityStatic* staticData)
{
    return priceStringEx(highprice, staticData, strhighprice);
}

Color SecurityDynamic::getHighPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(highprice, referenceOf(SecurityStatic::infoOf(staticData)));
}

Color SecurityDynamic::getHighStkPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(highprice, SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityDynamic::getLowPriceString(bool decimals, const SecurityStatic* staticData)
{
    return priceString(lowprice, decimals, staticData, strlowprice);
}

QString SecurityDynamic::getLowPriceStringEx(const SecurityStatic* staticData)
{
    return priceStringEx(lowprice, staticData, strlowprice);
}

Color SecurityDynamic::getLowPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(lowprice, referenceOf(SecurityStatic::infoOf(staticData)));
}

Color SecurityDynamic::getLowStkPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(lowprice, SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityDynamic::getVolumeString()
{
    strvolume = Util::FormatVolumeNoUnit(volume);
    return strvolume;
}

Color SecurityDynamic::getVolumeColor() const
{
    return kCyan;
}

Color SecurityDynamic::getVolumeColorEx() const
{
    return kDimYellow;
}

// The turnover is stored packed, so it must go through Util::convertVal before it is formatted;
// the raw integer is not an amount.
QString SecurityDynamic::getTotalString()
{
    strtotal = Util::FormatAmount(Util::convertVal(total));
    return strtotal;
}

Color SecurityDynamic::getTotalColor() const
{
    return kYellow;
}

QString SecurityDynamic::getSellString()
{
    strsell = Util::FormatVolumeNoUnit(sell);
    return strsell;
}

Color SecurityDynamic::getSellColor() const
{
    return kGreen;
}

// The buy side is not stored but derived: volume 1000 with sell 400 gives 600. Widening to 64 bits
// keeps the subtraction from overflowing.
QString SecurityDynamic::getBuyString()
{
    strbuy = Util::FormatVolumeNoUnit(qint64(volume) - sell);
    return strbuy;
}

Color SecurityDynamic::getBuyColor() const
{
    return kRed;
}

QString SecurityDynamic::getCurVolString()
{
    strcurvol = Util::FormatVolumeNoUnit(curvol);
    return strcurvol;
}

Color SecurityDynamic::getCurVolColor() const
{
    return kCyan;
}

Color SecurityDynamic::getCurVolColorEx() const
{
    return kDimYellow;
}

QString SecurityDynamic::getAvgPriceString(const SecurityStatic* staticData)
{
    return priceString(avgprice, true, staticData, stravgprice);
}

Color SecurityDynamic::getAvgPriceColor() const
{
    return kWhite;
}

QString SecurityDynamic::getSettlementString(const SecurityStatic* staticData)
{
    return priceString(settlement, true, staticData, strsettlement);
}

Color SecurityDynamic::getSettlementColor() const
{
    return kWhite;
}

QString SecurityDynamic::getPositionString()
{
    strposition = Util::FormatVolumeNoUnit(position);
    return strposition;
}

Color SecurityDynamic::getPositionColor() const
{
    return kWhite;
}

QString SecurityDynamic::getIncStockString()
{
    // A change of 0 is ambiguous, so the latest price decides: with a price the open interest is
    // really unchanged and shows "0", without one there is nothing to report and it shows "--". A
    // decrease keeps its minus sign; an increase gets no plus.
    if (incstock != 0)
        strincstock = QString::number(incstock);
    else if (newprice != 0)
        strincstock = QStringLiteral("0");
    else
        strincstock = kNone;
    return strincstock;
}

Color SecurityDynamic::getIncStockColor() const
{
    return kWhite;
}

QString SecurityDynamic::getRatioString()
{
    const QString t = QString::number(ratio);
    if (ratio == 0)
        strratio = kNone;
    else if (ratio >= 1 && ratio <= 99)
        strratio = QStringLiteral("0.%1").arg(t);
    else
        strratio = QStringLiteral("%1.%2").arg(t.left(1), t.mid(1));
    return strratio;
}

Color SecurityDynamic::getRatioColor() const
{
    return kWhite;
}

// The four percentage getters all store into strzf, so a view mixing the settlement and "Stk"
// forms must use the returned texts and not read the field later.
QString SecurityDynamic::getZFString(const SecurityStatic* staticData)
{
    strzf = changePercent(newprice, referenceOf(SecurityStatic::infoOf(staticData)));
    return strzf;
}

Color SecurityDynamic::getZFColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, referenceOf(SecurityStatic::infoOf(staticData)));
}

QString SecurityDynamic::getZFStringEx(const SecurityStatic* staticData)
{
    strzf = changePercentEx(newprice, referenceOf(SecurityStatic::infoOf(staticData)));
    return strzf;
}

// Goes straight to Util::getColorFromPriceEx, so unlike getNewPriceColorEx it does not itself
// choose grey for a missing or unchanged price.
Color SecurityDynamic::getZFColorEx(const SecurityStatic* staticData) const
{
    return Util::getColorFromPriceEx(newprice, referenceOf(SecurityStatic::infoOf(staticData)));
}

QString SecurityDynamic::getZFStkString(const SecurityStatic* staticData)
{
    strzf = changePercent(newprice, SecurityStatic::infoOf(staticData).lastclose);
    return strzf;
}

Color SecurityDynamic::getZFStkColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityDynamic::getZFStkStringEx(const SecurityStatic* staticData)
{
    strzf = changePercentEx(newprice, SecurityStatic::infoOf(staticData).lastclose);
    return strzf;
}

Color SecurityDynamic::getZFStkColorEx(const SecurityStatic* staticData) const
{
    return Util::getColorFromPriceEx(newprice, SecurityStatic::infoOf(staticData).lastclose);
}

// The raw difference in price units, 1050 against 1000 giving 50. It is computed in 64 bits and
// then narrowed to int.
int SecurityDynamic::getZFVal(const SecurityStatic* staticData) const
{
    return int(qint64(newprice) - referenceOf(SecurityStatic::infoOf(staticData)));
}

QString SecurityDynamic::getZFFString(const SecurityStatic* staticData)
{
    const int lastclose = SecurityStatic::infoOf(staticData).lastclose;
    float amplitude = 0.0f;
    // The guard avoids dividing by a zero close and leaves the amplitude at 0 before there is a
    // high. High 1050, low 1000 and close 1000 give 50 / 1000 = 0.05.
    if (highprice > 0 && lastclose != 0)
        amplitude = float(std::llabs(qint64(lowprice) - highprice)) / float(lastclose);
    strzff = Util::FormatPer(amplitude);
    return strzff;
}

Color SecurityDynamic::getZFFColor() const
{
    return kWhite;
}

QString SecurityDynamic::getZDString(const SecurityStatic* staticData)
{
    // One snapshot supplies both the reference and the decimals, so the two belong to the same
    // security.
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    strzd = changePrice(newprice, referenceOf(s), s.median);
    return strzd;
}

// The price change and the percentage change compare the same pair of numbers, so the colour is
// delegated to keep both columns alike.
Color SecurityDynamic::getZDColor(const SecurityStatic* staticData) const
{
    return getZFColor(staticData);
}

QString SecurityDynamic::getZDStringEx(const SecurityStatic* staticData)
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    strzd = changePriceEx(newprice, referenceOf(s), s.median);
    return strzd;
}

Color SecurityDynamic::getZDColorEx(const SecurityStatic* staticData) const
{
    return getZFColorEx(staticData);
}

QString SecurityDynamic::getZDStkString(const SecurityStatic* staticData)
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    strzd = changePrice(newprice, s.lastclose, s.median);
    return strzd;
}

Color SecurityDynamic::getZDStkColor(const SecurityStatic* staticData) const
{
    return getZFStkColor(staticData);
}

// Shares strzd with the other three price-change getters; it differs from getZDStringEx in
// comparing with the previous close alone.
QString SecurityDynamic::getZDStkStringEx(const SecurityStatic* staticData)
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    strzd = changePriceEx(newprice, s.lastclose, s.median);
    return strzd;
}

Color SecurityDynamic::getZDStkColorEx(const SecurityStatic* staticData) const
{
    return getZFStkColorEx(staticData);
}

QString SecurityDynamic::getDayDiffString(const SecurityStatic* staticData)
{
    // The previous open interest is packed and has to be widened, while this quote's own position
    // is a plain integer. Position 1200 against a widened 1000 gives 200.
    const qint64 previous = Util::convertVal(SecurityStatic::infoOf(staticData).yposition);
    strdaydiff = Util::FormatVolumeNoUnit(qint64(position) - previous);
    return strdaydiff;
}

Color SecurityDynamic::getDayDiffColor() const
{
    return kWhite;
}

QString SecurityDynamic::getHSString(const SecurityStatic* staticData)
{
    // The base is taken as unsigned: a negative packed value is not a base.
    const quint64 base = quint64(Util::convertVal(SecurityStatic::infoOf(staticData).yposition));
    // A base of 0 gives a rate of 0 without dividing. A negative base becomes a huge unsigned
    // number, so the quotient comes out practically 0: volume 500 over a base of -1000 is 500 over
    // about 1.8e19.
    strhs = Util::FormatPer(base != 0 ? float(volume) / float(base) : 0.0f);
    return strhs;
}

Color SecurityDynamic::getHSColor() const
{
    return kLightYellow;
}

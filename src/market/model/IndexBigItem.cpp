/*
 * Gives the texts and colours of one big-order entry, where the type code selects both the wording
 * and the buy or sell colour.
 */
#include "market/model/IndexBigItem.h"

#include "market/model/Level2Catter.h"
#include "util/Util.h"

namespace {

using namespace colors;
} // namespace

Color IndexBigItem::getCodeColor() const
{
    return kLightYellow;
}

Color IndexBigItem::getNameColor() const
{
    return kOrange;
}

QString IndexBigItem::getTypeString()
{
    switch (type) {
    case 0: strtype = QStringLiteral("大笔买入"); break;
    case 1: strtype = QStringLiteral("大笔卖出"); break;
    case 2: strtype = QStringLiteral("机构吃货"); break;
    case 3: strtype = QStringLiteral("机构吐货"); break;
    // Assigning an empty text clears what an earlier known type left in strtype.
    default: strtype = QString(); break;
    }
    return strtype;
}

std::optional<Color> IndexBigItem::getTypeColor() const
{
    switch (type) {
    case 0:
    case 2: return kRed;
    case 1:
    case 3: return kGreen;
    // An unknown type has no colour, so the caller must check the result and choose its own.
    default: return std::nullopt;
    }
}

QString IndexBigItem::getTimeString()
{
    strtime = Level2CatterItem::formatHHMM(time);
    return strtime;
}

Color IndexBigItem::getTimeColor() const
{
    return kWhite;
}

QString IndexBigItem::getVolString()
{
    strvol = Util::FormatVolume(vol);
    return strvol;
}

Color IndexBigItem::getVolColor() const
{
    return kDimYellow;
}

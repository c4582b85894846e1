// Display formatting: prices, percentages, volumes and amounts, up/down
// colours, the current security, markets and chart axis mapping.

#include "util/PriceChange.h"
#include "util/Util.h"

#include <QtCore/QLatin1StringView>
#include <QtCore/QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The printed text is at most this many characters; anything longer is cut,
// as a fixed print buffer would.
constexpr int kMaxPrinted = 63;
// No caller asks for more than a handful of decimals; capping the precision
// keeps every printed float inside the buffer below.
constexpr int kMaxDigits = 60;

constexpr char16_t kUnitWan = u'万';
constexpr char16_t kUnitYi = u'亿';

const Color kUpLight{0.867f, 0.0f, 0.0f, 1.0f};
const Color kDownLight{0.005f, 0.722f, 0.0f, 1.0f};

// "%.<dig>f" of the float widened to double. std::to_chars prints exactly as
// printf does in the "C" locale, but never follows the process locale (which
// QCoreApplication sets from the environment and which may use a decimal
// comma). Returns the number of characters, at most kMaxPrinted.
int printFixed(double value, int dig, char* buf, int size)
{
    dig = std::clamp(dig, 0, kMaxDigits);
    const auto [end, ec] = std::to_chars(buf, buf + size, value, std::chars_format::fixed, dig);
    if (ec != std::errc())
        return 0;
    return std::min(static_cast<int>(end - buf), kMaxPrinted);
}

// The width rule of FormatDStr on printed text: returns how many of the
// leading characters of buf make the result.
int cutToWidth(const char* buf, int n, int len)
{
    const void* point = std::memchr(buf, '.', static_cast<size_t>(n));
    if (!point)
        return n;
    const int intLen = static_cast<int>(static_cast<const char*>(point) - buf);
    int fracLen = n - intLen - 1;
    const int excess = n - len;
    if (excess >= 1 && excess <= fracLen)
        fracLen -= excess;
    if (fracLen == 0 || intLen >= len)
        return intLen;
    return intLen + 1 + fracLen;
}

// One allocation: the Latin-1 digits plus an optional unit character.
QString textWithUnit(const char* s, int n, char16_t unit = 0)
{
    QString out(n + (unit ? 1 : 0), Qt::Uninitialized);
    QChar* d = out.data();
    for (int i = 0; i < n; ++i)
        d[i] = QLatin1Char(s[i]);
    if (unit)
        d[n] = QChar(unit);
    return out;
}

constexpr int kPrintBuf = 128;  // sign + 39 integer digits + point + kMaxDigits fit

QString formatDStr(float value, int len, int dig, char16_t unit = 0)
{
    char buf[kPrintBuf];
    const int n = printFixed(static_cast<double>(value), dig, buf, sizeof buf);
    return textWithUnit(buf, cutToWidth(buf, n, len), unit);
}

QString formatInt64(qint64 value, char16_t unit = 0)
{
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    Q_ASSERT(ec == std::errc());
    return textWithUnit(buf, static_cast<int>(end - buf), unit);
}

QString missing()
{
    return QStringLiteral("--");
}

// 10^dig as an integer, 1 when dig < 1, converted to float. Computed in 64
// bits and capped so that a silly decimal count cannot overflow.
float decimalDivisor(int dig)
{
    qint64 d = 1;
    for (int i = 0; i < dig && i < 18; ++i)
        d *= 10;
    return static_cast<float>(d);
}

Util::CurrentSecuritySource& currentSecuritySource()
{
    static Util::CurrentSecuritySource source;
    return source;
}

CurrentSecurityInfo currentSecurity()
{
    const auto& source = currentSecuritySource();
    if (source) {
        if (const std::optional<CurrentSecurityInfo> info = source())
            return *info;
    }
    return CurrentSecurityInfo{};
}

struct MarketPrefix {
    const char* prefix;
    int market;
};

constexpr MarketPrefix kMarkets[] = {
    {"SH", 1},  {"SZ", 2},  {"HK", 3},  {"IX", 4},  {"CK", 5},
    {"FE", 6},  {"OF", 7},  {"BI", 8},  {"SF", 9},  {"SC", 10},
    {"ZC", 11}, {"DC", 12}, {"SG", 13}, {"OP", 14}, {"HH", 15},
};

struct ProductCategory {
    const char16_t* name;
    int funcId;
};

constexpr ProductCategory kProductCategories[] = {
    {u"股指期货", 1036},  {u"上海期货", 1037},   {u"大连商品", 1038},    {u"汀屿商品", 1034},
    {u"上海航运", 1035},  {u"郑州商品", 1039},   {u"商品期指", 1040},    {u"上海黄金", 1041},
    {u"贵金属现货", 1042}, {u"伦敦LME", 1043},   {u"纽约NYMEX", 1044},  {u"纽约COMEX", 1045},
    {u"芝加哥CBOT", 1046}, {u"ICE原糖", 1047},
};

} // namespace

// --- Core number formatter ---------------------------------------------------

QString Util::FormatDStr(float value, int len, int dig)
{
    return formatDStr(value, len, dig);
}

QString Util::FormatDStr2(float value, int len, int dig)
{
    return formatDStr(value, len, dig);
}

void Util::itoa(int value, char* c)
{
    // Through unsigned so that INT_MIN has a magnitude too.
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value)
                                       : static_cast<unsigned int>(value);
    int i = 0;
    do {
        c[i++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        c[i++] = '-';
    c[i] = '\0';
    reverse(c);
}

void Util::reverse(char* c)
{
    std::reverse(c, c + std::strlen(c));
}

// --- Prices ------------------------------------------------------------------

QString Util::FormatPrice(int value, int len, int dig)
{
    if (value == 0)
        return missing();
    const float x = static_cast<float>(value) / decimalDivisor(dig);
    return formatDStr(x, len, dig);
}

QString Util::FormatPriceNew(int value, int len, int dig)
{
    if (value == 0)
        return missing();
    float x = static_cast<float>(value);
    for (int i = 0; i < dig; ++i)
        x = static_cast<float>(x / 10.0);
    return formatDStr(x, len, dig);
}

QString Util::FormatIntPrice(int value, int len, int dig)
{
    if (value == 0)
        return missing();
    const float x = static_cast<float>(value) / decimalDivisor(dig);
    // Truncated toward zero after adding one half: the whole-number text the
    // lists have always shown (-12.5 becomes -12).
    const double rounded = std::trunc(static_cast<double>(x) + 0.5);
    return formatDStr(static_cast<float>(rounded), len, 0);
}

int Util::GetLenCount(int type)
{
    switch (type) {
    case 0:
    case 7:
    case 8:
    case 17:
        return 8;
    default:
        return 7;
    }
}

int Util::GetDigCount(int type)
{
    switch (type) {
    case 1:
    case 14:
    case 16:
        return 3;
    case 2:
        return 4;
    default:
        return 2;
    }
}

// --- Percentages and plain integers --------------------------------------------

QString Util::FormatPer(float ratio)
{
    const float x = ratio * 100.0f;
    if (x == 0.0f)
        return missing();
    return formatDStr(x, 7, 2);
}

QString Util::FormatPerWithUnit(float ratio)
{
    const float x = ratio * 100.0f;
    if (x == 0.0f)
        return missing();
    return formatDStr(x, 7, 2, u'%');
}

QString Util::FormatIntPer(int value)
{
    if (value == 0)
        return missing();
    return FormatPrice(value, 7, 2);
}

QString Util::FromInteger(int value)
{
    if (value < 1)
        return missing();
    return formatInt64(value);
}

// --- Volumes and amounts -------------------------------------------------------

QString Util::FormatVolume(qint64 value)
{
    if (value <= 0)
        return missing();
    if (value <= 9999)
        return formatInt64(value);
    return formatDStr(static_cast<float>(value) / 10000.0f, 5, 2, kUnitWan);
}

QString Util::FormatVolumeNoUnit(qint64 value)
{
    if (value <= 0)
        return missing();
    return formatInt64(value);
}

QString Util::FormatAmount(qint64 value)
{
    if (value <= 0)
        return missing();
    if (value <= 9999)
        return formatInt64(value, kUnitWan);
    return formatDStr(static_cast<float>(value) / 10000.0f, 5, 2, kUnitYi);
}

QString Util::FormatAmount2(qint64 value)
{
    if (value <= 0)
        return missing();
    if (value <= 9999)
        return formatInt64(value);
    return formatDStr(static_cast<float>(value) / 10000.0f, 5, 2);
}

QString Util::FormatOptionType(qint64 value)
{
    if (value == 1)
        return QStringLiteral("买权");
    if (value == -1)
        return QStringLiteral("卖权");
    return missing();
}

QString Util::getAlerVal(float value, int bit)
{
    if (bit < 0 || bit > 4)
        bit = 2;
    char buf[kPrintBuf];
    const int n = printFixed(static_cast<double>(value), bit, buf, sizeof buf);
    return textWithUnit(buf, n);
}

// --- Up/down colours -------------------------------------------------------------

Color Util::getColorFromPrice(qint64 price, qint64 twoPrice)
{
    if (price == 0)
        return colors::kWhite;
    if (price > twoPrice)
        return colors::kRed;
    if (price < twoPrice)
        return colors::kGreen;
    return colors::kWhite;
}

Color Util::getColorFromPriceEx(qint64 price, qint64 twoPrice)
{
    if (price > twoPrice)
        return kUpLight;
    if (price < twoPrice)
        return kDownLight;
    return colors::kWhite;
}

void Util::getCGColorFloat(const Color& color, float& red, float& green, float& blue,
                           float& alpha)
{
    red = color.red;
    green = color.green;
    blue = color.blue;
    alpha = color.alpha;
}

// --- The current security -----------------------------------------------------------

void Util::setCurrentSecuritySource(CurrentSecuritySource source)
{
    currentSecuritySource() = std::move(source);
}

int Util::getSecurityType()
{
    return currentSecurity().type;
}

int Util::getSecurityBit()
{
    return currentSecurity().median;
}

short Util::getSecurityVolUnit()
{
    return currentSecurity().unit;
}

int Util::getSecurityLastClose()
{
    return currentSecurity().lastclose;
}

int Util::getSecurityYPosition()
{
    return currentSecurity().yposition;
}

int Util::getSecurityYSettlement()
{
    return currentSecurity().totalequity;
}

// --- Markets and trading days ----------------------------------------------------------

int Util::converMarket(const char* market)
{
    if (!market)
        return 0;
    for (const MarketPrefix& m : kMarkets) {
        if (std::strcmp(market, m.prefix) == 0)
            return m.market;
    }
    return 0;
}

int Util::converMarket(const QString& market)
{
    for (const MarketPrefix& m : kMarkets) {
        if (market == QLatin1StringView(m.prefix))
            return m.market;
    }
    return 0;
}

int Util::getMinLen(int market)
{
    return market == 3 ? 301 : 241;
}

int Util::getMinLenEX(int market, int type)
{
    switch (market) {
    case 1:
    case 2:
    case 8:
        return 241;
    case 9:
        return 271;
    case 4:
        return type == 17 ? 202 : 241;
    default:
        return 241;
    }
}

int Util::getVolBit(int /*market*/)
{
    return 1000;
}

bool Util::codeInclude519(const QString& code)
{
    return code.startsWith(QLatin1StringView("519")) || code.startsWith(QLatin1StringView("159"))
        || code.startsWith(QLatin1StringView("511"));
}

int Util::getPdtFuncIdByName(const QString& name)
{
    for (const ProductCategory& c : kProductCategories) {
        if (QStringView(name) == QStringView(c.name))
            return c.funcId;
    }
    return -1;
}

// --- Chart axis mapping ------------------------------------------------------------------

float Util::mappingAsixYValue(float max, float min, float v, float top, float bottom)
{
    if (max == min)
        return bottom;
    if (v >= min && v <= max)
        return top + (bottom - top) * (1.0f - (v - min) / (max - min));
    if (v > max)
        return top - 1.0f;
    return bottom + 1.0f;
}

float Util::mappingAsixXValue(float max, float min, float v, float left, float right)
{
    if (v >= min && v <= max) {
        // Only reachable with max == min when v equals both; 0/0 would give
        // no position at all, so take the one min maps to.
        if (max == min)
            return right;
        return std::trunc(left + (right - left) * (1.0f - (v - min) / (max - min)));
    }
    if (v > max)
        return left - 1.0f;
    return right + 1.0f;
}

bool Util::isDigit(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// --- Price changes -----------------------------------------------------------

QString pricechange::format(qint64 change, int len, int dig)
{
    const QString magnitude = Util::FormatPrice(Util::clampToInt(change < 0 ? -change : change), len, dig);
    return change < 0 ? u'-' + magnitude : magnitude;
}

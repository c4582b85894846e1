#pragma once
// Class-method toolbox shared by the market engine, its records and the
// screens: the packed amount of the wire codec, number and price formatting,
// up/down colours, the current security's static data, markets, chart axis
// mapping, dates, documents-folder paths and titles. No instances.
//
// Every caller runs on the main thread. The only state is the hook that
// answers the current security, installed by the market engine.
//
// Number formatting is single precision on purpose: the last digit of large
// values depends on it and must look the same in every view. Rounding happens
// once, when the float is printed; a text that is too wide afterwards loses
// fraction digits, it is never rounded a second time. A missing value is
// shown as "--".

#include "util/Color.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantList>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

// The static data of the security on screen that the toolbox needs.
struct CurrentSecurityInfo {
    int type = 1;            // security type
    int median = 2;          // decimal count of prices
    short unit = 100;        // shares per hand
    int lastclose = 0;       // previous close, price times 10^median
    int yposition = 0;       // packed: turnover-rate base / previous open interest
    int totalequity = 0;     // previous settlement price
};

class Util {
public:
    Util() = delete;

    // Packed 32-bit amount: a 30-bit two's-complement mantissa times 16^e,
    // e taken from the top two bits (00 -> 0, 01 -> 1, 10 -> 2, 11 -> 1).
    static qint64 convertVal(int value);

    // A wide value as an int, saturated at the int range.
    static int clampToInt(qint64 value)
    {
        return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    }

    // --- Core number formatter -------------------------------------------
    // Prints value with "%.<dig>f" in the "C" locale whatever the process
    // locale (dig clamped to 0..60), then drops
    // fraction digits until the text fits in len characters; a point left
    // with no digits goes too. An integer part of len characters or more is
    // returned whole, so the result is only wider than len in that case.
    static QString FormatDStr(float value, int len, int dig);
    static QString FormatDStr2(float value, int len, int dig);
    // Decimal digits of value, "-" first for negatives, NUL-terminated.
    // c must hold at least 12 chars.
    static void itoa(int value, char* c);
    // Reverses a NUL-terminated string in place.
    static void reverse(char* c);

    // --- Prices (integers times 10^dig) -----------------------------------
    static QString FormatPrice(int value, int len, int dig);
    // Divides by 10 dig times in a row instead of once by 10^dig.
    static QString FormatPriceNew(int value, int len, int dig);
    // A whole number: price + 0.5 truncated toward zero (so -12.5 -> "-12").
    static QString FormatIntPrice(int value, int len, int dig);
    // Width of a price text for a security type.
    static int GetLenCount(int type);
    // Decimal count of prices for a security type.
    static int GetDigCount(int type);

    // --- Percentages and plain integers -----------------------------------
    // ratio 0.0123 -> "1.23"; no "%" and no "+".
    static QString FormatPer(float ratio);
    static QString FormatPerWithUnit(float ratio);
    // value in hundredths of a per cent unit.
    static QString FormatIntPer(int value);
    // below 1 -> "--".
    static QString FromInteger(int value);

    // --- Volumes and amounts ------------------------------------------------
    // 10,000 and more: divided by 10,000 with the unit 万.
    static QString FormatVolume(qint64 value);
    static QString FormatVolumeNoUnit(qint64 value);
    // value already in units of 10,000: "万" below 10,000, else "亿".
    static QString FormatAmount(qint64 value);
    static QString FormatAmount2(qint64 value);
    // 1 call, -1 put.
    static QString FormatOptionType(qint64 value);
    // Plain "%.<bit>f" for bit 0..4, "%.2f" otherwise.
    static QString getAlerVal(float value, int bit);

    // --- Up/down colours ----------------------------------------------------
    // Dark backgrounds: white for price 0 or equal, red above, green below.
    static Color getColorFromPrice(qint64 price, qint64 twoPrice);
    // Light backgrounds; a price of 0 is compared like any other.
    static Color getColorFromPriceEx(qint64 price, qint64 twoPrice);
    static void getCGColorFloat(const Color& color, float& red, float& green, float& blue,
                                float& alpha);

    // --- The current security -------------------------------------------------
    // The market engine installs a source that answers the static record of
    // the security on screen (std::nullopt when there is none). Without a
    // source or a record the accessors answer type 1, decimal count 2, 100
    // shares per hand and 0 for the prices.
    using CurrentSecuritySource = std::function<std::optional<CurrentSecurityInfo>()>;
    static void setCurrentSecuritySource(CurrentSecuritySource source);
    static int getSecurityType();
    static int getSecurityBit();
    static short getSecurityVolUnit();
    static int getSecurityLastClose();
    static int getSecurityYPosition();
    static int getSecurityYSettlement();

    // --- Markets and trading days --------------------------------------------
    // Market number of a two-letter prefix ("SH" 1 ... "HH" 15), compared
    // exactly and case-sensitively with the whole text; anything else 0.
    static int converMarket(const char* market);
    static int converMarket(const QString& market);
    // Minute points of a trading day.
    static int getMinLen(int market);
    static int getMinLenEX(int market, int type);
    static int getVolBit(int market);
    // Codes beginning with "519", "159" or "511".
    static bool codeInclude519(const QString& code);
    // Function id of a futures product category, -1 when unknown.
    static int getPdtFuncIdByName(const QString& name);

    // --- Chart axis mapping ---------------------------------------------------
    // max maps to top, min to bottom; above max -> top - 1, below min ->
    // bottom + 1; max == min -> bottom.
    static float mappingAsixYValue(float max, float min, float v, float top, float bottom);
    // max maps to left, min to right, truncated to a whole number; above max
    // -> left - 1, below min -> right + 1; max == min (v equal to both) ->
    // right, where min maps.
    static float mappingAsixXValue(float max, float min, float v, float left, float right);

    // Every character is "0".."9" (true for the empty text).
    static bool isDigit(const QString& text);

    // --- Dates and clock values ---------------------------------------------
    // Read from Clock::currentDateTime() (a FakeClock pins it): local time,
    // except where the exchange's clock is named.
    //
    // The exchange's clock: Shanghai and Shenzhen trade on Beijing time
    // (Asia/Shanghai; a fixed UTC+8 where the zone database lacks it), and
    // Hong Kong's zone keeps the same offset. Market hours, trading dates
    // and every refresh decision read it, whatever the desktop's zone.
    static QTimeZone exchangeTimeZone();
    // Now on the exchange's clock.
    static QDateTime exchangeDateTime();
    // "2015/03/07": month and day below 10 get one leading zero.
    static QString formatDate(int year, int month, int day);
    // A date or time part with a "0" in front of anything not above 9.
    static QString twoDigits(int value);
    // Validity period word: year 2000 + bits 0-6, month bits 7-10, day bits
    // 11-15 for the begin, the same at bits 16-31 for the end.
    static void parsePowerDate(int packed, int& byear, int& bmonth, int& bday, int& eyear,
                               int& emonth, int& eday);
    // "2015-03-07 093005".
    static QString getCurTimeStr();
    // Time of day as HHMMSS.
    static int getCurTimeVal();
    // True when the exchange's current year, month or day, each compared on
    // its own, is greater than the given one. Meant for exchange dates that
    // are not in the future.
    static bool checkDateIsPass(int year, int month, int day);

    // --- Files ------------------------------------------------------------
    // Documents folder + "/" + name.
    static QString getFilePath(const QString& name);
    // Sets keysArray[i] = objectArray[i] in the dictionary saved at path and
    // writes it back atomically. Never creates a file: false when the path is
    // null, the file is missing or not a dictionary, or there is nothing to set.
    static bool saveFile(const QString& path, const QVariantList& objectArray,
                         const QStringList& keysArray);

    // --- Titles -----------------------------------------------------------
    // Title of a function id; a null QString for ids without one.
    static QString getTitleByTag(int tag);
    // Title of a settings sub-list; a null QString for unknown types.
    static QString getCustomListTitleByType(int type);

    static bool isValidLatitude(double latitude, double andLongitude);
};

#pragma once
// K-line records: one bar of the engine's series (answer 2944), the buy/sell
// signal attached to a bar (answer 2933) and one ex-rights event (answer 2958),
// plus the ex-rights fill that turns the events into adjusted prices.
//
// A KLineItem holds the raw integers of the answer; its String getters build a
// display text, keep it in the matching str field and return it (rebuilt on
// every call). Prices are integers times 10^d, d the security's decimal count.
// Main thread only.

#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class SecurityStatic;

// Buy/sell signal (BS point) of one bar.
class BSItem {
public:
    char tag = 0;     // flags as received: bit 0 p1, bit 1 s1, bit 2 bs
    int udd = 0;      // a close below it tomorrow signals a sell point
    int upp = 0;      // a close above it tomorrow signals a buy point
    int ls = 0;       // short line: a close below it tomorrow is a selling chance
    int hs = 0;       // short line: a close above it tomorrow is a buying chance
    short d3 = 0;     // energy level times 100
    int bit = 0;      // decimal count of the four prices
    char p1 = 0;      // split from tag by parsetag(), each 0 or 1
    char s1 = 0;
    char bs = 0;
    QString bsstr;    // last text of getBSString()

    // Splits tag into p1, s1 and bs.
    void parsetag();
    // Three-line description of the signal; kept in bsstr.
    QString getBSString();
};

// One ex-rights event of the current security.
class stockERListItem {
public:
    int date = 0;        // yyyymmdd of the ex-rights day
    int mutiplier = 0;   // price factor times 10,000
    int addnumber = 0;   // price addend times 100, in raw price units
};

class KLineItem {
public:
    KLineItem() = default;
    // The preKItem link describes the item's place in one list, so copies and
    // moves never carry it: the owner of a list calls linkKLines() after any
    // change to it (append, insert, remove, a detaching copy).
    KLineItem(const KLineItem& other);
    KLineItem(KLineItem&& other) noexcept;
    KLineItem& operator=(const KLineItem& other);
    KLineItem& operator=(KLineItem&& other) noexcept;
    ~KLineItem() = default;

    int ktype = 0;   // 1 minute period, 7 day, 8 week or month, 0 unknown
    // yyyymmdd for day, week and month bars; minute bars: bits 0-5 minute,
    // bits 6-10 hour, bits 11-15 day of the month, higher bits the rest.
    int date = 0;
    int open = 0;
    int high = 0;
    int low = 0;
    int close = 0;
    int vol = 0;      // packed amount as received (Util::convertVal)
    int amount = 0;   // packed amount in units of 10,000 as received
    // Ex-rights adjusted prices (same scale as the raw ones) and volume
    // (plain, already unpacked), written by fillExRights().
    int eropen = 0;
    int erhigh = 0;
    int erlow = 0;
    int erclose = 0;
    int ervol = 0;
    int position = 0;  // open interest, 0 when the answer had none
    float ddxvalue = 0.0f;
    float ddyvalue = 0.0f;
    float ddzvalue = 0.0f;
    float suplvalue = 0.0f;
    short ddzwidth = 1;
    // The bar before this one in its list, or null for the first; set by
    // linkKLines(), never owned.
    const KLineItem* preKItem = nullptr;
    std::optional<BSItem> bsitem;

    QString strdate;
    QString stropen;
    QString strhigh;
    QString strlow;
    QString strclose;
    QString strvol;
    QString stramount;
    QString strposition;
    QString strincstock;
    QString strzf;
    QString strhs;
    QString strddxvalue;
    QString strddyvalue;
    QString strddzvalue;
    QString strsuplvalue;
    QString streropen;
    QString strerhigh;
    QString strerlow;
    QString strerclose;
    QString strerzf;
    QString strervol;

    // Getters taking a SecurityStatic format with its type (width) and
    // decimal count; with null they use the current security (Util).
    // Colours compare against the previous bar's close (erclose for the ER
    // getters); the first bar of a series is red.
    QString getDateString();
    Color getDateColor() const;
    QString getOpenString(const SecurityStatic* staticData = nullptr);
    QString getHighString(const SecurityStatic* staticData = nullptr);
    QString getLowString(const SecurityStatic* staticData = nullptr);
    QString getCloseString(const SecurityStatic* staticData = nullptr);
    Color getOpenColor() const;
    Color getHighColor() const;
    Color getLowColor() const;
    Color getCloseColor() const;
    QString getVolString();
    Color getVolColor() const;
    QString getAmountString();
    Color getAmountColor() const;
    // Change of close against the previous close (or the own open for the
    // first bar): "--" for a base of 0, "0.00%" for no change.
    QString getZFString();
    Color getZFColor() const;
    // Turnover rate: unpacked volume over the unpacked yposition base.
    QString getHSString(const SecurityStatic* staticData = nullptr);
    Color getHSColor() const;
    QString getDDXValueString();
    QString getDDYValueString();
    QString getDDZValueString();
    QString getSuplString();
    // Futures columns: plain numbers without a unit.
    QString getSecurityVolString();
    QString getSecurityPositionString();
    Color getSecurityVolColor() const;
    Color getSecurityPositionColor() const;
    QString getSecurityIncStockString(const SecurityStatic* staticData = nullptr);
    Color getSecurityIncStockColor() const;
    QString getEROpenString(const SecurityStatic* staticData = nullptr);
    QString getERHighString(const SecurityStatic* staticData = nullptr);
    QString getERLowString(const SecurityStatic* staticData = nullptr);
    QString getERCloseString(const SecurityStatic* staticData = nullptr);
    Color getEROpenColor() const;
    Color getERHighColor() const;
    Color getERLowColor() const;
    Color getERCloseColor() const;
    QString getERZFString();
    Color getERZFColor() const;
    QString getERVolString();

private:
    void copyValues(const KLineItem& other);
};

// Sets every bar's preKItem to the bar before it in bars (null for the
// first). Call after every change to the list; a link points into this list
// only.
void linkKLines(QList<KLineItem>& bars);

// The bars of the list for writing (a text getter writes into its bar too).
// Writing detaches a list that shares its bars with a copy (the indicators
// keep one of the engine's series), and the detached bars carry no links, so
// the bars are linked again here, then only: a list held alone is handed out
// as it is (its owner links it after each change), without a walk over it.
// Reading goes through at() and the const operator[], which never detach; a
// pointer taken here holds until the list changes.
KLineItem* writableKLines(QList<KLineItem>& bars);
KLineItem& writableKLine(QList<KLineItem>& bars, qsizetype index);

// Ex-rights mode of stockERType.
enum : int {
    kERForward = 0,
    kERBackward = 1,
    kERNone = 2,
};

// True when adjusted prices apply: day bars (cycle 7), mode forward or
// backward, and a security type other than 0 and 8. Both the chart's fill
// and the indicators decide by this rule.
bool useExRightPrices(int stk_type, int stockERType, int cycle);

// Writes eropen, erhigh, erlow, erclose and ervol of every bar when
// useExRightPrices() holds; otherwise leaves the bars alone. For each bar the
// event that applies (forward: the nearest event dated after the bar;
// backward: the latest event dated on or before it; an unknown mode: none) gives g = mutiplier / 10,000 and
// f = addnumber / 100 (g = 1, f = 0 when none applies), in single precision;
// an adjusted price is the integer part of f + g * price and the adjusted
// volume that of the unpacked volume / g (unchanged when |g| is below 1e-7).
// Results beyond the int range are clamped. An empty event list copies the raw
// values. Events are searched in the order given; they need not be sorted.
void fillExRights(QList<KLineItem>& bars, const QList<stockERListItem>& events,
                  int stockERType, int stk_type, int cycle);

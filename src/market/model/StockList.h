#pragma once
// One row of a sorted list answer (packet 2955): a security with its prices
// and whichever optional column groups the list asked for; and StockID, the
// code-and-name row of the same answer's short form.
//
// Views never format a number themselves: for each cell they call the text
// getter and the colour getter of the column. A text getter builds the text
// from the raw fields every time, keeps it in its str field and returns it;
// a colour getter returns a fixed colour or the up/down colour against
// lastcloseprice. A missing value shows "--". The code, price, volume and
// change getters it shares with OptionList come from QuoteRowGetters.
//
// Units: prices are integers times 10^bit; packed fields hold the 32-bit
// packed amount of the wire codec (Util::convertVal; amounts then count in
// units of 10,000); the ratios are in hundredths, the turnover rate in
// ten-thousandths, the DDE figures in thousandths.
//
// Getters with a kind argument: 2 the 5-day figures, 3 the 30-day figures,
// any other value today's (or the 7-day figures where a getter dispatches on
// the kind: 2 7-day, 3 30-day).
//
// Main thread only.

#include "market/model/QuoteRowGetters.h"
#include "util/Color.h"

#include <QtCore/QString>

class StockList : public QuoteRowGetters<StockList> {
public:
    int market = 0;           // market number of the code's two letters
    int bit = 0;              // decimal count of the prices
    int nType = 0;            // security type
    int lastcloseprice = 0;   // previous close: the reference of every up/down colour
    int openprice = 0;
    int newprice = 0;         // latest; 0 means no trade yet
    int highprice = 0;
    int lowprice = 0;
    int amount = 0;           // turnover, packed
    short pid = 0;            // sector id (rows of the sector list)
    float upperPrice = 0.0f;  // no answer fills these two
    float lowerPrice = 0.0f;
    short unit = 0;           // shares per hand
    int vol = 0;              // volume
    int sellvol = 0;          // sell-side volume; vol - sellvol is the buy side
    int xs = 0;               // volume of the last trade
    short ratio = 0;          // volume ratio, hundredths
    short hs = 0;             // turnover rate, ten-thousandths
    short speedUp = 0;        // price speed, hundredths of a per cent
    short wb = 0;             // order ratio, hundredths of a per cent
    short bulletinNum = 0;    // announcement count (not shown)
    int syRatio = 0;          // price/earnings, hundredths
    int sjRatio = 0;          // price/book, hundredths
    int sellone = 0;          // volume at the best ask
    int buyone = 0;           // volume at the best bid
    int zf7day = 0;           // change over 7 days, hundredths of a per cent
    int hs7day = 0;           // turnover over 7 days, hundredths of a per cent
    int zf30day = 0;
    int hs30day = 0;
    short ddx = 0;            // DDE figures, thousandths
    short ddy = 0;
    int ddz = 0;
    int ddx60 = 0;
    int ddy60 = 0;
    short ddxRedDayNum = 0;   // day counts
    short ddxRedNum = 0;
    int jeDay = 0;            // today's inflow and outflow, packed
    int jeDayOut = 0;
    int je5Day = 0;           // inflow, outflow and turnover over 5 days, packed
    int je5DayOut = 0;
    int amount5Day = 0;
    int je30Day = 0;          // the same over 30 days, packed
    int je30DayOut = 0;
    int amount30Day = 0;
    QString code;             // two market letters and the number
    QString name;

    // The last text each getter built.
    QString stropenprice, strlastclose, strnewprice, strhighprice, strlowprice, stramount;
    QString strvol, strsellvol, strbuyvol, strxs, strratio, strhs, strspeedup, strwb;
    QString strsyratio, strsjratio, strsellone, strbuyone;
    QString strzf7day, strhs7day, strzf30day, strhs30day;
    QString strddx, strddy, strddz, strddx60, strddy60, strddxreddaynum, strddxrednum;
    QString strzf, strzff, strzd, strJEDay, strJEPercent, strFlowIn, strFlowOut;

    // Back to a new row's values for a list answer read over the row. Kept:
    // code and name (a parse reading the same text into them makes no new
    // string), market (which follows the code: the parse sets it when the
    // code changes) and the texts of the last getter calls (every text
    // getter builds its text anew).
    void reuse();

    // --- name ---------------------------------------------------------------------
    QString getStockNameString() const { return name; }
    Color getStockNameColor() const;

    // --- volumes and amounts ------------------------------------------------------
    // Turnover of the kind (today, 5 or 30 days) with 万 or 亿.
    QString getAmountString(int kind);
    QString getSellVolString();
    Color getSellVolColor() const;
    QString getBuyVolString();
    Color getBuyVolColor() const;
    QString getXSString();
    Color getXSColor() const;
    QString getSellOneString();
    Color getSellOneColor() const;
    QString getBuyOneString();
    Color getBuyOneColor() const;

    // --- ratios -------------------------------------------------------------------
    // "0.00" for a traded security without a ratio, "--" before the first trade.
    QString getVolRatioString();
    Color getVolRatioColor() const;
    // Turnover rate in per cent; for type 0 (indices) whether traded or not.
    QString getHSString();
    Color getHSColor() const;
    QString getSpeedUpString();
    Color getSpeedUpColor() const;
    QString getWBString();
    Color getWBColor() const;
    // Price/earnings without decimals.
    QString getSYRatioString();
    Color getSYRatioColor() const;
    QString getSJRatioString();
    Color getSJRatioColor() const;

    // --- 7- and 30-day figures ---------------------------------------------------------
    QString getZF7DayString();
    Color getZF7DayColor() const;
    QString getHS7DayString();
    Color getHS7DayColor() const;
    QString getZF30DayString();
    Color getZF30DayColor() const;
    QString getHS30DayString();
    Color getHS30DayColor() const;
    // 3: the 30-day figure, 2: the 7-day figure, else today's.
    QString getHSStringByType(int kind);
    Color getHSColorByType(int kind) const;
    QString getZFStringByType(int kind);
    Color getZFColorByType(int kind) const;

    // --- DDE ------------------------------------------------------------------------
    QString getDDXString();
    Color getDDXColor() const;
    QString getDDYString();
    Color getDDYColor() const;
    QString getDDZString();
    Color getDDZColor() const;
    QString getDDX60String();
    Color getDDX60Color() const;
    QString getDDY60String();
    Color getDDY60Color() const;
    QString getDDXRedDayNum();
    Color getDDXRedDayNumColor() const;
    QString getDDXRedNum();
    Color getDDXRedNumColor() const;

    // --- amplitude colour -------------------------------------------------------------
    // The colour of the change.
    Color getZFFColor() const;

    // --- capital flow of the kind (today, 5 or 30 days) -------------------------------------
    // Net inflow, inflow - outflow, with its sign; "--" for none.
    QString getJEString(int kind);
    Color getJEColor(int kind) const;
    // Share of the net inflow in the turnover, unsigned, with "%".
    QString getAmountPercentString(int kind);
    Color getAmountPercentColor(int kind) const;
    QString getFlowInString(int kind);
    Color getFlowInColor(int kind) const;
    QString getFlowOutString(int kind);
    Color getFlowOutColor(int kind) const;

private:
    // Unpacked inflow - outflow of the kind.
    qint64 netInflow(int kind) const;
};

// A row of the short answer form that fills the self-selected list editor and
// the code search: the code, its name and the security type.
struct StockID {
    int type = 0;
    QString code;
    QString name;

    friend bool operator==(const StockID&, const StockID&) = default;
};

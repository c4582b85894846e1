#pragma once
// MACD over 12, 26 and 9 bars: two exponential averages of the close in
// currency units, their difference DIF and its average DEA.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

struct MacdChain;

class MACD_VALUE {
public:
    float dEMA1 = 0.0f;  // fast average
    float dEMA2 = 0.0f;  // slow average
    float dDIF = 0.0f;
    float dDEA = 0.0f;
    QString strdif;
    QString strdea;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strdif);
        clearText(strdea);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        dEMA1 = dEMA2 = dDIF = dDEA = 0.0f;
    }

    QString getDifString();  // width 5, 3 decimals
    QString getDeaString();
};

class CMACD : public TechLine {
public:
    int m_nEMA1Days = 12;
    int m_nEMA2Days = 26;
    int m_nDIFDays = 9;
    QList<MACD_VALUE> m_macdValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // Prices are divided by 10^median of staticData, or by 100 without it.
    void calMACDVal(bool isERData);
    MACD_VALUE* getValue(int i);
    // Largest and smallest of DIF, DEA and 2 * (DIF - DEA) on screen.
    bool getMaxMinInfo(int count, int offset, float* max, float* min) override;

protected:
    friend class TechLineSet;
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;
    // Sizes the rows and returns the serial part, ready to step bar by bar.
    MacdChain prepareChain(const TechSeries& series);

private:
    // What prices are divided by: 10^median of staticData, or 100.
    float priceScale() const;
    // The chain's constants, no state.
    MacdChain emptyChain() const;
};

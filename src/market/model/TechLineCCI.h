#pragma once
// Commodity channel index over 14 bars with the factor 0.015, on the typical
// price (high + low + close) / 3. The first value is on bar 13.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

struct CciChain;

class CCI_VALUE {
public:
    float dCCI = 0.0f;
    QString strcci;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strcci);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        dCCI = 0.0f;
    }

    QString getCCIString();  // width 7, 2 decimals
};

class CCCI : public TechLine {
public:
    float m_nDays = 14.0f;
    float m_dQuotiety = 0.015f;
    QList<CCI_VALUE> m_cciValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // A mean deviation of 0 (every typical price equal to the average)
    // gives 0.
    void calCCIVal(bool isERData);
    CCI_VALUE* getValue(int i);
    // Largest and smallest value on screen, from -9999999 and 9999999.
    bool getMaxMinInfo(int count, int offset, float* max, float* min) override;

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;

private:
    friend class TechLineSet;
    // The serial part: the running sum of the typical prices, bar by bar
    // (prepareChain() makes n new rows), then the rest (finishChain()).
    CciChain prepareChain(const TechSeries& series);
    void finishChain(const TechSeries& series, const CciChain& chain);

    // The running sum of typical prices after the last two rows (lane 0).
    MovingSums m_sums;
};

#pragma once
// BIAS over 6, 12 and 24 bars: the deviation of the close from its moving
// average, in per cent. Before a period is full the average is over the bars
// so far.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

struct BiasChain;

class BIAS_VALUE {
public:
    float dBIAS1 = 0.0f;
    float dBIAS2 = 0.0f;
    float dBIAS3 = 0.0f;
    QString strbias1;
    QString strbias2;
    QString strbias3;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strbias1);
        clearText(strbias2);
        clearText(strbias3);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        dBIAS1 = dBIAS2 = dBIAS3 = 0.0f;
    }

    QString getBias1String();  // width 5, 2 decimals
    QString getBias2String();
    QString getBias3String();
};

class CBIAS : public TechLine {
public:
    int m_nBIAS1 = 6;
    int m_nBIAS2 = 12;
    int m_nBIAS3 = 24;
    QList<BIAS_VALUE> m_biasValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // An average of 0 gives 0 (there is no deviation from nothing).
    void calBIASVal(bool isERData);
    BIAS_VALUE* getValue(int i);
    // Largest and smallest of the three values on screen; 0 to 0 for a
    // count of 0.
    bool getMaxMinInfo(int count, int offset, float* max, float* min) override;

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;

private:
    friend class TechLineSet;
    // The running averages over series: with n new rows (prepareChain), or
    // without rows (emptyChain).
    BiasChain prepareChain(const TechSeries& series);
    BiasChain emptyChain(const TechSeries& series) const;

    MovingSums m_sums;
};

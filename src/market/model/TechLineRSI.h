#pragma once
// RSI over 6, 12 and 24 bars: the share of the rises in the sum of all
// close-to-close changes over the last N changes (no smoothing). A value is
// 0 until N changes exist, and 0 for a run of unchanged closes.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

class RSI_VALUE {
public:
    float dRSI1 = 0.0f;
    float dRSI2 = 0.0f;
    float dRSI3 = 0.0f;
    QString strrsi1;
    QString strrsi2;
    QString strrsi3;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strrsi1);
        clearText(strrsi2);
        clearText(strrsi3);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        dRSI1 = dRSI2 = dRSI3 = 0.0f;
    }

    QString getRsi1String();  // width 5, 2 decimals
    QString getRsi2String();
    QString getRsi3String();
};

class CRSI : public TechLine {
public:
    int m_nRSI1 = 6;
    int m_nRSI2 = 12;
    int m_nRSI3 = 24;
    QList<RSI_VALUE> m_rsiValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    void calRSIVal(bool isERData);
    RSI_VALUE* getValue(int i);
    // The chart draws RSI on the fixed range 0 to 100 and asks no range; the
    // base answer (true, nothing written) stays.

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;

private:
    void rsiOfBar(const int* close, qsizetype i, RSI_VALUE& row) const;
};

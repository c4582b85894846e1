#pragma once
// Bollinger bands over 26 bars, 2 standard deviations wide, in currency
// units of the current security. The first bands are on bar 26; the rows
// before hold 0.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

class BOLL_VALUE {
public:
    float m_fMidVal = 0.0f;
    float m_fUpperVal = 0.0f;
    float m_fLowerVal = 0.0f;
    QString strMidVal;
    QString strUpperVal;
    QString strLowerVal;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strMidVal);
        clearText(strUpperVal);
        clearText(strLowerVal);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        m_fMidVal = m_fUpperVal = m_fLowerVal = 0.0f;
    }

    // Width of a price of the current security, 3 decimals.
    QString getStrMidVal();
    QString getStrUpperVal();
    QString getStrLowerVal();
};

class CBOLL : public TechLine {
public:
    int m_nBOLL1 = 26;  // period
    int m_nPNum = 2;    // band width in standard deviations
    QList<BOLL_VALUE> m_BollValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // Prices are divided by 10^Util::getSecurityBit().
    void calBOLLVal(bool isERData);
    BOLL_VALUE* getValue(int i);
    // Largest of the three values on screen; smallest of them ignoring
    // values within 1e-7 of 0 (the empty rows before the first band), and
    // 999999 when nothing else is left.
    bool getMaxMinInfo(int count, int offset, float* max, float* min) override;

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;

private:
    // 10^Util::getSecurityBit() as a float.
    static float bollScale();
};

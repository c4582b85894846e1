#pragma once
// Williams %R over 14 and 28 bars: how far the close lies below the highest
// high of the window, in per cent of the window's range. The first value of
// each period is on bar N; the rows before hold 0.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

class WR_VALUE {
public:
    float m_fWRVal1 = 0.0f;
    float m_fWRVal2 = 0.0f;
    QString strWRVal1;
    QString strWRVal2;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strWRVal1);
        clearText(strWRVal2);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        m_fWRVal1 = m_fWRVal2 = 0.0f;
    }

    QString getStrWRVal1();  // width 8, 2 decimals
    QString getStrWRVal2();
};

class CWR : public TechLine {
public:
    int m_nWR1 = 14;
    int m_nWR2 = 28;
    QList<WR_VALUE> m_WRValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // A window whose highest high equals its lowest low gives 0.
    void calWRValData(bool isERData);
    WR_VALUE* getValue(int i);
    // Largest and smallest of the two values on screen.
    bool getMaxMinInfo(int count, int offset, float* max, float* min) override;

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;
};

#pragma once
// DMA: the difference of the 10- and 50-bar averages of the close (DDD) and
// the 10-bar average of that difference (AMA). DDD starts on bar 50, AMA on
// bar 60; the rows before hold 0.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

class DMA_VALUE {
public:
    float m_fDDDVal = 0.0f;  // the difference
    float m_fAMAVal = 0.0f;  // its average
    QString strDDDVal;
    QString strAMAVal;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strDDDVal);
        clearText(strAMAVal);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        m_fDDDVal = m_fAMAVal = 0.0f;
    }

    QString getStrDDDVal();  // width 8, 2 decimals
    QString getStrAMAVal();
};

class CDMA : public TechLine {
public:
    int m_nDMA1 = 10;
    int m_nDMA2 = 50;
    QList<DMA_VALUE> m_DMAValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // The difference is divided by 100 whatever the decimal count.
    void calDMAVal(bool isERData);
    DMA_VALUE* getValue(int i);
    // Largest and smallest of the two values on screen.
    bool getMaxMinInfo(int count, int offset, float* max, float* min) override;

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;

private:
    // The sums of one bar's windows without their newest value, each added
    // from the oldest: a tick changes only that value, so the newest row's
    // sums are these plus it. bar -1: none kept.
    struct OlderSums {
        qsizetype bar = -1;
        float fast = 0.0f;
        float slow = 0.0f;
        float ddd = 0.0f;  // of the nine DDD values before the bar
    };
    OlderSums m_older;
};

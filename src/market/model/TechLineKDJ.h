#pragma once
// Stochastic KDJ over 9, 3 and 3 bars. RSV is the place of the close in the
// range of the last 9 bars (fewer at the start); K and D are smoothed from 50.

#include "market/model/TechLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

struct KdjChain;

class KDJ_VALUE {
public:
    float K = 0.0f;
    float D = 0.0f;
    float J = 0.0f;
    QString strk;
    QString strd;
    QString strj;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strk);
        clearText(strd);
        clearText(strj);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        K = D = J = 0.0f;
    }

    QString getKString();  // width 5, 2 decimals
    QString getDString();
    QString getJString();
};

class CKDJ : public TechLine {
public:
    float m_nRSVDays = 9.0f;
    float m_nKDays = 3.0f;
    float m_nDDays = 3.0f;
    QList<KDJ_VALUE> m_kdjValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // Prices are divided by 1000 whatever the decimal count: RSV, K, D and J
    // are ratios.
    void calKDJVal(bool isERData);
    KDJ_VALUE* getValue(int i);
    // Largest and smallest of K, D and J on screen; 0 to 0 for a count of 0.
    bool getMaxMinInfo(int count, int offset, float* max, float* min) override;

protected:
    friend class TechLineSet;
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;
    // Sizes the rows and returns the serial part, ready to step bar by bar.
    KdjChain prepareChain(const TechSeries& series);

private:
    // Highest high and lowest low of bar i's window (bars i - trunc(w) to
    // i, w = i or m_nRSVDays - 1 at most).
    void windowExtremes(const TechSeries& series, qsizetype i, int& highest, int& lowest) const;
};

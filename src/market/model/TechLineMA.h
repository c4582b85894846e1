#pragma once
// Moving averages of the close (MA) and of the volume (VOL), over 5, 10, 20
// and 30 bars. Each average is a running single-precision sum: before a
// period is full it averages the bars so far.

#include "market/model/TechLine.h"
#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>

struct AverageChain;

// One row of CMA or CVolume.
class MA_VALUE {
public:
    float dMA1 = 0.0f;
    float dMA2 = 0.0f;
    float dMA3 = 0.0f;
    float dMA4 = 0.0f;
    QString strma1;
    QString strma2;
    QString strma3;
    QString strma4;

    // Zero values, no texts: a new row.
    void reset()
    {
        zeroValues();
        clearText(strma1);
        clearText(strma2);
        clearText(strma3);
        clearText(strma4);
    }
    // Zero values, texts as they are.
    void zeroValues()
    {
        dMA1 = dMA2 = dMA3 = dMA4 = 0.0f;
    }

    // The average rounded to a whole raw price and formatted as a price of
    // the current security (Util::getSecurityType / getSecurityBit).
    QString getMa1String();
    QString getMa2String();
    QString getMa3String();
    QString getMa4String();
    Color getMa1Color() const;  // yellow
    Color getMa2Color() const;  // purple
    Color getMa3Color() const;  // green
    Color getMa4Color() const;  // white
};

class CMA : public TechLine {
public:
    int m_nMADays1 = 5;
    int m_nMADays2 = 10;
    int m_nMADays3 = 20;
    int m_nMADays4 = 30;
    QList<MA_VALUE> m_maValue;

    void calculate(int stk_type, int erType, int cycleType) override;
    // No range of its own: the chart takes the price range from the bars.
    // (The base answer: true, nothing written.)
    MA_VALUE* getValue(int i);

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;

private:
    friend class TechLineSet;
    // The running averages over series: with n new rows (prepareChain), or
    // without rows (emptyChain).
    AverageChain prepareChain(const TechSeries& series);
    AverageChain emptyChain(const TechSeries& series) const;

    MovingSums m_sums;
};

class CVolume : public TechLine {
public:
    int m_nVolDays1 = 5;
    int m_nVolDays2 = 10;
    int m_nVolDays3 = 20;
    int m_nVolDays4 = 30;
    QList<MA_VALUE> m_VolValue;

    // Averages of the plain volume: ervol when adjusted, else the unpacked
    // vol (the raw field is a packed amount and cannot be averaged).
    void calculate(int stk_type, int erType, int cycleType) override;
    MA_VALUE* getValue(int i);
    // Range of the plain volumes of the bars on screen (the bars, not the
    // rows): ervol when isERType, else the unpacked vol. When the largest
    // equals the smallest the maximum written is one more. Same frame as
    // TechLine::getMaxMinInfo over the bars.
    bool getMaxMinInfo(int count, int offset, qint64* max, qint64* min, bool isERType);
    using TechLine::getMaxMinInfo;

protected:
    void calculateSeries(const TechSeries& series) override;
    bool updateSeries(const TechSeries& series, qsizetype from) override;

private:
    friend class TechLineSet;
    // The running averages over series: with n new rows (prepareChain), or
    // without rows (emptyChain).
    AverageChain prepareChain(const TechSeries& series);
    AverageChain emptyChain(const TechSeries& series) const;

    MovingSums m_sums;
};

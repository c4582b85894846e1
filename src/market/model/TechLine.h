#pragma once
// Base of the technical-indicator calculators of the K-line chart.
//
// A calculator computes one value row per bar once (calculate()), keeps the
// rows and answers the chart's two questions: the row of a bar (getValue(),
// declared by each subclass with its own row type) and the value range of the
// bars on screen (getMaxMinInfo()). The arithmetic is single precision, step
// by step in a fixed order; the printed digits depend on it, so no step may
// be reordered or fused. Main thread only.
//
// Every division that can meet a zero is guarded: a calculator never stores
// an infinite or NaN value, and the row text getters show "--" for one.

#include "market/model/KLineItem.h"
#include "market/model/SecurityStatic.h"

#include <QtCore/QList>

#include <algorithm>
#include <optional>

struct TechSeries;
class TechLineSet;

// How many row texts were made so far: every text getter of a row makes its
// text through techValueText() or countTechText(), and the row fields hold
// no text from anywhere else. A calculator whose rows were all cleared
// while this count stood where it stands now holds no text.
quint64 techTextsMade();
void countTechText();

class TechLine {
public:
    TechLine() = default;
    TechLine(const TechLine&) = delete;
    TechLine& operator=(const TechLine&) = delete;
    virtual ~TechLine();

    // The bars, oldest first: a shared copy of the series the rows were
    // computed from (later changes to the engine's series do not reach it).
    QList<KLineItem> m_klines;
    // Static data of the current security, if any (MACD takes its decimal
    // count from it).
    std::optional<SecurityStatic> staticData;

    // Computes the rows from m_klines, replacing any earlier rows. Adjusted
    // prices are used when useExRightPrices(stk_type, erType, cycleType).
    // The base does nothing.
    virtual void calculate(int stk_type, int erType, int cycleType);

    // Value range of the count bars ending offset bars before the newest:
    // false (nothing written) when there are no rows, count or offset is
    // negative, or count + offset exceeds the rows; else writes *max and
    // *min and returns true. The base answers true and writes nothing.
    virtual bool getMaxMinInfo(int count, int offset, float* max, float* min);

    // Whether updateSeries() may start at `from` with `rows` rows held and n
    // bars now: a new tick or new bars, nothing older.
    static bool canUpdateFrom(qsizetype from, qsizetype rows, qsizetype n)
    {
        return from >= 1 && from <= rows && from >= rows - 1 && n >= rows;
    }

protected:
    friend class TechLineSet;

    // Rows from an extracted series; the extraction is shared by the whole
    // rebuild. The base does nothing.
    virtual void calculateSeries(const TechSeries& series);
    // Rows from bar `from` on, for a series whose bars before `from` are the
    // ones the rows were last calculated from (1 <= from <= rows): what a
    // new tick (from = rows - 1) or a new bar (from = rows) needs. Each row
    // gets the digits calculateSeries() would give it. False when this
    // calculator cannot (the caller calculates the whole series); the base
    // answers false.
    virtual bool updateSeries(const TechSeries& series, qsizetype from);
    // Extracts m_klines (adjusted or raw fields) into series and computes.
    void calculateFromBars(bool isER);

    // The frame of getMaxMinInfo(): on success first is the index of the
    // oldest bar on screen.
    static bool screenFrame(qsizetype rows, int count, int offset, qsizetype& first);

    // Whether a row of this calculator may hold a text: one was made since
    // its rows were last all cleared.
    bool rowsMayHoldTexts() const { return m_textFreeAt != techTextsMade(); }
    // Rows from `from` on as new rows (resetTail()).
    template <typename Row>
    void resetRowsFrom(QList<Row>& rows, qsizetype from, qsizetype n)
    {
        resetTail(rows, from, n, rowsMayHoldTexts());
    }
    // Makes rows hold n rows of zero values without texts, as new rows would
    // be, reusing the rows and storage of an earlier calculation.
    template <typename Row>
    void resetRows(QList<Row>& rows, qsizetype n)
    {
        resetTail(rows, 0, n, rowsMayHoldTexts());
        m_textFreeAt = techTextsMade();
    }

    // The same for rows whose every value from row `head` on the caller
    // writes: only the values before head are zeroed, and the texts, if
    // any, cleared.
    template <typename Row>
    void resetRowsToRewrite(QList<Row>& rows, qsizetype n, qsizetype head = 0)
    {
        if (rowsMayHoldTexts()) {
            resetRows(rows, n);
            return;
        }
        const qsizetype kept = std::min(rows.size(), std::clamp<qsizetype>(head, 0, n));
        rows.resize(n);
        Row* row = rows.data();
        for (qsizetype i = 0; i < kept; ++i)
            row[i].zeroValues();
    }

private:
    // techTextsMade() when the rows were last all cleared.
    quint64 m_textFreeAt = ~quint64(0);
};

// Running sums (up to four lanes) after the last two rows, kept by the
// calculators whose rows depend on the sums of all earlier bars, so that the
// newest rows can be updated without going over the series again.
struct MovingSums {
    float beforeLast[4] = {};
    float last[4] = {};
};

// Text of an indicator value: FormatDStr/FormatDStr2 of value, or "--" when
// the value is not finite. Counts as a text made (techTextsMade()).
QString techValueText(float value, int len, int dig);


// Drops a cached text (cheap when there is none).
inline void clearText(QString& text)
{
    if (!text.isNull())
        text = QString();
}

// Rows from `from` on as new rows, n rows in all: the rows before from are
// kept, the others zero and without texts. With mayHoldTexts false (no row
// holds a text) only the values are zeroed.
template <typename Row>
void resetTail(QList<Row>& rows, qsizetype from, qsizetype n, bool mayHoldTexts)
{
    const qsizetype kept = std::min(rows.size(), n);
    rows.resize(n);
    Row* row = rows.data();
    if (mayHoldTexts) {
        for (qsizetype i = from; i < kept; ++i)
            row[i].reset();
    } else {
        for (qsizetype i = from; i < kept; ++i)
            row[i].zeroValues();
    }
}

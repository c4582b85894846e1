#pragma once
// The ten indicator calculators of the K-line chart, rebuilt together.
//
// The market engine holds one set (its fields m_ma ... m_dma are the set's)
// and rebuilds it with _calcKTech() after a K-line or ex-rights answer; the
// chart reads the calculators while drawing. Main thread only.
//
// A rebuild after a refresh answer changes only the newest bar (a tick) or
// adds bars after it: the set compares the bars with those its rows were
// computed from and then updates only the rows from the first changed bar
// on, with the digits a full calculation gives. Where the owner of the bars
// says which bars it changed (noteNewestBars()), the bars before them are
// not compared either, so the update costs the same at any series length.

#include "market/model/TechLineBIAS.h"
#include "market/model/TechLineBOLL.h"
#include "market/model/TechLineCCI.h"
#include "market/model/TechLineDMA.h"
#include "market/model/TechLineKDJ.h"
#include "market/model/TechLineMA.h"
#include "market/model/TechLineMACD.h"
#include "market/model/TechLineRSI.h"
#include "market/model/TechLineWR.h"
#include "market/model/TechSeries.h"

#include <memory>

class TechLineSet {
public:
    std::unique_ptr<CMA> m_ma;
    std::unique_ptr<CCCI> m_cci;
    std::unique_ptr<CBIAS> m_bias;
    std::unique_ptr<CRSI> m_rsi;
    std::unique_ptr<CKDJ> m_kdj;
    std::unique_ptr<CMACD> m_macd;
    std::unique_ptr<CVolume> m_vol;
    std::unique_ptr<CBOLL> m_boll;
    std::unique_ptr<CWR> m_wr;
    std::unique_ptr<CDMA> m_dma;

    // Recomputes all ten calculators over stk_kline (null or empty: every
    // calculator ends with no rows), creating the missing ones; every row of
    // the previous rebuild is replaced (pointers to rows do not survive a
    // rebuild). Each calculator gets a shared copy of the bars and of the
    // static data (may be null); adjusted prices are used when
    // useExRightPrices(stk_type, stockERType, cycle). The bars are read once
    // for all ten.
    //
    // When every calculator holds the rows of the previous rebuild, the
    // prices were chosen the same way with the same decimal counts, and the
    // bars differ from the previous ones only in the newest bar and in up to
    // kMostNewBars bars after it, only the rows from the first changed bar on
    // are computed again.
    void _calcKTech(int cycle, const QList<KLineItem>* stk_kline,
                    const SecurityStatic* securitystaticlist, int stk_type, int stockERType);

    // New bars after the held ones that an update still takes row by row.
    static constexpr qsizetype kMostNewBars = 8;

    // Tells the set that `after` is a copy of `before` in which only the bars
    // from `from` on were replaced or added. The next rebuild over `after`
    // then compares only those bars with the ones its rows describe, when
    // `before` is the list of the previous rebuild (or of an earlier note
    // since) and `after` is still the same, unwritten list: a shared copy is
    // held, so a later write into the caller's list detaches it, and the
    // rebuild then compares every bar as without a note.
    void noteNewestBars(const QList<KLineItem>& before, const QList<KLineItem>& after, qsizetype from);

private:
    static constexpr int kNoMedian = -1000;
    // What the rows depend on besides the bars.
    struct Basis {
        bool isER = false;
        int median = kNoMedian;  // of the static data (MACD), kNoMedian without
        int securityBit = 0;     // Util::getSecurityBit() (BOLL)
        bool operator==(const Basis& other) const;
    };
    // The first bar whose rows must be computed again, or -1 for all, after
    // m_series was read again from bars of which the first `alike` were
    // held alike among `held`.
    qsizetype updateFrom(const Basis& basis, qsizetype held, qsizetype alike) const;

    // The series the rows were computed from, and the list it was read from
    // (a shared copy: its bars cannot change while it is held).
    TechSeries m_series;
    QList<KLineItem> m_bars;
    // The list of the last note and the first bar that may differ from
    // m_bars in it; none when m_notedBars is empty.
    QList<KLineItem> m_notedBars;
    qsizetype m_notedFrom = 0;
    Basis m_heldBasis;
    bool m_heldValid = false;
};

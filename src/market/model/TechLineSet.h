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
// on, with the digits a full calculation gives.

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

    // The series the rows were computed from.
    TechSeries m_series;
    Basis m_heldBasis;
    bool m_heldValid = false;
};

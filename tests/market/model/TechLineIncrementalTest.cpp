// A rebuild after a tick or a new bar updates only the newest rows. Here a
// set that is rebuilt after every step of a random walk of ticks, new bars,
// pages of older bars, repeated answers and changes of the ex-rights mode and
// the decimal count is compared, every value of every row bit for bit, with
// a set that calculates the whole series each time. Ticks and new bars come
// with or without a note of the changed bars, as the engine's merge sends
// one. Price ranges take the calculators' fast paths and their fallbacks.
#include "market/model/TechLineSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Walk {
    const char* name;
    int base;
    int step;
    int bars;  // at the start
};

// Every value of the set in one list: calculators in a fixed order, rows in
// bar order.
std::vector<float> valuesOf(const TechLineSet& set)
{
    std::vector<float> out;
    const auto add = [&out](std::initializer_list<float> row) { out.insert(out.end(), row); };
    for (const MA_VALUE& r : set.m_ma->m_maValue)
        add({r.dMA1, r.dMA2, r.dMA3, r.dMA4});
    out.push_back(-1.0f);  // separators, so that counts must agree too
    for (const MA_VALUE& r : set.m_vol->m_VolValue)
        add({r.dMA1, r.dMA2, r.dMA3, r.dMA4});
    out.push_back(-2.0f);
    for (const MACD_VALUE& r : set.m_macd->m_macdValue)
        add({r.dEMA1, r.dEMA2, r.dDIF, r.dDEA});
    out.push_back(-3.0f);
    for (const KDJ_VALUE& r : set.m_kdj->m_kdjValue)
        add({r.K, r.D, r.J});
    out.push_back(-4.0f);
    for (const RSI_VALUE& r : set.m_rsi->m_rsiValue)
        add({r.dRSI1, r.dRSI2, r.dRSI3});
    out.push_back(-5.0f);
    for (const BOLL_VALUE& r : set.m_boll->m_BollValue)
        add({r.m_fMidVal, r.m_fUpperVal, r.m_fLowerVal});
    out.push_back(-6.0f);
    for (const BIAS_VALUE& r : set.m_bias->m_biasValue)
        add({r.dBIAS1, r.dBIAS2, r.dBIAS3});
    out.push_back(-7.0f);
    for (const CCI_VALUE& r : set.m_cci->m_cciValue)
        add({r.dCCI});
    out.push_back(-8.0f);
    for (const WR_VALUE& r : set.m_wr->m_WRValue)
        add({r.m_fWRVal1, r.m_fWRVal2});
    out.push_back(-9.0f);
    for (const DMA_VALUE& r : set.m_dma->m_DMAValue)
        add({r.m_fDDDVal, r.m_fAMAVal});
    return out;
}

class Walker {
public:
    Walker(const Walk& walk, uint32_t seed) : m_walk(walk), m_rng(seed), m_close(walk.base)
    {
        for (int i = 0; i < walk.bars; ++i)
            bars.append(newBar());
    }

    qint64 next(qint64 range) { return qint64(m_rng() % quint64(std::max<qint64>(range, 1))); }

    KLineItem newBar()
    {
        KLineItem bar;
        bar.ktype = 7;
        bar.date = 20200101 + m_date++;
        m_close = std::clamp<qint64>(m_close + next(2 * qint64(m_walk.step) + 1) - m_walk.step, 1,
                                     qint64(INT32_MAX) - m_walk.step - 2);
        setPrices(bar, m_close);
        return bar;
    }

    // A tick: the bar's close moves, its range may widen, its volume grows.
    void tick(KLineItem& bar)
    {
        const qint64 close = std::clamp<qint64>(bar.close + next(m_walk.step + 1) - m_walk.step / 2, 1,
                                                qint64(INT32_MAX) - m_walk.step - 2);
        bar.close = int(close);
        bar.high = std::max(bar.high, bar.close);
        bar.low = std::min(bar.low, bar.close);
        bar.vol += int(next(5000));
        copyToAdjusted(bar);
    }

    void setPrices(KLineItem& bar, qint64 close)
    {
        bar.open = bar.close = int(close);
        bar.high = int(close + next(m_walk.step / 2 + 2));
        bar.low = int(std::max<qint64>(0, close - next(m_walk.step / 2 + 2)));
        bar.vol = int(1000 + next(500000));
        copyToAdjusted(bar);
    }

    // Adjusted prices differ from the raw ones, so that a change of mode
    // changes every row.
    static void copyToAdjusted(KLineItem& bar)
    {
        bar.erhigh = bar.high / 2 + 7;
        bar.erlow = bar.low / 2 + 7;
        bar.erclose = bar.close / 2 + 7;
        bar.ervol = bar.vol / 3;
    }

    QList<KLineItem> bars;

private:
    Walk m_walk;
    std::mt19937 m_rng;
    qint64 m_close;
    int m_date = 0;
};

void PrintTo(const Walk& walk, std::ostream* os)
{
    *os << walk.name;
}

class TechLineIncrementalTest : public ::testing::TestWithParam<Walk> {};

TEST_P(TechLineIncrementalTest, UpdatedRowsMatchAFullCalculation)
{
    const Walk walk = GetParam();
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Walker w(walk, seed);
        SecurityStatic stat;
        stat.median = 2;
        const SecurityStatic* statPtr = &stat;
        int erType = kERNone;
        TechLineSet updated;
        updated._calcKTech(7, &w.bars, statPtr, 1, erType);
        int updates = 0;
        for (int step = 0; step < 400; ++step) {
            const qint64 what = w.next(100);
            // Half of the ticks and new bars come as the engine's merge brings
            // them: a changed copy of the list, noted with its first changed
            // bar; some of those lists are then written again without a note.
            const QList<KLineItem> before = w.bars;
            const qint64 how = w.next(8);
            QString action;
            const auto note = [&](qsizetype from) {
                if (how < 4)
                    return;
                updated.noteNewestBars(before, w.bars, from);
                if (how == 7 && !w.bars.isEmpty()) {
                    const qsizetype at = w.next(w.bars.size());
                    w.tick(w.bars[at]);
                    action += QStringLiteral(", noted, then bar %1 changed").arg(at);
                } else {
                    action += QStringLiteral(", noted");
                }
            };
            if (what < 55 && !w.bars.isEmpty()) {
                w.tick(w.bars.last());
                action = QStringLiteral("tick");
                note(w.bars.size() - 1);
            } else if (what < 80) {
                const qint64 count = 1 + (what % 10 == 0 ? w.next(TechLineSet::kMostNewBars + 3) : 0);
                for (qint64 k = 0; k < count; ++k)
                    w.bars.append(w.newBar());
                action = QStringLiteral("%1 new bars").arg(count);
                note(before.size());
            } else if (what < 85) {
                // An older page in front.
                QList<KLineItem> older;
                for (qint64 k = w.next(20) + 1; k > 0; --k)
                    older.append(w.newBar());
                w.bars = older + w.bars;
                action = QStringLiteral("older page");
            } else if (what < 88) {
                erType = erType == kERNone ? kERForward : kERNone;
                action = QStringLiteral("ex-rights mode");
            } else if (what < 90) {
                stat.median = stat.median == 2 ? 3 : 2;
                action = QStringLiteral("decimal count");
            } else if (what < 92) {
                statPtr = statPtr ? nullptr : &stat;
                action = QStringLiteral("static data");
            } else if (what < 94 && !w.bars.isEmpty()) {
                // A bar before the newest changes: nothing may be reused.
                const qsizetype at = w.next(w.bars.size());
                w.tick(w.bars[at]);
                action = QStringLiteral("bar %1 changed").arg(at);
            } else if (what < 95) {
                w.bars.clear();
                action = QStringLiteral("no bars");
            } else {
                action = QStringLiteral("same bars");
            }
            const qsizetype held = updated.m_ma->m_maValue.size();
            updated._calcKTech(7, &w.bars, statPtr, 1, erType);
            TechLineSet full;
            full._calcKTech(7, &w.bars, statPtr, 1, erType);
            const std::vector<float> got = valuesOf(updated);
            const std::vector<float> want = valuesOf(full);
            ASSERT_EQ(got.size(), want.size()) << walk.name << " seed " << seed << " step " << step << ": "
                                               << qPrintable(action);
            const auto mismatch = std::mismatch(got.begin(), got.end(), want.begin(), [](float a, float b) {
                return std::memcmp(&a, &b, sizeof a) == 0;
            });
            ASSERT_TRUE(mismatch.first == got.end())
                << walk.name << " seed " << seed << " step " << step << " (" << qPrintable(action) << ", "
                << w.bars.size() << " bars): value " << (mismatch.first - got.begin()) << " is "
                << *mismatch.first << ", a full calculation gives " << *mismatch.second;
            if (held > 0 && (action.startsWith(QStringLiteral("tick")) || action.contains(QStringLiteral("new bars"))))
                ++updates;
        }
        EXPECT_GT(updates, 100) << "the walk took too few updates to mean anything";
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, TechLineIncrementalTest,
                         ::testing::Values(Walk{"stock", 1000, 20, 40}, Walk{"index", 300000, 4000, 150},
                                           Walk{"wide swings", 300000000, 100000000, 70},
                                           Walk{"from empty", 50, 3, 0}),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace

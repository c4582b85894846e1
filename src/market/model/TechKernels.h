#pragma once
// Building blocks of the indicator calculators. Internal.
//
// The calculators must reproduce every single-precision step in a fixed
// order, so speed comes only from work that leaves each bar's own sequence
// of operations untouched:
//  - several bars computed side by side (Lanes: one IEEE float operation per
//    lane is the same operation as the scalar one; no fusing, no reordering
//    within a bar);
//  - integer sums and extremes, which are exact in any order;
//  - float sums of integers replaced by integer sums where every partial sum
//    is an integer the float type holds exactly (at most 2^24 in magnitude).

#include "market/model/TechLine.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <cstring>
#include <vector>

namespace techkernels {

// Four floats or ints handled as one value (SSE2 on x86-64; the compiler
// splits or emulates elsewhere). Element-wise operators are IEEE single
// precision per lane.
typedef float Vf __attribute__((vector_size(16)));
typedef int Vi __attribute__((vector_size(16)));
typedef double Vd __attribute__((vector_size(16)));  // two doubles
constexpr int kLanes = 4;
// Bars per block: four vectors in flight at once, so that the latency of
// one chain of additions is hidden behind the others.
constexpr int kBlock = kLanes * 4;

inline Vf loadF(const float* p)
{
    Vf v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Vi loadI(const int* p)
{
    Vi v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeF(float* p, Vf v)
{
    std::memcpy(p, &v, sizeof v);
}

inline Vf splat(float x)
{
    return Vf{x, x, x, x};
}

// int -> float, rounding to nearest as a scalar conversion does.
inline Vf toFloat(Vi v)
{
    return __builtin_convertvector(v, Vf);
}

inline Vf absF(Vf v)
{
    return v < 0.0f ? -v : v;
}

// Calls block(i) for blocks of `width` bars covering [from, n): i = from,
// from + width, ... and, when the bars do not divide evenly, one last block
// ending at bar n - 1, which overlaps the one before it (bars are computed
// independently, so a bar done twice gets the same result). Returns the first
// bar left to the caller: n, or from when there are fewer than width bars.
template <typename Block>
qsizetype forBlocks(qsizetype from, qsizetype n, qsizetype width, Block block)
{
    if (n - from < width)
        return from;
    qsizetype i = from;
    for (; i + width <= n; i += width)
        block(i);
    if (i < n)
        block(n - width);
    return n;
}

// One bar of up to four running float sums, one per lane (lanes beyond
// Lanes stay as they are): add the bar's value and, in each lane whose
// period is full, subtract the value leaving the window. `divisor` gets
// what the lane's average divides by: the period once full, else the bars so
// far (1 for the unused lanes).
template <int Lanes, typename Value>
Vf runningSumStep(const Value* values, qsizetype i, const int (&periods)[Lanes], Vf sum, Vf& divisor)
{
    static_assert(Lanes >= 1 && Lanes <= kLanes);
    float leaving[kLanes] = {};
    float divide[kLanes] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int k = 0; k < Lanes; ++k) {
        const qsizetype period = periods[k];
        const bool isFull = period > 0 && i >= period;
        leaving[k] = isFull ? static_cast<float>(values[i - period]) : 0.0f;
        divide[k] = isFull ? static_cast<float>(period) : static_cast<float>(i + 1);
    }
    divisor = Vf{divide[0], divide[1], divide[2], divide[3]};
    return (sum + static_cast<float>(values[i])) - Vf{leaving[0], leaving[1], leaving[2], leaving[3]};
}

// The rows from bar `from` on (n in all) of a calculator whose rows follow
// running sums, continuing from the sums kept after the last two rows and
// keeping them again; step(i, sum, row) fills row i and returns the sums
// after it. False when the rows cannot be updated from there.
template <typename Row, typename Step>
bool updateRunningRows(QList<Row>& rows, qsizetype from, qsizetype n, MovingSums& sums, Step step)
{
    const qsizetype held = rows.size();
    if (!TechLine::canUpdateFrom(from, held, n))
        return false;
    if (from == n)
        return true;
    Vf sum = loadF(from == held ? sums.last : sums.beforeLast);
    resetTail(rows, from, n);
    Vf beforeLast = sum;
    for (qsizetype i = from; i < n; ++i) {
        if (i == n - 1)
            beforeLast = sum;
        sum = step(i, sum, rows[i]);
    }
    storeF(sums.beforeLast, beforeLast);
    storeF(sums.last, sum);
    return true;
}

// Largest magnitude below which every integer is a float.
constexpr qint64 kExactFloatInt = qint64(1) << 24;

// out[i] = the best of x over the window of `window` values ending at i
// (fewer at the start: from 0). Van Herk / Gil-Werman: maxima of each block
// of `window` values from its start (prefix) and to its end (suffix); a
// window spans at most two blocks, so its best is the suffix best of its
// first value and the prefix best of its last.
template <typename Better>
void slidingExtreme(const int* x, qsizetype n, qsizetype window, int* out, Better better,
                    std::vector<int>& scratch)
{
    if (n <= 0)
        return;
    window = std::max<qsizetype>(window, 1);
    scratch.resize(static_cast<size_t>(n));
    int* suffix = scratch.data();
    for (qsizetype b = 0; b < n; b += window) {
        const qsizetype e = std::min(b + window, n);
        int run = x[b];
        out[b] = run;
        for (qsizetype i = b + 1; i < e; ++i) {
            run = better(run, x[i]);
            out[i] = run;
        }
        run = x[e - 1];
        suffix[e - 1] = run;
        for (qsizetype i = e - 2; i >= b; --i) {
            run = better(run, x[i]);
            suffix[i] = run;
        }
    }
    for (qsizetype i = window - 1; i < n; ++i)
        out[i] = better(suffix[i - window + 1], out[i]);
}

inline void slidingMax(const int* x, qsizetype n, qsizetype window, int* out,
                       std::vector<int>& scratch)
{
    slidingExtreme(x, n, window, out, [](int a, int b) { return a > b ? a : b; }, scratch);
}

inline void slidingMin(const int* x, qsizetype n, qsizetype window, int* out,
                       std::vector<int>& scratch)
{
    slidingExtreme(x, n, window, out, [](int a, int b) { return a < b ? a : b; }, scratch);
}

} // namespace techkernels

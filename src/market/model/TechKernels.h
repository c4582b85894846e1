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
#include <cmath>
#include <cstring>
#include <limits>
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

inline void storeI(int* p, Vi v)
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

// Square root of each lane, correctly rounded as std::sqrt is.
inline Vf sqrtF(Vf v)
{
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return Vf{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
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

// Largest magnitude below which every integer is a float.
constexpr qint64 kExactFloatInt = qint64(1) << 24;

// out[i] = the best of x over the window of `window` values ending at i
// (fewer at the start: from 0). Doubling: after level L, m[j] is the best of
// the 2^L values ending at j; a window of w values is two overlapping ones of
// the largest 2^K <= w. The values are preceded by w - 1 copies of `worst`,
// which no value beats, so that every window at a value lies within the
// array; each level is a pass of four values at a time, in place from the
// top down (a value is read before the level overwrites it).
template <typename Best>
void slidingExtreme(const int* x, qsizetype n, qsizetype window, int* out, int worst, Best best,
                    std::vector<int>& scratch)
{
    if (n <= 0)
        return;
    window = std::clamp<qsizetype>(window, 1, n);
    const qsizetype pad = window - 1;
    const qsizetype size = pad + n;
    scratch.resize(static_cast<size_t>(size + kLanes));
    int* m = scratch.data();
    std::fill(m, m + pad, worst);
    std::memcpy(m + pad, x, static_cast<size_t>(n) * sizeof(int));
    qsizetype span = 1;
    while (span * 2 <= window) {
        // From the top: blocks of four, then the few left at the bottom.
        qsizetype j = size - kLanes;
        for (; j >= span; j -= kLanes)
            storeI(m + j, best(loadI(m + j), loadI(m + j - span)));
        for (qsizetype k = std::min(j + kLanes, size) - 1; k >= span; --k)
            m[k] = best(Vi{m[k]}, Vi{m[k - span]})[0];
        span *= 2;
    }
    const qsizetype rest = window - span;
    const int* top = m + pad;
    qsizetype i = 0;
    for (; i + kLanes <= n; i += kLanes)
        storeI(out + i, best(loadI(top + i), loadI(top + i - rest)));
    for (; i < n; ++i)
        out[i] = best(Vi{top[i]}, Vi{top[i - rest]})[0];
}

inline void slidingMax(const int* x, qsizetype n, qsizetype window, int* out,
                       std::vector<int>& scratch)
{
    slidingExtreme(x, n, window, out, std::numeric_limits<int>::min(),
                   [](Vi a, Vi b) -> Vi { return a > b ? a : b; }, scratch);
}

inline void slidingMin(const int* x, qsizetype n, qsizetype window, int* out,
                       std::vector<int>& scratch)
{
    slidingExtreme(x, n, window, out, std::numeric_limits<int>::max(),
                   [](Vi a, Vi b) -> Vi { return a < b ? a : b; }, scratch);
}

} // namespace techkernels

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

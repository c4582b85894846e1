#pragma once
// The serial parts of MACD and KDJ: each bar's averages depend on the bar
// before, so these loops are bound by the latency of a multiply, a divide and
// an add per bar. The two are independent of each other, so the rebuild runs
// them in one loop and their latencies overlap; each step is exactly the
// calculator's own. Internal.

#include "market/model/TechLineKDJ.h"
#include "market/model/TechLineMACD.h"

struct MacdChain {
    float fastBefore = 0.0f;
    float fastAfter = 1.0f;
    float slowBefore = 0.0f;
    float slowAfter = 1.0f;
    float deaBefore = 0.0f;
    float deaAfter = 1.0f;
    float first = 0.0f;                // price of bar 0
    const float* fastTerm = nullptr;   // (p + p) / fastAfter of each bar
    const float* slowTerm = nullptr;
    MACD_VALUE* out = nullptr;
    float ema1 = 0.0f;
    float ema2 = 0.0f;
    float dif = 0.0f;
    float dea = 0.0f;

    void step(qsizetype i) { stepWith(i, fastTerm[i], slowTerm[i]); }

    // Bar i with its price terms given.
    void stepWith(qsizetype i, float fast, float slow)
    {
        if (i == 0) {
            ema1 = first;
            ema2 = first;
            dif = first - first;
            dea = 0.0f;
        } else {
            ema1 = (ema1 * fastBefore) / fastAfter + fast;
            ema2 = (ema2 * slowBefore) / slowAfter + slow;
            dif = ema1 - ema2;
            dea = (dea * deaBefore) / deaAfter + (dif + dif) / deaAfter;
        }
        MACD_VALUE& row = out[i];
        row.dEMA1 = ema1;
        row.dEMA2 = ema2;
        row.dDIF = dif;
        row.dDEA = dea;
    }
};

struct KdjChain {
    float Kp = 1.0f;
    float Dp = 1.0f;
    const float* rsv = nullptr;
    KDJ_VALUE* out = nullptr;
    float K = 50.0f;
    float D = 50.0f;

    void step(qsizetype i) { stepWith(i, rsv[i]); }

    void stepWith(qsizetype i, float rsvOfBar)
    {
        K = (K * (Kp - 1)) / Kp + rsvOfBar / Kp;
        D = (D * (Dp - 1)) / Dp + K / Dp;
        KDJ_VALUE& row = out[i];
        row.K = K;
        row.D = D;
        row.J = K * 3 + D * (-2);
    }
};

#pragma once
// The K-line bars of the indicator benchmarks: a reproducible random walk of
// day bars with 2 decimals. Shared by IndicatorBench.cpp and the TA-Lib
// driver so that both compute over the same numbers. Plain C++, no Qt.

#include <algorithm>
#include <cstdint>
#include <vector>

struct BenchBars {
    std::vector<int> high;
    std::vector<int> low;
    std::vector<int> close;
    std::vector<int> vol;  // plain volume below 2^29 (its packed form is the number)
};

inline BenchBars makeBenchBars(int n)
{
    BenchBars b;
    uint32_t state = 20240601u;
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    };
    int close = 2000;
    for (int i = 0; i < n; ++i) {
        close = std::clamp(close + next(61) - 30, 1000, 4000);
        b.close.push_back(close);
        b.high.push_back(close + next(25));
        b.low.push_back(close - next(25));
        b.vol.push_back(10000 + next(990000));
    }
    return b;
}

#pragma once
// Day bars for the indicator tests: dated one day apart from 20240101, open
// equal to close.

#include "market/model/KLineItem.h"

#include <QtCore/QList>

#include <initializer_list>
#include <vector>

namespace techtest {

struct Bar {
    int high, low, close;
};

inline QList<KLineItem> barsOf(const std::vector<Bar>& list)
{
    QList<KLineItem> bars;
    int date = 20240101;
    for (const Bar& b : list) {
        KLineItem k;
        k.ktype = 7;
        k.date = date++;
        k.high = b.high;
        k.low = b.low;
        k.open = k.close = b.close;
        bars.append(k);
    }
    return bars;
}

// Bars whose high, low and close are the one price given.
inline QList<KLineItem> closes(std::initializer_list<int> list)
{
    std::vector<Bar> v;
    for (int c : list)
        v.push_back({c, c, c});
    return barsOf(v);
}

inline QList<KLineItem> constant(int close, int n)
{
    return barsOf(std::vector<Bar>(size_t(n), Bar{close, close, close}));
}

} // namespace techtest

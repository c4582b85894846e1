#!/usr/bin/env python3
"""Independent single-precision transcription of the ten K-line indicators.

Written from the indicator rules, separately from the C++ calculators, to
derive the literal expectations of tests/market/model/TechLine*Test.cpp.
Every float step is rounded to IEEE single precision: for +, -, *, / and
sqrt of two floats, rounding the exact double result once more to float gives
the correctly rounded float result, so this emulates the C++ float code.

Usage: float32_reference.py    prints the rows of the table in TechLineDigitsTest.cpp
"""

import math
import struct


def F(x):
    """Round to single precision."""
    return struct.unpack('<f', struct.pack('<f', x))[0]


def g9(x):
    """A C++ float literal that reads back as the same float."""
    s = '%.9g' % x
    if '.' not in s and 'e' not in s:
        s += '.0'
    return s + 'f'


def fmt(value, length, dig):
    """The display rule: "%.<dig>f" of the float, then fraction digits are
    dropped until the text fits in length characters."""
    s = '%.*f' % (dig, value)
    if '.' not in s:
        return s
    int_len = s.index('.')
    frac = len(s) - int_len - 1
    excess = len(s) - length
    if 1 <= excess <= frac:
        frac -= excess
    if frac == 0 or int_len >= length:
        return s[:int_len]
    return s[:int_len + 1 + frac]


# --- The series of the digit tests (same formulas as the C++ fixture) --------

def series(n=80):
    bars = []
    for i in range(n):
        close = 1000 + (i * 37 % 101) * 3 - (i * 13 % 47) * 2 + i * 4
        high = close + (i * 7 % 11) + 1
        low = close - (i * 5 % 13) - 1
        bars.append((high, low, close))
    return bars


# --- Indicators ------------------------------------------------------------------

def ma(values, periods=(5, 10, 20, 30)):
    sums = [0.0] * len(periods)
    rows = []
    for i, v in enumerate(values):
        p = F(v)
        row = []
        for k, n in enumerate(periods):
            sums[k] = F(sums[k] + p)
            if i < n:
                row.append(F(sums[k] / F(i + 1)))
            else:
                sums[k] = F(sums[k] - F(values[i - n]))
                row.append(F(sums[k] / F(n)))
        rows.append(row)
    return rows


def macd(closes, scale=100.0, n1=12, n2=26, n3=9):
    rows = []
    for i, c in enumerate(closes):
        p = F(F(c) / scale)
        if i == 0:
            e1, e2, dif, dea = p, p, F(p - p), 0.0
        else:
            e1 = F(F(F(e1 * F(n1 - 1)) / F(n1 + 1)) + F(F(p + p) / F(n1 + 1)))
            e2 = F(F(F(e2 * F(n2 - 1)) / F(n2 + 1)) + F(F(p + p) / F(n2 + 1)))
            dif = F(e1 - e2)
            dea = F(F(F(dea * F(n3 - 1)) / F(n3 + 1)) + F(F(dif + dif) / F(n3 + 1)))
        rows.append((e1, e2, dif, dea))
    return rows


def kdj(bars, r=9.0, kp=3.0, dp=3.0):
    k, d = 50.0, 50.0
    rows = []
    for i in range(len(bars)):
        w = F(i)
        if w >= r:
            w = F(r - 1)
        start = i - int(w)
        lo = None
        hi = 0.0
        for j in range(start, i + 1):
            h = F(F(bars[j][0]) / 1000.0)
            l = F(F(bars[j][1]) / 1000.0)
            if lo is None or l < lo:
                lo = l
            if h > hi:
                hi = h
        rng = F(hi - lo)
        if rng < 0.0001:
            rsv = 100.0
        else:
            rsv = F(F(F(F(F(bars[i][2]) / 1000.0) - lo) * 100.0) / rng)
        k = F(F(F(k * F(kp - 1)) / kp) + F(rsv / kp))
        d = F(F(F(d * F(dp - 1)) / dp) + F(k / dp))
        j_ = F(F(k * 3.0) + F(d * -2.0))
        rows.append((k, d, j_))
    return rows


def rsi(closes, periods=(6, 12, 24)):
    rows = []
    for i in range(len(closes)):
        row = [0.0, 0.0, 0.0]
        if i >= 1:
            up = dn = 0.0
            j = 1
            while True:
                later, earlier = closes[i - j + 1], closes[i - j]
                if later > earlier:
                    up = F(up + F(later - earlier))
                else:
                    dn = F(dn + F(earlier - later))
                for k, n in enumerate(periods):
                    if j == n:
                        tot = F(dn + up)
                        row[k] = 0.0 if tot < 0.0001 else F(F(up * 100.0) / tot)
                if j == periods[2] or i - j == 0:
                    break
                j += 1
        rows.append(row)
    return rows


def boll(closes, bit=2, n=26, width=2):
    s = 1.0
    for _ in range(bit):
        s = F(s * 10.0)
    rows = []
    for i in range(len(closes)):
        if i < n:
            rows.append((0.0, 0.0, 0.0))
            continue
        total = sum(closes[i - n + 1:i + 1])
        m = F(F(total) / F(n))
        q = 0
        for j in range(i - n + 1, i + 1):
            dd = F(F(closes[j]) - m)
            q = int(math.trunc(F(F(q) + F(dd * dd))))
        sd = F(math.sqrt(F(F(q) / F(n))))
        w = F(sd * F(width))
        rows.append((F(m / s), F(F(m + w) / s), F(F(m - w) / s)))
    return rows


def bias(closes, periods=(6, 12, 24)):
    sums = [0.0] * 3
    rows = []
    for i, c in enumerate(closes):
        p = F(c)
        row = []
        for k, n in enumerate(periods):
            sums[k] = F(sums[k] + p)
            if i < n:
                a = F(sums[k] / F(i + 1))
            else:
                sums[k] = F(sums[k] - F(closes[i - n]))
                a = F(sums[k] / F(n))
            row.append(F(F(F(p - a) / a) * 100.0))
        rows.append(row)
    return rows


def cci(bars, n=14.0, q=0.015):
    n = F(n)
    q = F(q)
    t = [F(int((h + l + c) / 3)) for h, l, c in bars]  # truncation toward zero
    s = 0.0
    rows = []
    for i in range(len(bars)):
        s = F(s + t[i])
        if F(i) >= n:
            s = F(s - t[i - 14])
            a = F(s / n)
        else:
            a = F(s / F(i + 1))
        dev = 0.0
        h = 0
        b = i
        while True:
            dev = F(dev + abs(F(t[b] - a)))
            h += 1
            if F(h) == n or b == 0:
                break
            b -= 1
        if F(h) < n:
            rows.append(0.0)
            continue
        md = F(dev / F(h))
        rows.append(F(F(t[i] - a) / F(md * q)))
    return rows


def wr(bars, periods=(14, 28)):
    rows = []
    for i in range(len(bars)):
        row = []
        for n in periods:
            if i < n:
                row.append(0.0)
                continue
            hh = max([0] + [bars[j][0] for j in range(i - n + 1, i + 1)])
            ll = min(bars[j][1] for j in range(i - n + 1, i + 1))
            c = bars[i][2]
            if hh == c:
                row.append(0.0)
            else:
                row.append(F((F(hh - c) * 100.0) / F(hh - ll)))
        rows.append(row)
    return rows


def dma(closes, n1=10, n2=50):
    ddd = []
    rows = []
    for i in range(len(closes)):
        d = 0.0
        if i >= n2:
            s1 = 0.0
            for j in range(i - n1 + 1, i + 1):
                s1 = F(s1 + F(closes[j]))
            s2 = 0.0
            for j in range(i - n2 + 1, i + 1):
                s2 = F(s2 + F(closes[j]))
            d = F(F(F(s1 / F(n1)) - F(s2 / F(n2))) / 100.0)
        ddd.append(d)
        ama = 0.0
        if i >= n2 + 10:
            s = 0.0
            for j in range(i - 9, i):
                s = F(s + ddd[j])
            ama = F(F(s + d) / 10.0)
        rows.append((d, ama))
    return rows


def volumes(n=80):
    return [(i * 131 % 977) * 100 + 500 for i in range(n)]


def table_row(ind, i, vals, texts):
    v = ', '.join(g9(x) for x in vals)
    t = ', '.join('u"%s"' % s for s in texts)
    return '        {%d, %s, {%s}, {%s}},' % (i, ind, v, t)


def main():
    """Prints the rows of the table in TechLineDigitsTest.cpp."""
    bars = series()
    closes = [c for _, _, c in bars]
    m = ma(closes)
    vm = ma(volumes())
    mc = macd(closes)
    k = kdj(bars)
    r = rsi(closes)
    bo = boll(closes)
    bi = bias(closes)
    cc = cci(bars)
    w = wr(bars)
    dm = dma(closes)
    for i in (1, 6, 12, 13, 14, 24, 26, 28, 50, 60, 79):
        ma_texts = [fmt(F(F(math.trunc(x + 0.5)) / 100.0), 7, 2) for x in m[i]]
        print(table_row('kMA', i, m[i], ma_texts))
        print(table_row('kVOL', i, vm[i], []))
        print(table_row('kMACD', i, mc[i], [fmt(x, 5, 3) for x in mc[i][2:]]))
        print(table_row('kKDJ', i, k[i], [fmt(x, 5, 2) for x in k[i]]))
        print(table_row('kRSI', i, r[i], [fmt(x, 5, 2) for x in r[i]]))
        print(table_row('kBOLL', i, bo[i], [fmt(x, 7, 3) for x in bo[i]]))
        print(table_row('kBIAS', i, bi[i], [fmt(x, 5, 2) for x in bi[i]]))
        print(table_row('kCCI', i, [cc[i]], [fmt(cc[i], 7, 2)]))
        print(table_row('kWR', i, w[i], [fmt(x, 8, 2) for x in w[i]]))
        print(table_row('kDMA', i, dm[i], [fmt(x, 8, 2) for x in dm[i]]))


if __name__ == '__main__':
    main()

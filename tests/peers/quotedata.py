"""Generated market data of the market peer: securities, their trading day,
ticks, minute values, K-line history, ex-rights events, BS points and list rows.

Everything comes from a seed per security (a CRC of its code and a purpose
text) and Python's Mersenne Twister, used through random() only, so the data
is the same on every run and every machine. The trading day has the periods
09:30-11:30 and 13:00-15:00 (241 minute points); "today" is 2024-03-15, the
peer's default server date, and the history reaches back to 2010-01-04
(weekdays only, no holidays).

Units: prices are integers times 10^decimals (2 everywhere here), volumes in
hands (100 shares), amounts in units of 10,000 yuan.

A day can be cut short (`MarketData.day_points`): the quotes, ticks, minute
values and today's K-line bars then show the day as it stood after that many
minute points, which is what a refresh during trading hours sees.
"""

import bisect
import datetime
import functools
import math
import random
import threading
import zlib
from dataclasses import dataclass

import marketwire as mw

TODAY = datetime.date(2024, 3, 15)
HISTORY_START = datetime.date(2010, 1, 4)
TRADING_PERIODS = ((930, 1130), (1300, 1500))
DAY_POINTS = 241
MINUTE_TIMES = tuple(mw.period_offset_time(i, TRADING_PERIODS) for i in range(DAY_POINTS))


def _yyyymmdd(d):
    return d.year * 10000 + d.month * 100 + d.day


def _trading_days():
    days, d = [], HISTORY_START
    while d <= TODAY:
        if d.weekday() < 5:
            days.append(d)
        d += datetime.timedelta(days=1)
    return days


TRADING_DAYS = tuple(_trading_days())
TRADING_DATES = tuple(_yyyymmdd(d) for d in TRADING_DAYS)   # ascending yyyymmdd
HISTORY_DAYS = len(TRADING_DATES) - 1                         # days before today


def seed_of(*parts):
    return zlib.crc32("|".join(str(p) for p in parts).encode("utf-8"))


def rng_of(*parts):
    return random.Random(seed_of(*parts))


def _round(x):
    return int(math.floor(x + 0.5))


def minute_date(day, hhmm):
    """Packed date of a minute bar: minute in bits 0-5, hour 6-10, day of the
    month 11-15, month 16-19 and the year after 2000 from bit 20 on, so that
    later bars have larger values."""
    return ((hhmm % 100) | (hhmm // 100) << 6 | day.day << 11 | day.month << 16
            | (day.year - 2000) << 20)


def minute_date_day(packed):
    """yyyymmdd of a packed minute date."""
    return ((packed >> 20) + 2000) * 10000 + (packed >> 16 & 0xF) * 100 + (packed >> 11 & 0x1F)


# --- securities --------------------------------------------------------------


@dataclass(frozen=True)
class Spec:
    code: str
    name: str
    type: int               # 0 index, 1 stock
    close: int              # previous close
    price: int              # latest at the end of the day; 0: suspended all day
    volume: int             # day volume in hands
    amount: int = 0         # day amount of an index (a stock's comes from its prices)
    float_hands: int = 0    # circulating hands, the turnover base
    sector: int = 0
    limit_pct: int = 10
    pe: int = 0             # hundredths
    pb: int = 0             # hundredths
    levels: tuple = None    # fixed order book; None: built around the latest price
    decimals: int = 2
    unit: int = 100

    @property
    def limit_up(self):
        return 0 if self.type == 0 else (self.close * (100 + self.limit_pct) + 50) // 100

    @property
    def limit_down(self):
        return 0 if self.type == 0 else (self.close * (100 - self.limit_pct) + 50) // 100


SECTORS = ((301, "银行"), (302, "证券"), (303, "保险"), (304, "电子"), (305, "医药"), (306, "汽车"),
           (307, "食品饮料"), (308, "新能源"))
_SECTOR_SUFFIX = ("银行", "证券", "保险", "电子", "医药", "汽车", "食品", "能源")

NAMED = (
    Spec("SH600000", "浦发银行", 1, 1023, 1025, 312450, float_hands=29352180, sector=301, pe=512, pb=41,
         levels=((1030, 1200), (1029, 860), (1028, 2350), (1027, 410), (1026, 1580),
                 (1025, 920), (1024, 3310), (1023, 1500), (1022, 760), (1021, 2040))),
    Spec("SZ000001", "平安银行", 1, 1156, 1150, 486320, float_hands=19405600, sector=301, pe=468, pb=52,
         levels=((1155, 640), (1154, 1210), (1153, 385), (1152, 2900), (1151, 1730),
                 (1150, 2210), (1149, 480), (1148, 1360), (1147, 905), (1146, 3120))),
    Spec("SH000001", "上证指数", 0, 303456, 305012, 31245600, amount=345702),
    Spec("SZ399001", "深证成指", 0, 1010000, 1002345, 40123400, amount=400000),
)

# The other two indices of the index bar, with its prices.
INDICES = (
    Spec("SZ399006", "创业板指", 0, 198765, 198765, 1234500, amount=9877),
    Spec("SH000300", "沪深300", 0, 352000, 356789, 14567800, amount=197531),
)

GENERATED_STOCKS = 38
LIMIT_UP_INDEX, LIMIT_DOWN_INDEX, SUSPENDED_INDEX = 5, 11, 17
_BOARDS = (("SH", "600"), ("SH", "601"), ("SH", "603"), ("SH", "688"), ("SZ", "000"), ("SZ", "002"),
           ("SZ", "300"))
_NAME_FIRST = "华中东新金天海国长恒宏瑞"
_NAME_SECOND = "兴信达通源泰盛安远丰"


def _generated(i):
    r = rng_of("stock", i)
    letters, board = _BOARDS[i % len(_BOARDS)]
    code = "%s%s%03d" % (letters, board, (i * 37 + 11) % 1000)
    sector_index = i % len(SECTORS)
    name = _NAME_FIRST[i % 12] + _NAME_SECOND[i % 10] + _SECTOR_SUFFIX[sector_index]
    limit_pct = 20 if board in ("688", "300") else 10
    close = 300 + int(r.random() * 5700)
    up = (close * (100 + limit_pct) + 50) // 100
    down = (close * (100 - limit_pct) + 50) // 100
    if i == LIMIT_UP_INDEX:
        price = up
    elif i == LIMIT_DOWN_INDEX:
        price = down
    elif i == SUSPENDED_INDEX:
        price = 0
    else:
        price = max(down, min(up, _round(close * (1 + (r.random() - 0.5) * 0.12))))
    volume = 0 if price == 0 else 20000 + int(r.random() * 1480000)
    turnover = 0.003 + r.random() * 0.057
    float_hands = int((volume or 300000) / turnover)
    return Spec(code, name, 1, close, price, volume, float_hands=float_hands, sector=SECTORS[sector_index][0],
                limit_pct=limit_pct, pe=500 + int(r.random() * 5500), pb=50 + int(r.random() * 750))


def universe():
    """All securities in data-set order: the four named, two more indices, the generated stocks."""
    specs = list(NAMED) + list(INDICES) + [_generated(i) for i in range(GENERATED_STOCKS)]
    assert len({s.code for s in specs}) == len(specs) and len({s.name for s in specs}) == len(specs)
    return tuple(specs)


# --- one trading day ----------------------------------------------------------


@dataclass
class DayPath:
    prices: list        # per minute point
    cumvol: list        # cumulative hands
    cumamt: list        # cumulative amount, 10,000s
    average: list       # volume-weighted average price so far


def _allocate(total, weights):
    """Integer parts of total in proportion to weights, each at least 1 when total allows."""
    n = len(weights)
    base = 1 if total >= n else 0
    rest = total - base * n
    acc, parts, prev = 0.0, [], 0
    whole = sum(weights)
    for w in weights:
        acc += w
        cum = _round(rest * acc / whole)
        parts.append(base + cum - prev)
        prev = cum
    parts[-1] += total - sum(parts)
    return parts


def _path(r, open_, close, high, low, n=DAY_POINTS):
    """n prices from open_ to close that reach high and low and stay between them."""
    walk = [0.0]
    for _ in range(n - 1):
        walk.append(walk[-1] + r.random() - 0.5)
    end = walk[-1]
    bridge = [walk[i] - end * i / (n - 1) for i in range(n)]
    line = [open_ + (close - open_) * i / (n - 1) for i in range(n)]
    up = min([(high - line[i]) / b for i, b in enumerate(bridge) if b > 1e-9] or [0.0])
    down = min([(low - line[i]) / b for i, b in enumerate(bridge) if b < -1e-9] or [0.0])
    prices = [min(high, max(low, _round(line[i] + (up if b > 0 else down) * b))) for i, b in enumerate(bridge)]
    prices[0], prices[-1] = open_, close
    inner = range(1, n - 1)
    top = bottom = None
    if max(prices) < high:
        top = max(inner, key=lambda i: (prices[i], -i))
        prices[top] = high
    if min(prices) > low:
        bottom = min((i for i in inner if i != top), key=lambda i: (prices[i], i))
        prices[bottom] = low
    return prices


def make_day(r, spec, open_, close, high, low, volume, amount=None):
    """Minute points of a day with these prices and volume. amount None: the
    stock's amount from its prices; else that amount spread by price times volume."""
    prices = _path(r, open_, close, high, low)
    weights = [(3.0 if i == 0 else 1.6 if i < 30 or i > 210 else 1.0) * (0.4 + r.random())
               for i in range(DAY_POINTS)]
    parts = _allocate(volume, weights)
    cumvol, cumpv, v, pv = [], [], 0, 0
    for p, part in zip(prices, parts):
        v += part
        pv += p * part
        cumvol.append(v)
        cumpv.append(pv)
    if amount is None:
        amount = _round(pv * spec.unit / 10 ** spec.decimals / 10000)
    cumamt = [(2 * amount * x + pv) // (2 * pv) if pv else 0 for x in cumpv]
    average = [_round(x / y) if y else 0 for x, y in zip(cumpv, cumvol)]
    return DayPath(prices, cumvol, cumamt, average)


def _today_prices(spec):
    r = rng_of(spec.code, "today")
    c, p = spec.close, spec.price
    span = max(1, c // 100)
    up = spec.limit_up or c * 2
    down = spec.limit_down or 1
    open_ = max(down, min(up, c + int((r.random() - 0.5) * 2 * span)))
    high = min(up, max(open_, p) + int(r.random() * span))
    low = max(down, min(open_, p) - int(r.random() * span))
    return open_, high, low


@functools.lru_cache(maxsize=None)
def today_path(spec):
    """The whole of today for a traded security, None when it is suspended."""
    if spec.price == 0:
        return None
    open_, high, low = _today_prices(spec)
    return make_day(rng_of(spec.code, "today-path"), spec, open_, spec.price, high, low, spec.volume,
                    spec.amount if spec.type == 0 else None)


@functools.lru_cache(maxsize=None)
def today_ticks(spec):
    """Ticks of today, per minute point: lists of (HHMM, price word, volume)."""
    day = today_path(spec)
    if day is None:
        return ()
    r = rng_of(spec.code, "ticks")
    out, last, prev_price, buy = [], 0, spec.close, True
    for i, p in enumerate(day.prices):
        part = day.cumvol[i] - last
        last = day.cumvol[i]
        # The opening auction is one trade; later minutes have one to three,
        # priced between the previous minute's price and this one's.
        k = 1 if i == 0 else max(1, min(part, 1 + int(r.random() * 3)))
        low, high = min(prev_price, p), max(prev_price, p)
        cuts = sorted({1 + int(r.random() * (part - 1)) for _ in range(k - 1)} if part > 1 else set())
        sizes = [b - a for a, b in zip([0] + cuts, cuts + [part])]
        start = prev_price
        minute = []
        for j, size in enumerate(sizes):
            if j == len(sizes) - 1:
                price = p
            else:
                price = _round(start + (p - start) * (j + 1) / len(sizes)) + int(r.random() * 3) - 1
                price = max(low, min(high, price))
            if price != prev_price:
                buy = price > prev_price
            minute.append((MINUTE_TIMES[i], price | (mw.TICK_BUY if buy else 0), size))
            prev_price = price
        out.append(tuple(minute))
    return tuple(out)


# --- history ------------------------------------------------------------------


@dataclass
class DayBar:
    date: int           # yyyymmdd
    open: int
    high: int
    low: int
    close: int
    vol: int            # hands
    amount: int         # 10,000s


def _ex_dates(spec):
    """Ex-rights days of a stock: a few, in June or July of some recent years."""
    if spec.type == 0:
        return set()
    r = rng_of(spec.code, "ex-dates")
    dates = set()
    for year in range(2019, 2024):
        if r.random() < 0.6:
            span = [d for d in TRADING_DATES if year * 10000 + 601 <= d <= year * 10000 + 731]
            dates.add(span[int(r.random() * len(span))])
    if not dates:
        dates.add(20230705)     # a Wednesday
    return dates


class History:
    """Day bars before today, generated backwards from the previous close as far
    as they are asked for (most requests need only the last few hundred days).

    Each day's change is drawn with a pull towards the present price; on an
    ex-rights day the day before is priced so that the adjusted previous close
    (addend + multiplier x raw close, as the client adjusts) leads to that
    day's change."""

    def __init__(self, spec):
        self.spec = spec
        self.r = rng_of(spec.code, "history")
        self.ex_dates = _ex_dates(spec)
        self.close = spec.close             # close of the next bar to generate
        self.newest_first = []
        self.events_newest_first = []
        self.lock = threading.Lock()
        self.size = len(TRADING_DATES) - 1

    def _extend(self, oldest):
        spec, r = self.spec, self.r
        vol_scale = 0.012 if spec.type == 0 else 0.02
        limit = (spec.limit_pct - 0.5) / 100
        base_volume = spec.volume or 300000
        close = self.close
        while self.size - len(self.newest_first) > oldest:
            date = TRADING_DATES[self.size - 1 - len(self.newest_first)]
            # Plain arithmetic only (no libm), so every machine draws the same history.
            pull = max(-1.0, min(1.0, (close - spec.close) / (0.7 * spec.close)))
            change = max(-limit, min(limit, (r.random() - 0.5) * 2 * vol_scale + 0.004 * pull))
            adjusted_prev = close / (1 + change)
            open_ = max(1, _round(adjusted_prev * (1 + (r.random() - 0.5) * 0.02)))
            high = _round(max(open_, close) * (1 + r.random() * 0.015))
            low = max(1, _round(min(open_, close) * (1 - r.random() * 0.015)))
            vol = max(100, int(base_volume * (0.5 + r.random())))
            if spec.type == 0:
                amount = max(1, int(spec.amount * (0.5 + r.random())))
            else:
                amount = max(1, _round(vol * spec.unit * (open_ + close + high + low) / 4
                                       / 10 ** spec.decimals / 10000))
            self.newest_first.append(DayBar(date, open_, high, low, close, vol, amount))
            if date in self.ex_dates:
                dividend = max(1, _round(adjusted_prev * (0.005 + r.random() * 0.025)))
                bonus = (0, 0, 2, 4)[int(r.random() * 4)]          # shares per 10
                multiplier = _round(10000 * 10 / (10 + bonus))
                addend = -_round(dividend * multiplier / 100)       # x 100, raw price units
                self.events_newest_first.append((date, multiplier, addend))
                g, f = multiplier / 10000, addend / 100
                close = max(10, _round((adjusted_prev - f) / g))
            else:
                close = max(10, _round(adjusted_prev))
        self.close = close

    def bars_from(self, oldest):
        """Bars from history index oldest (0: the first trading day) to yesterday, oldest first."""
        oldest = max(0, oldest)
        with self.lock:
            self._extend(oldest)
            return self.newest_first[:self.size - oldest][::-1]

    def bar(self, index):
        with self.lock:
            self._extend(index)
            return self.newest_first[self.size - 1 - index]

    def events(self):
        with self.lock:
            self._extend(0)
            return self.events_newest_first[::-1]


@functools.lru_cache(maxsize=None)
def history(spec):
    return History(spec)


@functools.lru_cache(maxsize=4096)
def past_day_path(spec, index):
    """Minute points of history day index (0: the first trading day)."""
    bar = history(spec).bar(index)
    return make_day(rng_of(spec.code, "minutes", bar.date), spec, bar.open, bar.close, bar.high, bar.low,
                    bar.vol, bar.amount)


# --- the data set -------------------------------------------------------------

MINUTE_PERIODS = {1: 1, 2: 5, 3: 15, 4: 30, 5: 60, 6: 240}     # K-line code -> minutes per bar
KLINE_MAX_BARS = 1000


@dataclass
class Quote:
    """A security as it stands after the visible minute points."""
    spec: Spec
    price: int = 0
    open: int = 0
    high: int = 0
    low: int = 0
    volume: int = 0
    amount: int = 0
    average: int = 0
    sell: int = 0
    curvol: int = 0
    levels: tuple = ()


def _aggregate(bars, key):
    out = []
    for bar in bars:
        k = key(bar.date)
        if out and out[-1][0] == k:
            agg = out[-1][1]
            agg.date, agg.close = bar.date, bar.close
            agg.high, agg.low = max(agg.high, bar.high), min(agg.low, bar.low)
            agg.vol += bar.vol
            agg.amount += bar.amount
        else:
            out.append((k, DayBar(bar.date, bar.open, bar.high, bar.low, bar.close, bar.vol, bar.amount)))
    return [agg for _, agg in out]


def _week_key(date):
    return datetime.date(date // 10000, date // 100 % 100, date % 100).isocalendar()[:2]


def _month_key(date):
    return date // 100


def _wire_bar(bar):
    return mw.Bar(bar.date, bar.open, bar.high, bar.low, bar.close, mw.pack_amount_near(bar.vol),
                  mw.pack_amount_near(bar.amount))


class MarketData:
    """The generated securities, seen at `day_points` minute points into today."""

    def __init__(self):
        self.specs = universe()
        self.by_code = {s.code: s for s in self.specs}
        self.day_points = DAY_POINTS

    def spec(self, code):
        return self.by_code.get(code)

    def visible(self, spec):
        """Number of today's minute points that have happened for spec."""
        return 0 if today_path(spec) is None else self.day_points

    # --- today ---

    def quote(self, spec):
        n = self.visible(spec)
        q = Quote(spec)
        if n:
            day = today_path(spec)
            q.price, q.open = day.prices[n - 1], day.prices[0]
            q.high, q.low = max(day.prices[:n]), min(day.prices[:n])
            q.volume, q.amount, q.average = day.cumvol[n - 1], day.cumamt[n - 1], day.average[n - 1]
            ticks = [t for minute in today_ticks(spec)[:n] for t in minute]
            q.curvol = ticks[-1][2]
            q.sell = sum(t[2] for t in ticks if not t[1] & mw.TICK_BUY)
        q.levels = self.levels(spec, q.price)
        return q

    def levels(self, spec, price):
        """Order book: asks from the farthest to the nearest, then bids from the nearest."""
        if spec.levels is not None:
            return spec.levels
        if spec.type == 0 or price == 0:
            return ()
        r = rng_of(spec.code, "book", price)
        asks = [price + k for k in range(5, 0, -1) if price + k <= spec.limit_up]
        bids = [price - k for k in range(5) if price - k >= spec.limit_down]
        return tuple((p, 100 + int(r.random() * 5000)) for p in asks + bids)

    def static_quote(self, spec):
        return mw.StaticQuote(spec.code, spec.name, spec.type, spec.decimals, spec.unit, spec.close,
                              spec.limit_up, spec.limit_down, mw.pack_amount_near(spec.float_hands), 0)

    def volume_ratio(self, spec, q):
        """Today's volume against the average of the last five days at this time of day, in hundredths."""
        n = self.visible(spec)
        last5 = history(spec).bars_from(HISTORY_DAYS - 5)
        expected = sum(b.vol for b in last5) / len(last5) * n / DAY_POINTS
        return min(32767, _round(q.volume * 100 / expected)) if expected and n else 0

    def dynamic_quote(self, spec):
        q = self.quote(spec)
        return mw.DynamicQuote(q.price, q.open, q.high, q.low, q.volume, mw.pack_amount_near(q.amount),
                               q.sell, q.curvol, q.average, self.volume_ratio(spec, q), q.levels)

    def minutes(self, spec):
        """Visible minute points: (HHMM, price, cumulative volume, average)."""
        n = self.visible(spec)
        day = today_path(spec)
        return [(MINUTE_TIMES[i], day.prices[i], day.cumvol[i], day.average[i]) for i in range(n)]

    def ticks(self, spec):
        return [t for minute in today_ticks(spec)[:self.visible(spec)] for t in minute]

    def info_mine_time(self, spec):
        """HHMM of the newest information mark, 0 for none (yet)."""
        r = rng_of(spec.code, "info-mine")
        if spec.type == 0 and spec.code != "SH000001":
            return 0
        if spec.type != 0 and spec not in NAMED and r.random() < 0.3:
            return 0
        offset = 10 + int(r.random() * 220)
        return MINUTE_TIMES[offset] if offset < self.visible(spec) else 0

    # --- K-lines ---

    def day_bars(self, spec, days):
        """The last days day bars (at least), today's as far as it has gone last."""
        bars = history(spec).bars_from(HISTORY_DAYS - days)
        q = self.quote(spec)
        if q.price:
            bars.append(DayBar(TRADING_DATES[-1], q.open, q.high, q.low, q.price, q.volume, q.amount))
        return bars

    def ex_rights(self, spec):
        return history(spec).events()

    def minute_bars(self, spec, day_index, minutes):
        """Bars of one day of `minutes` minutes each. A bar opens at the close of
        the one before it; the 09:30 point opens the first."""
        if day_index < HISTORY_DAYS:
            day, n = past_day_path(spec, day_index), DAY_POINTS
        else:
            day, n = today_path(spec), self.visible(spec)
        if not n:
            return []
        when = TRADING_DAYS[day_index]
        groups = {}
        for t in range(1, n):
            groups.setdefault((t - 1) // minutes, []).append(t)
        if not groups:
            groups[0] = [0]
        bars, before = [], (0, 0)
        for j in sorted(groups):
            ts = groups[j]
            prices = [day.prices[ts[0] - 1 if ts[0] else 0]] + [day.prices[t] for t in ts]
            end = ts[-1]
            bars.append(DayBar(minute_date(when, MINUTE_TIMES[min(DAY_POINTS - 1, (j + 1) * minutes)]),
                               prices[0], max(prices), min(prices), prices[-1],
                               day.cumvol[end] - before[0], day.cumamt[end] - before[1]))
            before = (day.cumvol[end], day.cumamt[end])
        return bars

    def _day_series(self, spec, period, end_date, num):
        """Day, week or month bars: enough of them to hold num before end_date."""
        per = {7: 1, 8: 5, 9: 23}[period]
        newer = len(TRADING_DATES) - bisect.bisect_left(TRADING_DATES, end_date) if end_date else 0
        bars = self.day_bars(spec, newer + (num + 1) * per)
        if period == 8:
            bars = _aggregate(bars, _week_key)
        elif period == 9:
            bars = _aggregate(bars, _month_key)
        if end_date:
            bars = bars[:bisect.bisect_left([b.date for b in bars], end_date)]
        # Generating (num + 1) periods' worth of days may start inside a week
        # or month: that first, partial group is never among the last num.
        return bars

    def kline(self, spec, period, end_date, num):
        """Up to num bars of the period, oldest first: the newest (end date 0)
        or the newest of those older than end_date."""
        num = max(0, min(num, KLINE_MAX_BARS))
        if num == 0:
            return []
        if period in (7, 8, 9):
            return [_wire_bar(b) for b in self._day_series(spec, period, end_date, num)[-num:]]
        minutes = MINUTE_PERIODS.get(period)
        if minutes is None:
            return []
        if minutes == DAY_POINTS - 1:
            # One bar a day, dated 15:00: the day bars themselves.
            newer = len(TRADING_DATES) - bisect.bisect_left(TRADING_DATES, minute_date_day(end_date)) \
                if end_date else 0
            bars = [DayBar(minute_date(TRADING_DAYS[bisect.bisect_left(TRADING_DATES, b.date)], 1500),
                           b.open, b.high, b.low, b.close, b.vol, b.amount)
                    for b in self.day_bars(spec, newer + num + 1)]
            if end_date:
                bars = bars[:bisect.bisect_left([b.date for b in bars], end_date)]
            return [_wire_bar(b) for b in bars[-num:]]
        last = len(TRADING_DAYS) - 1
        if end_date:
            last = min(last, bisect.bisect_right(TRADING_DATES, minute_date_day(end_date)) - 1)
        out = []
        for index in range(last, -1, -1):
            bars = self.minute_bars(spec, index, minutes)
            if end_date:
                bars = [b for b in bars if b.date < end_date]
            out[:0] = bars
            if len(out) >= num:
                break
        return [_wire_bar(b) for b in out[-num:]]

    def bs_points(self, spec, date, num):
        """BS points of the newest num day bars, or of the num day bars before date."""
        num = max(0, min(num, KLINE_MAX_BARS))
        bars = self._day_series(spec, 7, date, num + 1)
        start = max(0, len(bars) - num)
        out = []
        for i in range(start, len(bars)):
            bar, prev = bars[i], bars[i - 1].close if i else bars[i].open
            r = rng_of(spec.code, "bs", bar.date)
            c = bar.close
            step = max(1, c // 100)
            tag = (1 if c < prev else 0) | (2 if c < bar.open else 0) | (4 if r.random() < 0.15 else 0)
            out.append(mw.BSPoint(tag, c - step * (2 + int(r.random() * 3)), c + step * (2 + int(r.random() * 3)),
                                  c - step, c + step, int(r.random() * 500)))
        return out

    # --- lists ---

    def row(self, spec):
        q = self.quote(spec)
        bars = self.day_bars(spec, 31)
        n = self.visible(spec)
        day = today_path(spec)
        r = rng_of(spec.code, "row")
        row = mw.ListRow(spec.code, spec.name, spec.decimals, spec.type, spec.close, q.open, q.price, q.high,
                         q.low, q.amount, unit=spec.unit, vol=q.volume, sellvol=q.sell, xs=q.curvol,
                         ratio=self.volume_ratio(spec, q))
        if spec.float_hands:
            row.hs = q.volume * 10000 // spec.float_hands
            row.hs7day = sum(b.vol for b in bars[-7:]) * 10000 // spec.float_hands
            row.hs30day = sum(b.vol for b in bars[-30:]) * 10000 // spec.float_hands
        if n > 5:
            before = day.prices[n - 6]
            row.speed_up = _round((q.price - before) * 10000 / before)
        bids = sum(v for p, v in q.levels if p <= q.price)
        asks = sum(v for p, v in q.levels if p > q.price)
        if bids + asks:
            row.wb = _round((bids - asks) * 10000 / (bids + asks))
        asks_levels = [lv for lv in q.levels if lv[0] > q.price]
        bids_levels = [lv for lv in q.levels if lv[0] <= q.price]
        row.sellone = asks_levels[-1][1] if asks_levels else 0
        row.buyone = bids_levels[0][1] if bids_levels else 0
        if spec.type:
            row.bulletin_num = int(r.random() * 6)
            row.sy_ratio, row.sj_ratio = spec.pe, spec.pb
            row.ddx, row.ddy = int((r.random() - 0.5) * 4000), int((r.random() - 0.5) * 4000)
            row.ddz, row.ddx60, row.ddy60 = (int((r.random() - 0.5) * 10000) for _ in range(3))
            row.ddx_red_day_num, row.ddx_red_num = int(r.random() * 11), int(r.random() * 61)
        last = bars[-1].close if bars else spec.close
        for days, field in ((7, "zf7day"), (30, "zf30day")):
            if len(bars) > days:
                ref = bars[-1 - days].close
                setattr(row, field, _round((last - ref) * 10000 / ref))
        amount5 = sum(b.amount for b in bars[-5:])
        amount30 = sum(b.amount for b in bars[-30:])
        flows = []
        for total, with_total in ((q.amount, False), (amount5, True), (amount30, True)):
            flows += [int(total * (0.3 + r.random() * 0.3)), int(total * (0.3 + r.random() * 0.3))]
            if with_total:
                flows.append(total)
        row.flows = tuple(flows)
        return row

    def sector_rows(self):
        rows = []
        for sid, name in SECTORS:
            members = [self.row(s) for s in self.specs if s.sector == sid]
            traded = [m for m in members if m.price]
            change = sum((m.price - m.close) / m.close for m in traded) / len(traded) if traded else 0.0
            close = 100000
            price = _round(close * (1 + change))
            rows.append(mw.ListRow("BK%04d" % sid, name, 2, 0, close, close, price, max(close, price),
                                   min(close, price), sum(m.amount for m in members), pid=sid,
                                   vol=sum(m.vol for m in members)))
        return rows

    def list_members(self, kind):
        """Securities of a list kind, in data-set order; None for kinds without data."""
        stocks = [s for s in self.specs if s.type == 1]
        by_board = {
            0: stocks,
            1: [s for s in stocks if s.code.startswith("SZ002")],
            11: [s for s in stocks if s.code.startswith("SH")],
            21: [s for s in stocks if s.code.startswith("SZ")],
            25: [s for s in stocks if s.code.startswith("SZ300")],
            26: stocks[:20],
            101: [s for s in self.specs if s.type == 0],
        }
        if kind in by_board:
            return by_board[kind]
        if any(kind == sid for sid, _ in SECTORS):
            return [s for s in stocks if s.sector == kind]
        return None

    def query(self, text, limit=30):
        """Code query: codes or their numbers starting with the text (any case), or names containing it."""
        text = (text or "").strip()
        if not text:
            return []
        upper = text.upper()
        hits = [s for s in self.specs if s.code.startswith(upper) or s.code[2:].startswith(upper) or text in s.name]
        return [(s.code, s.name, s.type) for s in hits[:limit]]

"""Generated market data of the market peer: securities, their trading day,
ticks, minute values, K-line history, ex-rights events, BS points and list rows.

Everything comes from a seed per security (a CRC of its code and a purpose
text) and Python's Mersenne Twister, used through random() only, so the data
is the same on every run and every machine. The trading day has the periods
09:30-11:30 and 13:00-15:00 (241 minute points); "today" is 2024-03-15, the
peer's default server date, and the history reaches back to 2010-01-04
(weekdays only, no holidays).

Units: prices are integers times 10^decimals (2 for the shares and indices;
3 for bonds, exchange-listed funds and Hong Kong securities, 4 for exchange
rates (3 for the yen), the product's own for futures), volumes in hands (the
security's unit), amounts in units of 10,000. Hong Kong trades 09:30-12:00
and 13:30-16:00 (301 minute points); the futures exchanges have days of
their own (`FUTURES_PERIODS`).

A day can be cut short (`MarketData.day_points`): the quotes, ticks, minute
values and today's K-line bars then show the day as it stood after that many
minute points, which is what a refresh during trading hours sees.
"""

import bisect
import datetime
import functools
import math
import random
import struct
import threading
import zlib
from dataclasses import dataclass

import marketwire as mw
import pinyin

TODAY = datetime.date(2024, 3, 15)
HISTORY_START = datetime.date(2010, 1, 4)
TRADING_PERIODS = ((930, 1130), (1300, 1500))
DAY_POINTS = 241
MINUTE_TIMES = tuple(mw.period_offset_time(i, TRADING_PERIODS) for i in range(DAY_POINTS))


@functools.lru_cache(maxsize=None)
def period_times(periods):
    """HHMM of every minute point of a trading day with these periods: the
    first period's start, then each minute up to the last period's end."""
    n = 1 + sum(mw.hhmm_minutes(end) - mw.hhmm_minutes(begin) for begin, end in periods)
    return tuple(mw.period_offset_time(i, periods) for i in range(n))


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
    periods: tuple = TRADING_PERIODS
    swing: float = 0.0      # daily move, at most (a fraction); 0: the share markets' own
    day: tuple = None       # fixed (open, high, low) of today; None: drawn
    settlement: int = 0     # futures: previous settlement
    position: int = 0       # futures: open interest now and at the previous close
    yposition: int = 0

    @property
    def limit_up(self):
        return 0 if self.type == 0 or not self.limit_pct else (self.close * (100 + self.limit_pct) + 50) // 100

    @property
    def limit_down(self):
        return 0 if self.type == 0 or not self.limit_pct else (self.close * (100 - self.limit_pct) + 50) // 100

    @property
    def times(self):
        """HHMM of the minute points of a trading day."""
        return MINUTE_TIMES if self.periods == TRADING_PERIODS else period_times(self.periods)

    @property
    def futures(self):
        """A futures contract, listed here or abroad, or a stock option: settlement
        prices and open interest."""
        return self.type in (FUTURES_TYPE, FOREIGN_FUTURES_TYPE, OPTION_TYPE)

    @property
    def share_market(self):
        """A Shanghai or Shenzhen share (the only ones with ex-rights and Level-2 data)."""
        return self.type == 1 and self.code[:2] in ("SH", "SZ")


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
    Spec("SH000001", "上证指数", 0, 303456, 305012, 31245600, amount=34570200),
    Spec("SZ399001", "深证成指", 0, 1010000, 1002345, 40123400, amount=40000000),
)

# The other two indices of the index bar, with its prices.
INDICES = (
    Spec("SZ399006", "创业板指", 0, 198765, 198765, 1234500, amount=987700),
    Spec("SH000300", "沪深300", 0, 352000, 356789, 14567800, amount=19753100),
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


# --- the other markets: bonds, global indices, forex, Hong Kong, futures -------
#
# Kept apart from the share universe above, whose lists, rankings and
# statistics cover Shanghai and Shenzhen alone. Codes carry their market's
# prefix ("IX" global indices, "FE" forex, "HK" Hong Kong); the futures come
# from the peer's product lists (`futures_spec`).

FUND_TYPE = 2           # a fund: 3 decimals on the exchange, 4 for an open-end fund's net values
BOND_TYPE = 4           # a bond: 3 decimals, 10 bonds of 100 yuan a hand, no ex-rights
FOREX_TYPE = 8          # an exchange rate: 4 decimals, quotes without volume
FUTURES_TYPE = 7        # a futures contract: settlement prices and open interest
FOREIGN_FUTURES_TYPE = 17   # a futures contract traded abroad, quoted like one listed here
HK_PERIODS = ((930, 1200), (1330, 1600))    # 301 minute points
# The futures exchanges' days by code prefix: the client counts 271 points for
# the Shanghai futures exchange, 202 for the foreign contracts (global-index
# codes of type 17) and 241 for the others. The financial futures keep the
# share day; the commodity exchanges open at 09:00.
FUTURES_PERIODS = {
    "CK": TRADING_PERIODS,
    "SF": ((900, 1130), (1300, 1500)),      # 271 points
    "DC": ((900, 1130), (1330, 1500)),      # 241 points
    "ZC": ((900, 1130), (1330, 1500)),
    "IX": ((930, 1130), (1300, 1421)),      # 202 points
}


def _bond(code, name, close, change, volume):
    return Spec(code, name, BOND_TYPE, close, close + change, volume, float_hands=volume * 40, decimals=3, unit=10,
                limit_pct=0, swing=0.002)


def _world_index(code, name, close, price, volume, amount):
    return Spec(code, name, 0, close, price, volume, amount=amount, swing=0.008)


def _forex(code, name, close, price, decimals=4):
    # The previous close stands as the settlement price that quotes of this
    # kind are measured against.
    return Spec(code, name, FOREX_TYPE, close, price, 0, decimals=decimals, unit=1, limit_pct=0, swing=0.003,
                settlement=close)


def _hk(code, name, close, price, volume, lot, float_hands, kind=1):
    return Spec(code, name, kind, close, price, volume, float_hands=float_hands, decimals=3, unit=lot, limit_pct=0,
                periods=HK_PERIODS, swing=0.002 if kind == BOND_TYPE else 0.0)


def _fund(code, name, close, price, volume, float_hands):
    return Spec(code, name, FUND_TYPE, close, price, volume, float_hands=float_hands, decimals=3)


def _foreign_futures(code, name, settlement, price, volume, position, yposition):
    return Spec(code, name, FOREIGN_FUTURES_TYPE, settlement, price, volume, decimals=2, unit=1, limit_pct=0,
                periods=FUTURES_PERIODS["IX"], swing=0.015, settlement=settlement, position=position,
                yposition=yposition)


# The exchange-listed funds: Shanghai's (list 14) and Shenzhen's (24); the
# ETFs among them make list 15 and the LOFs list 16.
SH_FUNDS = (
    _fund("SH501018", "朔衡原油", 1234, 1251, 185430, 2400000),
    _fund("SH501050", "朔衡红利", 1456, 1449, 42310, 880000),
    _fund("SH510050", "50ETF", 2456, 2471, 3854210, 60000000),
    _fund("SH510300", "300ETF", 3512, 3498, 5123400, 95000000),
    _fund("SH510500", "500ETF", 5634, 5689, 1236540, 21000000),
    _fund("SH512880", "证券ETF", 912, 918, 8765430, 110000000),
)
SZ_FUNDS = (
    _fund("SZ159915", "创业ETF", 1856, 1871, 4321560, 75000000),
    _fund("SZ159919", "深300ETF", 3645, 3631, 654320, 9800000),
    _fund("SZ159949", "创50ETF", 789, 794, 2345670, 42000000),
    _fund("SZ161005", "朔衡天惠", 2345, 2338, 23450, 560000),
    _fund("SZ163402", "朔衡兴盛", 1678, 1690, 15670, 430000),
)


def _etf(fund):
    return fund.code[2:4] in ("51", "15")


# List kind -> its securities, in list order.
OTHER_MARKETS = {
    13: (   # Shanghai government bonds
        _bond("SH019547", "23国债14", 100125, 36, 45210),
        _bond("SH019558", "24国债01", 100842, -58, 31876),
        _bond("SH019563", "24国债03", 101210, 112, 18954),
        _bond("SH019640", "20国债10", 99875, -21, 62340),
        _bond("SH019666", "22国债03", 102356, 0, 9876),
        _bond("SH019688", "22国债25", 98740, 145, 27465),
    ),
    23: (   # Shenzhen government bonds
        _bond("SZ101905", "国债1905", 100560, 42, 12034),
        _bond("SZ101917", "国债1917", 99680, -75, 8452),
        _bond("SZ102302", "国债2302", 100015, 18, 20456),
        _bond("SZ102311", "国债2311", 101432, -9, 5634),
    ),
    102: (  # global indices
        _world_index("IXDJI", "道琼斯", 3872356, 3889521, 2845600, 98765400),
        _world_index("IXIXIC", "纳斯达克", 1574891, 1561023, 4523100, 187654300),
        _world_index("IXSPX", "标普500", 511762, 513461, 3256700, 154321000),
        _world_index("IXN225", "日经225", 3880745, 3870736, 1987600, 32456700),
        _world_index("IXFTSE", "富时100", 772645, 774372, 876500, 12345600),
        _world_index("IXGDAXI", "德国DAX", 1772389, 1774201, 654300, 9876500),
    ),
    104: (  # exchange rates between the world's currencies
        _forex("FEEURUSD", "欧元美元", 10876, 10891),
        _forex("FEGBPUSD", "英镑美元", 12734, 12702),
        _forex("FEUSDJPY", "美元日元", 149025, 149283, 3),       # yen rates go to 3 decimals
        _forex("FEAUDUSD", "澳元美元", 6548, 6561),
        _forex("FEUSDCHF", "美元瑞郎", 8834, 8829),
    ),
    14: SH_FUNDS,
    24: SZ_FUNDS,
    15: tuple(f for f in SH_FUNDS + SZ_FUNDS if _etf(f)),
    16: tuple(f for f in SH_FUNDS + SZ_FUNDS if not _etf(f)),
    103: (  # futures traded abroad, in the exchange's currency
        _foreign_futures("IXCL", "纽约原油", 7845, 7912, 245630, 1523400, 1518760),
        _foreign_futures("IXGC", "纽约黄金", 216150, 215380, 186540, 498760, 501230),
        _foreign_futures("IXSI", "纽约白银", 2512, 2538, 65430, 142350, 141980),
        _foreign_futures("IXLCA", "伦敦铜", 887550, 891200, 12340, 265430, 264120),
        _foreign_futures("IXZS", "美国大豆", 116825, 115950, 98760, 654320, 657890),
        _foreign_futures("IXSB", "美国原糖", 2145, 2163, 54320, 876540, 874320),
    ),
    109: (  # the renminbi's central parity rates
        _forex("FEUSDCNY", "美元人民币", 71064, 71086),
        _forex("FEEURCNY", "欧元人民币", 77312, 77405),
        _forex("FEJPYCNY", "日元人民币", 47653, 47618),       # per 100 yen
        _forex("FEHKDCNY", "港元人民币", 9083, 9086),
        _forex("FEGBPCNY", "英镑人民币", 90487, 90311),
    ),
}

# Hong Kong: the indices (恒生指数 with the index bar's prices), then the
# shares, with their board lots; prices in Hong Kong dollars.
HK_INDICES = (
    Spec("HKHSI", "恒生指数", 0, 1723456, 1712345, 2345600, amount=8765400, periods=HK_PERIODS),
    Spec("HKHSCEI", "国企指数", 0, 603218, 598764, 1234500, amount=3456700, periods=HK_PERIODS),
    Spec("HKHSCCI", "红筹指数", 0, 356742, 358015, 456700, amount=987600, periods=HK_PERIODS),
)
HK_SHARES = (
    _hk("HK00005", "汇通控股", 62450, 62900, 21345, 400, 19000000),
    _hk("HK00700", "腾越控股", 298600, 294200, 18765, 100, 9400000),
    _hk("HK00941", "中华移动", 67850, 68300, 14532, 500, 4100000),
    _hk("HK01299", "友信保险", 56300, 55150, 32145, 200, 57000000),
    _hk("HK00388", "港交所", 245800, 247400, 6543, 100, 12600000),
    _hk("HK02318", "中平保险", 33850, 34200, 27654, 500, 15000000),
    _hk("HK00016", "新恒地产", 76450, 75900, 5432, 500, 5800000),
    _hk("HK03988", "华银行", 3120, 3140, 298765, 1000, 840000000),
)
# H shares whose companies also list A shares in Shanghai or Shenzhen.
HK_H_SHARES = (
    _hk("HK00386", "中化石化", 4210, 4180, 187650, 2000, 2500000),
    _hk("HK00857", "中油股份", 6780, 6850, 254310, 2000, 1050000),
    _hk("HK00939", "建兴银行", 4560, 4590, 876540, 1000, 2400000),
    _hk("HK01088", "华神能源", 31250, 31600, 23450, 500, 660000),
)
HK_RED_CHIPS = ("HK00941",)
HK_STATE_OWNED = ("HK02318", "HK03988")
HK_BLUE_CHIPS = ("HK00005", "HK00700", "HK00941", "HK01299", "HK00388", "HK00016")
HK_AH = ("HK02318", "HK03988")
# Derivative warrants (prices of a few tenths of a dollar, big board lots),
# bonds (type 4, near 100 dollars) and the trusts (real-estate funds).
HK_WARRANTS = (
    _hk("HK13421", "腾越购A", 235, 248, 1543210, 10000, 0),
    _hk("HK14587", "腾越沽B", 112, 104, 987650, 10000, 0),
    _hk("HK16732", "恒指牛C", 456, 431, 2345670, 5000, 0),
    _hk("HK21864", "恒指熊D", 318, 337, 1876540, 5000, 0),
    _hk("HK28975", "港交购E", 87, 91, 654320, 10000, 0),
)
HK_BONDS = (
    _hk("HK04238", "华财债26", 100125, 100180, 1234, 10, 50000, BOND_TYPE),
    _hk("HK04245", "港元债27", 99870, 99845, 876, 10, 30000, BOND_TYPE),
    _hk("HK05701", "绿色债28", 101350, 101410, 543, 10, 20000, BOND_TYPE),
    _hk("HK85953", "人民币债", 100560, 100520, 321, 10, 40000, BOND_TYPE),
)
HK_TRUSTS = (
    _hk("HK00405", "越海信托", 2780, 2790, 54320, 1000, 3100000),
    _hk("HK00778", "置丰信托", 5420, 5380, 21340, 1000, 1900000),
    _hk("HK00823", "领航房托", 35400, 35750, 87650, 100, 2550000),
    _hk("HK02778", "冠城信托", 1560, 1570, 43210, 1000, 6000000),
    _hk("HK87001", "汇聚信托", 1280, 1275, 12340, 1000, 5300000),
)


def hk_lists():
    """Hong Kong list kinds: 30 the indices and every share, 31 state-owned
    (H shares), 32 red chips, 33 blue chips, 34 the H shares with A shares,
    35 the main board, 36 warrants, 37 bonds, 38 trusts."""
    shares = HK_SHARES + HK_H_SHARES

    def pick(codes):
        return tuple(s for s in shares if s.code in codes)
    return {30: HK_INDICES + shares, 31: pick(HK_STATE_OWNED) + HK_H_SHARES, 32: pick(HK_RED_CHIPS),
            33: pick(HK_BLUE_CHIPS), 34: pick(HK_AH) + HK_H_SHARES, 35: shares, 36: HK_WARRANTS, 37: HK_BONDS,
            38: HK_TRUSTS}


def futures_spec(product):
    """The security of a listed futures product (a `mw.Product` row): its day
    as the row gives it (not traded when its volume is 0)."""
    traded = product.volume > 0
    return Spec(product.code, product.name, FUTURES_TYPE, product.close, product.price if traded else 0,
                product.volume, decimals=product.decimals, unit=product.unit, swing=0.012,
                periods=FUTURES_PERIODS.get(product.code[:2], TRADING_PERIODS),
                day=(product.open, product.high, product.low) if traded else None,
                settlement=product.ysettlement, position=product.position, yposition=product.yposition)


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


def _path(r, open_, close, high, low, n):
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
    return day_from_prices(r, spec, _path(r, open_, close, high, low, len(spec.times)), volume, amount)


def day_from_prices(r, spec, prices, volume, amount=None):
    """The minute points of a day whose prices are given: volume spread over
    them, and the amount as make_day has it."""
    n = len(prices)
    weights = [(3.0 if i == 0 else 1.6 if i < 30 or i > n - 31 else 1.0) * (0.4 + r.random())
               for i in range(n)]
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
    if spec.day is not None:
        return spec.day
    r = rng_of(spec.code, "today")
    c, p = spec.close, spec.price
    span = max(1, int(c * spec.swing) if spec.swing else c // 100)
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
    if spec.type == OPTION_TYPE:
        return _option_path(spec)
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
            minute.append((spec.times[i], price | (mw.TICK_BUY if buy else 0), size))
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
    if not spec.share_market:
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
        vol_scale = spec.swing or (0.012 if spec.type == 0 else 0.02)
        limit = ((spec.limit_pct or 10) - 0.5) / 100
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
            if spec.type == FOREX_TYPE:
                vol = amount = 0        # quotes without trades
            elif spec.type == 0:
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


def _dd_draws(r):
    """Today's DDX, DDY (thousandths), DDZ, 60-day DDX and DDY, and the red-day
    counts of a stock, drawn from its row generator (after the bulletin count)."""
    ddx, ddy = int((r.random() - 0.5) * 4000), int((r.random() - 0.5) * 4000)
    ddz, ddx60, ddy60 = (int((r.random() - 0.5) * 10000) for _ in range(3))
    return ddx, ddy, ddz, ddx60, ddy60, int(r.random() * 11), int(r.random() * 61)


def today_dd(spec):
    """(DDX, DDY, DDZ) of today, as the stock's list row carries them."""
    r = rng_of(spec.code, "row")
    r.random()      # the bulletin count comes first
    return _dd_draws(r)[:3]


# --- plain-arithmetic functions for the option figures ---------------------------
#
# Only +, -, *, / and sqrt (which IEEE 754 rounds exactly), so that the option
# figures are the same on every machine whatever its maths library.

_LN2 = 0.6931471805599453
_PI = 3.141592653589793


def _exp(x):
    halvings = 0
    while abs(x) > 0.5:
        x /= 2.0
        halvings += 1
    term, total, n = 1.0, 1.0, 1
    while abs(term) > 1e-18:
        term *= x / n
        total += term
        n += 1
    for _ in range(halvings):
        total *= total
    return total


def _ln(x):
    m, e = math.frexp(x)            # exact: x = m * 2**e, 0.5 <= m < 1
    t = (m - 1.0) / (m + 1.0)
    t2, term, total, k = t * t, t, 0.0, 1
    while abs(term) > 1e-18:
        total += term / k
        term *= t2
        k += 2
    return 2.0 * total + e * _LN2


def _erf(z):
    if z > 5.0:
        return 1.0
    if z < -5.0:
        return -1.0
    term, total, n = z, z, 0
    while abs(term) > 1e-17 * max(1.0, abs(total)):
        n += 1
        term *= -z * z / n
        total += term / (2 * n + 1)
    return 2.0 / math.sqrt(_PI) * total


def _cdf(x):
    return 0.5 * (1.0 + _erf(x / math.sqrt(2.0)))


def _pdf(x):
    return _exp(-0.5 * x * x) / math.sqrt(2.0 * _PI)


# --- stock options ------------------------------------------------------------------

OPTION_UNDERLYING = "SH600000"
OPTION_LIST_ID = 20296          # the exchange's whole option list (kind 2)
OPTION_MONTHS = ((2403, datetime.date(2024, 3, 27)), (2404, datetime.date(2024, 4, 24)))
OPTION_STRIKES = (9000, 9500, 10000, 10500, 11000)     # thousandths of a yuan
OPTION_FIRST_CODE = 10006501
OPTION_RATE = 0.015             # risk-free interest per year
OPTION_UNIT = 10000             # shares per contract
OPTION_DECIMALS = 4


@dataclass(frozen=True)
class OptionSpec:
    code: str
    name: str
    call: bool
    strike: int             # thousandths
    expiry: datetime.date
    sigma: float

    @property
    def days(self):
        return (self.expiry - TODAY).days


def option_specs():
    """The chain on the underlying, in code order: per month the calls, then
    the puts, each by strike."""
    specs = []
    for m, (month, expiry) in enumerate(OPTION_MONTHS):
        for call in (True, False):
            for strike in OPTION_STRIKES:
                code = "SH%08d" % (OPTION_FIRST_CODE + len(specs))
                name = "%s%s%dM%05d" % (OPTION_UNDERLYING[2:], "C" if call else "P", month, strike)
                smile = (strike - 10000) / 10000.0
                specs.append(OptionSpec(code, name, call, strike, expiry, 0.22 + 0.02 * m + 0.3 * smile * smile))
    return tuple(specs)


def black_scholes(o, s, days):
    """(price, delta, gamma, theta per day, vega per 1 %, rho per 1 %) in yuan."""
    k, t = o.strike / 1000.0, max(days, 1) / 365.0
    root = math.sqrt(t)
    d1 = (_ln(s / k) + (OPTION_RATE + 0.5 * o.sigma * o.sigma) * t) / (o.sigma * root)
    d2 = d1 - o.sigma * root
    discount = _exp(-OPTION_RATE * t)
    density = _pdf(d1)
    gamma = density / (s * o.sigma * root)
    vega = s * density * root / 100.0
    decay = -s * density * o.sigma / (2.0 * root)
    if o.call:
        price = s * _cdf(d1) - k * discount * _cdf(d2)
        delta = _cdf(d1)
        theta = (decay - OPTION_RATE * k * discount * _cdf(d2)) / 365.0
        rho = k * t * discount * _cdf(d2) / 100.0
    else:
        price = k * discount * _cdf(-d2) - s * _cdf(-d1)
        delta = _cdf(d1) - 1.0
        theta = (decay + OPTION_RATE * k * discount * _cdf(-d2)) / 365.0
        rho = -k * t * discount * _cdf(-d2) / 100.0
    return price, delta, gamma, theta, vega, rho


def _ticks(value, decimals):
    return _round(value * 10 ** decimals)


OPTION_TYPE = 5                 # a stock option: quoted with its open interest, like a futures contract


def option_price(o, underlying_price, days):
    """The option's price in ticks with the underlying at a price of its own units."""
    return max(1, _ticks(black_scholes(o, underlying_price / 100.0, days)[0], OPTION_DECIMALS))


def option_draws(o):
    """(full-day volume, nearest bid volume, nearest ask volume, open interest) of an option."""
    r = rng_of(o.code, "option")
    day_volume, bid_volume, ask_volume = (int(r.random() * n) for n in (20000, 300, 300))
    return 500 + day_volume, 10 + bid_volume, 10 + ask_volume, 1000 + int(r.random() * 59000)


OPTIONS = {o.code: o for o in option_specs()}


def option_security(o, underlying):
    """The option as a quoted security: priced on its underlying's day, the
    previous close and settlement on the underlying's previous close a day
    further from expiry."""
    volume, _, _, position = option_draws(o)
    close = option_price(o, underlying.close, o.days + 1)
    price = option_price(o, underlying.price, o.days) if underlying.price else 0
    r = rng_of(o.code, "option-interest")
    return Spec(o.code, o.name, OPTION_TYPE, close, price, volume, decimals=OPTION_DECIMALS, unit=OPTION_UNIT,
                limit_pct=0, swing=0.05, settlement=close, position=position,
                yposition=max(1, position - 500 + int(r.random() * 1000)))


def _option_path(spec):
    """An option's day: at each minute point its price on the underlying's."""
    o = OPTIONS[spec.code]
    underlying = next(s for s in NAMED if s.code == OPTION_UNDERLYING)
    prices = [option_price(o, p, o.days) for p in today_path(underlying).prices]
    return day_from_prices(rng_of(spec.code, "today-path"), spec, prices, spec.volume)


# --- funds --------------------------------------------------------------------------

FUND_DECIMALS = 4
FUND_DATE = TRADING_DATES[-2]   # net values are published for the trading day before today
FUND_TREND_POINTS = 60
FUND_PERIODS = (20230331, 20230630, 20230930, 20231231)


@dataclass(frozen=True)
class FundSpec:
    code: str
    name: str
    money: bool
    base: int           # open-end: net value on FUND_DATE; money: income per 10,000 units
    paid: int           # open-end: dividends paid so far (accumulated = net value + paid)
    kind: str           # shown in the detail text
    founded: str
    manager: str
    swing: float        # daily change of the net value, at most


FUNDS = (
    FundSpec("OF660001", "朔衡成长混合", False, 23456, 1500, "混合型", "2015-06-18", "李明远", 0.015),
    FundSpec("OF660002", "朔衡价值精选", False, 18120, 2300, "股票型", "2013-03-22", "王嘉", 0.018),
    FundSpec("OF660003", "朔衡稳健债券", False, 11034, 800, "债券型", "2012-09-05", "赵雯", 0.001),
    FundSpec("OF660004", "朔衡沪深300指数", False, 9871, 0, "指数型", "2018-01-10", "陈启", 0.016),
    FundSpec("OF660005", "朔衡新能源主题", False, 31502, 0, "股票型", "2019-08-27", "刘晨", 0.025),
    FundSpec("OF660006", "朔衡消费升级", False, 15288, 1200, "混合型", "2016-11-30", "周航", 0.014),
    FundSpec("OF660007", "朔衡医药健康", False, 8765, 0, "股票型", "2020-04-16", "孙悦", 0.02),
    FundSpec("OF660008", "朔衡科技创新", False, 12004, 300, "混合型", "2017-07-07", "吴桐", 0.022),
    FundSpec("OF660101", "朔衡货币A", True, 6523, 0, "货币型", "2014-02-12", "郑洁", 0.0),
    FundSpec("OF660102", "朔衡货币B", True, 7189, 0, "货币型", "2014-02-12", "郑洁", 0.0),
    FundSpec("OF660103", "朔衡现金宝", True, 5876, 0, "货币型", "2016-05-09", "冯越", 0.0),
    FundSpec("OF660104", "朔衡日日盈", True, 6240, 0, "货币型", "2018-10-25", "冯越", 0.0),
)


@functools.lru_cache(maxsize=None)
def fund_history(fund):
    """(date, value, lastvalue) of the fund's last FUND_TREND_POINTS + 7
    trading days up to FUND_DATE, oldest first: net value and accumulated
    net value, or income per 10,000 units and the 7-day annualised yield."""
    r = rng_of(fund.code, "nav")
    dates = [d for d in TRADING_DATES if d <= FUND_DATE][-(FUND_TREND_POINTS + 7):]
    values = [fund.base]
    for _ in dates[1:]:
        if fund.money:
            values.append(max(3000, values[-1] + int((r.random() - 0.5) * 400)))
        else:
            change = (r.random() - 0.5) * 2 * fund.swing
            values.append(max(1000, _round(values[-1] / (1 + change))))
    values.reverse()
    out = []
    for i, (date, value) in enumerate(zip(dates, values)):
        if fund.money:
            week = values[max(0, i - 6):i + 1]
            second = (sum(week) * 365 * 2 // len(week) + 100) // 200    # yield in 1/10,000 of a per cent
        else:
            second = value + fund.paid
        out.append((date, value, second))
    return tuple(out)


def fund_holdings(fund, specs):
    """2312 records of an open-end fund: five stocks (code, name, previous and
    current holding in 10,000 shares, share of the fund's net value, share of
    the stock's circulating shares; all with 2 decimals). Money funds hold none."""
    if fund.money:
        return []
    stocks = [s for s in specs if s.type == 1]
    index = FUNDS.index(fund)
    r = rng_of(fund.code, "holdings")
    out = []
    for k in range(5):
        spec = stocks[(index * 5 + k * 7) % len(stocks)]
        now = 10000 + int(r.random() * 490000)
        before = 0 if k == 4 else max(0, now + int((r.random() - 0.5) * now))
        out.append((spec.code, spec.name, before, now, 900 - 150 * k, _round(now * 10000 / spec.float_hands)))
    return out


def fund_periods(fund):
    """2313 and 2314 records of the last four quarters: (date, shares at the
    start, subscriptions, redemptions) and (date, holders, average shares per
    holder, shares held by institutions, by individuals); the institutions'
    and individuals' shares add up to the shares at the end of the period."""
    r = rng_of(fund.code, "shares")
    start = 500000000 + int(r.random() * 700000000)     # stays below 2^31 after four quarters
    shares, structure = [], []
    for date in FUND_PERIODS:
        subscribed = int(start * (0.02 + r.random() * 0.1))
        redeemed = int(start * (0.02 + r.random() * 0.1))
        end = start + subscribed - redeemed
        holders = 20000 + int(r.random() * 280000)
        institutions = int(end * (0.1 + r.random() * 0.5))
        shares.append((date, start, subscribed, redeemed))
        structure.append((date, holders, end // holders, institutions, end - institutions))
        start = end
    return shares, structure


def fund_detail(fund):
    return ("%s（%s）\n基金类型：%s\n成立日期：%s\n基金经理：%s\n投资目标：在严格控制风险的前提下，追求基金资产的长期稳健增值。"
            % (fund.name, fund.code[2:], fund.kind, fund.founded, fund.manager))


def ad_picture():
    """The start-up picture (2902): a 16 x 16 PNG, red fading to blue."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"".join(bytes((255 - 16 * x, 0, 16 * y)) for x in range(16)) for y in range(16))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


AD_IMAGE_ID = 7


# --- stock pools --------------------------------------------------------------------

SPOOL_DATE = 20240315

# (sub-pool id, codes, chart form of the panel: attach type, count form)
# The count form sends the number of points, the byte form their byte count.
SPOOL_MEMBERS = (
    (101, ("SH600000", "SZ002196", "SH601048", "SZ300233", "SH603085", "SZ000159"), (1, True)),
    (102, ("SH600000", "SH688122", "SZ002455", "SH600529", "SH601566"), (1, False)),
    (201, ("SZ000001", "SH601307", "SH603344", "SZ000677", "SH688640", "SZ002714", "SH600788"), (2, True)),
    (202, ("SH601048", "SZ300751", "SH603862", "SZ000936"), (2, False)),
    (203, ("SH688899", "SZ002973", "SH601084", "SZ300010", "SH603121"), (2, True)),
)

# Entries of today (sub-pool, code, minute point): members only once that minute has passed.
SPOOL_TODAY = ((101, "SZ300233", 35), (202, "SZ000936", 160))

# Notices (2952): id, sub-pool, code, text, minute point of today (None: an earlier day).
SPOOL_NOTICES = (
    (1, 201, "SZ002714", "国丰电子调入价值成长池。", None),
    (2, 102, "SH601566", "新泰能源调入量价齐升池。", None),
    (3, 101, "SH603085", "东达保险调入强势突破池。", None),
    (4, 101, "SZ300233", "海盛食品调入强势突破池。", 35),
    (5, 202, "SZ000936", "中泰证券调入资金流入池。", 160),
)


def spool_config():
    return [
        mw.Pool(1, "短线精选", "捕捉短线强势个股", [
            mw.SubPool(101, "强势突破", "放量突破压力位的个股", 1, 0xFF3030),
            mw.SubPool(102, "量价齐升", "量能与股价同步走强的个股", 2, 0xFFA500)]),
        mw.Pool(2, "中线布局", "中线趋势向好的个股", [
            mw.SubPool(201, "价值成长", "业绩稳定增长的个股", 1, 0x1E90FF),
            mw.SubPool(202, "资金流入", "主力资金持续流入的个股", 2, 0x32CD32),
            mw.SubPool(203, "题材热点", "热点题材的龙头个股", 3, 0x9370DB)]),
    ]


# --- texts ----------------------------------------------------------------------------

PROMPT_TEXTS = (
    (1, "欢迎使用朔衡证券手机行情。"),
    (2, "行情数据仅供参考，不构成投资建议。"),
    (3, "股票池为Level-2用户专享服务。"),
    (6, "推荐您使用朔衡证券手机炒股软件，行情交易一手掌握。"),
)

SCROLL_TEXTS = (
    (0, "沪指早盘震荡走高，银行板块表现活跃。"),
    (1, "今日共有3只新股可申购。"),
    (2, "朔衡证券提醒您：股市有风险，投资需谨慎。"),
)

SCROLL_WML = '<wml><card title="滚动资讯"><p>\n沪指早盘震荡走高，银行板块表现活跃。\n</p></card></wml>'
SERVICE_TEXT = "朔衡证券客服热线：95500（测试）。服务时间：交易日8:30-17:00。"

# Real-time commentary (2600, 2602) on the index: minute points of today.
COMMENTARY_CODE = "SH000001"
COMMENTARY_POINTS = (0, 15, 45, 61, 90, 120, 150, 180, 210, 240)

# Sales departments (1004): cities, then per city (name, address, telephone, longitude, latitude).
# Shanghai's also hold a branch whose latitude is out of range and one whose
# telephone text is too short to dial; the local run's NMEA track places the
# user 0.7, 1.0, 1.5 and 3.0 km from the others.
CITIES = ("上海", "深圳", "北京")
BRANCHES = (
    (("上海测试营业部", "上海市浦东新区世纪大道100号", "021-61234567", "121.505000", "31.240000"),
     ("上海浦东营业部", "上海市浦东新区张杨路500号", "021-58881234", "121.524000", "31.229000"),
     ("上海陆家嘴营业部", "上海市浦东新区陆家嘴环路1000号", "电话：021-50101234", "121.503000", "31.252000"),
     ("上海外滩营业部", "上海市黄浦区中山东一路18号", "021-63210000", "121.490000", "95.000000"),
     ("上海北外滩营业部", "上海市虹口区东大名路500号", "总机", "121.492000", "31.246000")),
    (("深圳福田营业部", "深圳市福田区深南大道6008号", "0755-83001234", "114.057000", "22.543000"),),
    (("北京金融街营业部", "北京市西城区金融大街35号", "010-66001234", "116.359000", "39.915000"),),
)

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

    def __init__(self, products=()):
        self.specs = universe()
        self.other_lists = dict(OTHER_MARKETS)
        self.other_lists.update(hk_lists())
        others = {s.code: s for specs in self.other_lists.values() for s in specs}
        others.update((p.code, futures_spec(p)) for p in products)
        assert not others.keys() & {s.code for s in self.specs}
        self.by_code = {s.code: s for s in self.specs}
        self.by_code.update(others)
        # The options are quoted but not searched: the code query keeps to the markets above.
        underlying = self.by_code[OPTION_UNDERLYING]
        self.options = {o.code: option_security(o, underlying) for o in OPTIONS.values()}
        self.day_points = DAY_POINTS

    def spec(self, code):
        return self.by_code.get(code) or self.options.get(code)

    def visible(self, spec):
        """Number of today's minute points that have happened for spec (a
        market with a longer day shows all of it once the share day is over)."""
        if today_path(spec) is None:
            return 0
        return len(spec.times) if self.day_points == DAY_POINTS else min(self.day_points, len(spec.times))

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
        if spec.type == OPTION_TYPE:
            # The spread of the chain's rows: one to three ticks below, one or two above.
            i = int(spec.code[2:]) - OPTION_FIRST_CODE
            _, bid_volume, ask_volume, _ = option_draws(OPTIONS[spec.code])
            bid, ask = max(1, price - 1 - i % 3), price + 1 + i % 2
            far = lambda: 10 + int(r.random() * 300)
            asks = [(ask + k, far()) for k in range(4, 0, -1)] + [(ask, ask_volume)]
            bids = [(bid, bid_volume)] + [(bid - k, far()) for k in range(1, 5) if bid - k >= 1]
            return tuple(asks + bids)
        asks = [price + k for k in range(5, 0, -1) if price + k <= (spec.limit_up or price + k)]
        bids = [price - k for k in range(5) if price - k >= max(1, spec.limit_down)]
        return tuple((p, 100 + int(r.random() * 5000)) for p in asks + bids)

    def static_quote(self, spec):
        return mw.StaticQuote(spec.code, spec.name, spec.type, spec.decimals, spec.unit, spec.close,
                              spec.limit_up, spec.limit_down,
                              mw.pack_amount_near(spec.yposition if spec.futures else spec.float_hands),
                              spec.settlement)

    def volume_ratio(self, spec, q):
        """Today's volume against the average of the last five days at this time of day, in hundredths."""
        n = self.visible(spec)
        last5 = history(spec).bars_from(HISTORY_DAYS - 5)
        expected = sum(b.vol for b in last5) / len(last5) * n / len(spec.times)
        return min(32767, _round(q.volume * 100 / expected)) if expected and n else 0

    def open_interest(self, spec, points):
        """Open interest of a futures contract after `points` minute points:
        from yesterday's towards today's, in steps that follow the volume."""
        day = today_path(spec)
        if day is None or not points:
            return spec.yposition
        share = day.cumvol[points - 1] / day.cumvol[-1] if day.cumvol[-1] else 1.0
        return spec.yposition + _round((spec.position - spec.yposition) * share)

    def dynamic_quote(self, spec):
        q = self.quote(spec)
        futures = None
        if spec.futures:
            position = self.open_interest(spec, self.visible(spec))
            futures = (q.price, position, position - spec.yposition)
        return mw.DynamicQuote(q.price, q.open, q.high, q.low, q.volume, mw.pack_amount_near(q.amount),
                               q.sell, q.curvol, q.average, self.volume_ratio(spec, q), q.levels, futures)

    def minutes(self, spec):
        """Visible minute points: (HHMM, price, cumulative volume, average), and
        for futures the open interest."""
        n = self.visible(spec)
        day = today_path(spec)
        times = spec.times
        if spec.futures:
            return [(times[i], day.prices[i], day.cumvol[i], day.average[i], self.open_interest(spec, i + 1))
                    for i in range(n)]
        return [(times[i], day.prices[i], day.cumvol[i], day.average[i]) for i in range(n)]

    def ticks(self, spec):
        return [t for minute in today_ticks(spec)[:self.visible(spec)] for t in minute]

    def info_mine_time(self, spec):
        """HHMM of the newest information mark, 0 for none (yet)."""
        r = rng_of(spec.code, "info-mine")
        if (spec.type == 0 and spec.code != "SH000001") or spec.code[:2] not in ("SH", "SZ") \
                or spec.type == OPTION_TYPE:
            return 0    # no information about an option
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
        times = spec.times
        if day_index < HISTORY_DAYS:
            day, n = past_day_path(spec, day_index), len(times)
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
            bars.append(DayBar(minute_date(when, times[min(len(times) - 1, (j + 1) * minutes)]),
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
            bars = [DayBar(minute_date(TRADING_DAYS[bisect.bisect_left(TRADING_DATES, b.date)], spec.times[-1]),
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
        if spec.type == 1:      # the shares' bulletins, valuation and big-order figures
            row.bulletin_num = int(r.random() * 6)
            row.sy_ratio, row.sj_ratio = spec.pe, spec.pb
            (row.ddx, row.ddy, row.ddz, row.ddx60, row.ddy60, row.ddx_red_day_num,
             row.ddx_red_num) = _dd_draws(r)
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
            # The underlyings of the exchange's options.
            OPTION_LIST_ID: [s for s in self.specs if s.code == OPTION_UNDERLYING],
        }
        if kind in by_board:
            return by_board[kind]
        if kind in self.other_lists:
            return list(self.other_lists[kind])
        if any(kind == sid for sid, _ in SECTORS):
            return [s for s in stocks if s.sector == kind]
        return None

    def query(self, text, limit=30):
        """Code query over every security the peer quotes (the shares and
        indices first, then the other markets): codes or their numbers
        starting with the text (any case), names containing it, or names whose
        pinyin initials start with it (what voice search sends)."""
        text = (text or "").strip()
        if not text:
            return []
        upper = text.upper()
        hits = [s for s in self.by_code.values()
                if s.code.startswith(upper) or s.code[2:].startswith(upper) or text in s.name
                or (upper.isalpha() and upper.isascii() and pinyin.initials(s.name).startswith(upper))]
        return [(s.code, s.name, s.type) for s in hits[:limit]]

    # --- Level-2 ---

    def level2_stock(self, code):
        """The security of a stock traded today, None otherwise (indices, the
        suspended stock and unknown codes have no Level-2 data)."""
        spec = self.spec(code)
        if spec is None or not spec.share_market or today_path(spec) is None:
            return None
        return spec

    def book_sides(self, spec, q):
        """(asks from the farthest to the nearest, bids from the nearest) of the order book."""
        if spec.levels is not None:
            return list(spec.levels[:5]), list(spec.levels[5:])
        return [lv for lv in q.levels if lv[0] > q.price], [lv for lv in q.levels if lv[0] <= q.price]

    def l2_book(self, spec):
        """(average bid price, bid volume, average ask price, ask volume, the
        outer levels) of 2915. With a ten-level book the outer levels are the
        five asks above its farthest ask (farthest first) and the five bids
        below its farthest bid; a price past the limits is sent as (0, 0). With
        a shorter book there are none. The averages and volumes cover every
        level shown (book and outer)."""
        q = self.quote(spec)
        asks, bids = self.book_sides(spec, q)
        outer = []
        if len(q.levels) == 10:
            r = rng_of(spec.code, "l2book", q.price)
            top, bottom = q.levels[0][0], q.levels[9][0]
            for price in [top + k for k in range(5, 0, -1)] + [bottom - k for k in range(1, 6)]:
                volume = 100 + int(r.random() * 8000)
                ok = spec.limit_down <= price <= spec.limit_up
                outer.append((price, volume) if ok else (0, 0))
        all_asks = asks + [lv for lv in outer[:5] if lv[0]]
        all_bids = bids + [lv for lv in outer[5:] if lv[0]]

        def average(levels):
            total = sum(v for _, v in levels)
            return (_round(sum(p * v for p, v in levels) / total) if total else 0), total
        avg_buy, buy_vol = average(all_bids)
        avg_sell, sell_vol = average(all_asks)
        return avg_buy, buy_vol, avg_sell, sell_vol, outer

    def order_queues(self, spec):
        """2917 queues: the nearest ask (sell side) first, then the nearest bid.
        A level's volume is split into 1 + volume // 50 orders; at most 50 are listed."""
        q = self.quote(spec)
        asks, bids = self.book_sides(spec, q)
        queues = []
        for side, level in ((1, asks[-1] if asks else None), (0, bids[0] if bids else None)):
            if level is None:
                continue
            price, volume = level
            r = rng_of(spec.code, "queue", side, price)
            orders = 1 + volume // 50
            parts = _allocate(volume, [0.2 + r.random() for _ in range(orders)])
            queues.append(mw.OrderQueue(side, price, orders, tuple(parts[:50])))
        return queues

    def l2_day_dates(self, spec, date, num):
        """The up to num trading days of a daily series ending at date (0: today)."""
        dates = TRADING_DATES if self.visible(spec) else TRADING_DATES[:-1]
        if date:
            dates = dates[:bisect.bisect_right(dates, date)]
        return list(dates[-num:]) if num > 0 else []

    def l2_day_values(self, spec, date):
        """(DDX, DDY, DDZ thousandths, DDZ width, capital line) of a stock's day;
        today's DDX, DDY and DDZ are those of its list row."""
        r = rng_of(spec.code, "l2day", date)
        ddx, ddy = int((r.random() - 0.5) * 4000), int((r.random() - 0.5) * 4000)
        ddz = int((r.random() - 0.5) * 10000)
        width = 1 + int(r.random() * 9)
        capital = int((r.random() - 0.5) * 8000)
        if date == TRADING_DATES[-1]:
            ddx, ddy, ddz = today_dd(spec)
        return ddx, ddy, ddz, width, capital

    def minute_buy_sell(self, spec):
        """(buy volume, sell volume) per visible minute: the rising ticks and the others."""
        out = []
        for minute in today_ticks(spec)[:self.visible(spec)]:
            buy = sum(t[2] for t in minute if t[1] & mw.TICK_BUY)
            out.append((buy, sum(t[2] for t in minute) - buy))
        return out

    def minute_differ(self, spec):
        """Buy volume less sell volume, cumulated over the visible minutes (24 bits)."""
        out, total = [], 0
        for buy, sell in self.minute_buy_sell(spec):
            total += buy - sell
            out.append(max(-(1 << 23), min((1 << 23) - 1, total)))
        return out

    def minute_ddx(self, spec):
        """Cumulative DDX (thousandths) per visible minute: it follows the
        volume and ends the day at the row's DDX."""
        day = today_path(spec)
        r = rng_of(spec.code, "min-ddx")
        walk = [0.0]
        for _ in range(DAY_POINTS - 1):
            walk.append(walk[-1] + (r.random() - 0.5) * 40)
        end = walk[-1]
        target = today_dd(spec)[0]
        out = []
        for i in range(self.visible(spec)):
            v = target * day.cumvol[i] / day.cumvol[-1] + walk[i] - end * i / (DAY_POINTS - 1)
            out.append(max(-32768, min(32767, _round(v))))
        return out

    def tick_classes(self, spec):
        """Visible ticks as (HHMM, price, volume, buy, class): class 3 very big
        (at least 6 times the day's average tick), 2 big (3 times), 1 middle
        (at least the average), 0 small."""
        ticks = [t for minute in today_ticks(spec) for t in minute]
        average = spec.volume / len(ticks)
        out = []
        for minute in today_ticks(spec)[:self.visible(spec)]:
            for hhmm, word, vol in minute:
                cls = 3 if vol >= 6 * average else 2 if vol >= 3 * average else 1 if vol >= average else 0
                out.append((hhmm, word & ~mw.TICK_BUY, vol, bool(word & mw.TICK_BUY), cls))
        return out

    def order_shares(self, spec):
        """2927 (and the head of 2931): shares of the middle, big and very big
        ticks in the buy and in the sell volume, 1/10,000."""
        ticks = self.tick_classes(spec)
        shares = []
        for buy in (True, False):
            side = [t for t in ticks if t[3] == buy]
            total = sum(t[2] for t in side)
            for cls in (1, 2, 3):
                part = sum(t[2] for t in side if t[4] == cls)
                shares.append(_round(10000 * part / total) if total else 0)
        return tuple(shares)

    def big_trades(self, spec):
        """Big trades of a stock, oldest first: (HHMM, kind, volume); kind 0 big
        buy, 1 big sell, 2 very big buy (institution), 3 very big sell."""
        return [(t[0], (0 if t[3] else 1) + (2 if t[4] == 3 else 0), t[2]) for t in self.tick_classes(spec)
                if t[4] >= 2]

    def level2_units(self, spec):
        """2931: average tick volume of the buys and the sells, and of the big buys and big sells (16 bits)."""
        ticks = self.tick_classes(spec)

        def mean(items):
            return min(32767, sum(t[2] for t in items) // len(items)) if items else 0
        return (mean([t for t in ticks if t[3]]), mean([t for t in ticks if not t[3]]),
                mean([t for t in ticks if t[3] and t[4] >= 2]), mean([t for t in ticks if not t[3] and t[4] >= 2]))

    def capital_info(self, spec):
        """2930: sell and buy volume with their average prices, the row's DDX,
        buy less sell volume, and tick counts per class and side."""
        ticks = self.tick_classes(spec)
        out = {}
        for buy in (True, False):
            side = [t for t in ticks if t[3] == buy]
            volume = sum(t[2] for t in side)
            average = _round(sum(t[1] * t[2] for t in side) / volume) if volume else 0
            counts = [sum(1 for t in side if t[4] == cls) for cls in (3, 2, 1, 0)]
            out[buy] = (volume, average, counts)
        (bv, ba, bc), (sv, sa, sc) = out[True], out[False]
        counts = tuple(v for pair in zip(bc, sc) for v in pair)
        return mw.CapitalInfo(sv, sa, bv, ba, max(-32768, min(32767, today_dd(spec)[0])), bv - sv, counts)

    def market_stocks(self, market):
        return [s for s in self.specs if s.type == 1 and s.code[:2] == market]

    def big_orders(self, market):
        """Big trades of the market's stocks, oldest first (by time, then data-set
        order): (code, name, kind, HHMM, volume)."""
        rows = []
        for order, spec in enumerate(self.market_stocks(market)):
            if today_path(spec) is None:
                continue
            for i, (hhmm, kind, vol) in enumerate(self.big_trades(spec)):
                rows.append(((hhmm, order, i), (spec.code, spec.name, kind, hhmm, vol)))
        return [row for _, row in sorted(rows)]

    def index_contribution(self, market):
        """2929 rows of the market's stocks: (code, name, contribution in
        hundredths of an index point, change in 1/10,000). The contributions
        of all stocks add up to the change of their circulating value, scaled
        to the market's main index."""
        index = self.spec({"SH": "SH000001", "SZ": "SZ399001"}.get(market))
        stocks = self.market_stocks(market)
        if index is None or not stocks:
            return []
        total = sum(s.close * s.float_hands for s in stocks)
        rows = []
        for s in stocks:
            price = self.quote(s).price
            delta = price - s.close if price else 0
            rows.append((s.code, s.name, _round(index.close * delta * s.float_hands / total),
                         max(-32768, min(32767, _round(delta * 10000 / s.close)))))
        return rows

    # --- attention, important indices, rise/fall statistic ---

    @staticmethod
    def attention(spec, date):
        r = rng_of(spec.code, "attention", date)
        return (10 if spec.type == 0 else 1) * (1000 + int(r.random() * 49000))

    def attention_trend(self, spec, num):
        """2960: (decimals, rank of today's attention among the stocks, points
        (date, attention, close) of the newest num day bars)."""
        bars = self.day_bars(spec, max(0, num))[-num:] if num > 0 else []
        rank = 0
        if spec.type == 1:
            today = TRADING_DATES[-1]
            stocks = sorted((s for s in self.specs if s.type == 1), key=lambda s: (-self.attention(s, today), s.code))
            rank = next(i for i, s in enumerate(stocks, start=1) if s is spec)
        return spec.decimals, rank, [(b.date, self.attention(spec, b.date), b.close) for b in bars]

    def sector_trend(self, sid, num):
        """2962 points of a sector over the newest num trading days: the
        members' summed attention and the sector value, which closed at
        1000.00 yesterday (as the sector list row says) and moves each day by
        the mean change of its members."""
        if num <= 0:
            return []
        members = [s for s in self.specs if s.type == 1 and s.sector == sid]
        dates = TRADING_DATES[-num:]
        history_bars = {s.code: {b.date: b.close for b in history(s).bars_from(HISTORY_DAYS - num - 1)}
                        for s in members}
        value = {TRADING_DATES[-2]: 100000.0}
        row = next(r for r in self.sector_rows() if r.pid == sid)
        value[TRADING_DATES[-1]] = float(row.price)
        for k in range(len(TRADING_DATES) - 2, len(TRADING_DATES) - num - 1, -1):
            day, before = TRADING_DATES[k], TRADING_DATES[k - 1]
            changes = [(bars[day] - bars[before]) / bars[before] for bars in history_bars.values()
                       if day in bars and before in bars]
            value[before] = value[day] / (1 + (sum(changes) / len(changes) if changes else 0.0))
        return [(d, sum(self.attention(s, d) for s in members), _round(value[d])) for d in dates]

    IMPORTANT_INDICES = (("SH000001", "SH"), ("SZ399001", "SZ"), ("SZ399006", "SZ300"), ("SH000300", None))

    def important_indices(self):
        """2964 rows of the four indices with their samples: SH or SZ stocks,
        the SZ300 board, and for SH000300 the first 20 stocks."""
        stocks = [s for s in self.specs if s.type == 1]
        all_amount = sum(self.quote(s).amount for s in stocks)
        rows = []
        for code, prefix in self.IMPORTANT_INDICES:
            index = self.spec(code)
            samples = stocks[:20] if prefix is None else [s for s in stocks if s.code.startswith(prefix)]
            quotes = [self.quote(s) for s in samples]
            traded = [q for q in quotes if q.price]
            amount = sum(q.amount for q in quotes)
            volume = sum(q.volume for q in quotes)
            circulating = sum(q.price * s.float_hands // 10000 for s, q in zip(samples, quotes))
            iq = self.quote(index)
            rows.append(mw.ImportantIndex(
                code, len(samples), iq.price, _round(sum(q.price for q in traded) / len(traded)) if traded else 0,
                mw.pack_amount_near(amount), _round(amount * 10000 / volume) if volume else 0,
                mw.pack_amount_near(circulating), _round(10000 * amount / all_amount) if all_amount else 0,
                _round(sum(s.pe for s in samples) / len(samples) / 100), 0))
        change = lambda r: (r.close - self.spec(r.code).close) / self.spec(r.code).close if r.close else -1e9
        for rank, r in enumerate(sorted(rows, key=lambda r: (-change(r), r.code)), start=1):
            r.sort = rank
        return rows

    ZDJS_MARKETS = {"SH000001": "SH", "SZ399001": "SZ"}

    def rise_fall(self, code):
        """2965 values per visible minute: 100 x (rising - falling) / traded
        stocks of the index's market, against their previous close; None for
        codes other than the two main indices."""
        market = self.ZDJS_MARKETS.get(code)
        if market is None:
            return None
        stocks = [s for s in self.market_stocks(market) if today_path(s) is not None]
        out = []
        for i in range(self.day_points):
            prices = [(today_path(s).prices[i], s.close) for s in stocks]
            up = sum(1 for p, c in prices if p > c)
            down = sum(1 for p, c in prices if p < c)
            out.append(_round(100 * (up - down) / len(prices)))
        return out

    # --- stock options ---

    def option_rows(self):
        """The chain as 2987 rows, priced on the underlying's quote; each row
        holds its option's own quote."""
        underlying = self.spec(OPTION_UNDERLYING)
        q = self.quote(underlying)
        closes = [b.close for b in self.day_bars(underlying, 21)][-21:]
        returns = [_ln(b / a) for a, b in zip(closes, closes[1:])]
        mean = sum(returns) / len(returns)
        history_vol = math.sqrt(sum((x - mean) ** 2 for x in returns) / (len(returns) - 1) * 252)
        atm = min(OPTION_STRIKES, key=lambda k: (abs(k * 100 - underlying.close * 1000), k))
        rows = []
        for o in OPTIONS.values():
            spec = self.options[o.code]
            oq = self.quote(spec)
            lastclose, price, opening, high, low, vol = spec.close, oq.price, oq.open, oq.high, oq.low, oq.volume
            asks, bids = self.book_sides(spec, oq)
            (sellone, sellvol), (buyone, buyvol) = (asks[-1], bids[0]) if price else ((0, 0), (0, 0))
            s = (q.price or underlying.close) / 100.0
            value, delta, gamma, theta, vega, rho = black_scholes(o, s, o.days)
            k = o.strike / 1000.0
            premium = price / 10 ** OPTION_DECIMALS if price else value
            intrinsic = max(0.0, s - k) if o.call else max(0.0, k - s)
            moved = max(0.0, 1.1 * s - k) if o.call else max(0.0, k - 0.9 * s)
            if o.strike == atm:
                moneyness = ord("3")
            else:
                moneyness = ord("1") if (o.strike * 100 < underlying.close * 1000) == o.call else ord("2")
            leverage = s / premium
            rows.append(mw.OptionRow(
                code=o.code, name=o.name, bit=OPTION_DECIMALS, ntype=OPTION_TYPE, unit=OPTION_UNIT, lastclose=lastclose,
                price=price, open=opening, high=high, low=low,
                amount=mw.pack_amount_near(oq.amount), vol=vol,
                # Mask bit 15 carries the intrinsic value and bit 16 the time
                # value: the client shows bit 15 as 内在价值, bit 16 as 时间价值.
                figures=((_ticks(value, 4), 4), (_ticks(o.sigma * 100, 2), 2), (_ticks(delta, 4), 4),
                         (_ticks(gamma, 4), 4), (_ticks(theta, 4), 4), (_ticks(vega, 4), 4), (_ticks(rho, 4), 4),
                         (_ticks(leverage, 2), 2), (_ticks(leverage * abs(delta), 2), 2),
                         (_ticks(((k + premium - s) if o.call else (s + premium - k)) / s * 100, 2), 2),
                         (_ticks(intrinsic, 4), 4), (_ticks(max(0.0, premium - intrinsic), 4), 4),
                         (_ticks(-theta, 4), 4)),
                value_type=moneyness, option_value=(_ticks(value, 4), 4),
                more=((_ticks(o.days / 365.0, 4), 4), (o.strike, 3), (_ticks(OPTION_RATE * 100, 2), 2),
                      (_ticks(history_vol * 100, 2), 2), (_ticks((moved - premium) / premium * 100, 2), 2)),
                option_step=1, option_type=1 if o.call else -1, execute_day=o.days, buyone=buyone,
                sellone=sellone, buyvol=buyvol, sellvol=sellvol,
                position=self.open_interest(spec, self.visible(spec)), settlement=lastclose))
        return rows

    # --- stock pools ---

    def _entry(self, spec, day_index, point):
        """(packed entry time, entry price) at a minute point of a trading day."""
        when = TRADING_DAYS[day_index]
        day = today_path(spec) if day_index == len(TRADING_DAYS) - 1 else past_day_path(spec, day_index)
        hhmm = MINUTE_TIMES[point]
        return mw.pack_entry_time(when.year, when.month, when.day, hhmm // 100, hhmm % 100), day.prices[point]

    def spool_entries(self):
        """sub-pool id -> members (code, packed entry time, entry price), newest entry first."""
        today = len(TRADING_DAYS) - 1
        out = {}
        for sub, codes, _ in SPOOL_MEMBERS:
            members = []
            for k, code in enumerate(codes):
                spec = self.spec(code)
                late = [point for s, c, point in SPOOL_TODAY if s == sub and c == code]
                if late:
                    if late[0] >= self.visible(spec):
                        continue
                    in_time, in_price = self._entry(spec, today, late[0])
                else:
                    r = rng_of(code, "spool", sub)
                    day = today - 1 - (k * 3 + sub) % 15
                    in_time, in_price = self._entry(spec, day, int(r.random() * DAY_POINTS))
                members.append((code, in_time, in_price))
            out[sub] = sorted(members, key=lambda m: -m[1])
        return out

    def spool_member(self, code, sub, entries, chart=None):
        """A pool member of the listed sub-pool, with all its sub-pool entries (the listed one first)."""
        spec = self.spec(code)
        q = self.quote(spec)
        mine = sorted(((s, in_time, in_price) for s, members in entries.items() for c, in_time, in_price in members
                       if c == code), key=lambda e: (e[0] != sub, e[0]))
        return mw.PoolMember(code, spec.name, spec.type, spec.decimals, spec.unit, spec.close, spec.limit_up,
                             spec.limit_down, mw.pack_amount_near(spec.float_hands), q.average, q.price, q.high,
                             tuple(mine), chart)

    def spool_chart(self, code, sub, bars):
        """Chart block of a panel item: the visible minute line (HHMM, price) or
        the newest day bars (date, open, high, low, close), with the count as
        the sub-pool's form says."""
        attach, count_form = next(form for s, _, form in SPOOL_MEMBERS if s == sub)
        spec = self.spec(code)
        if attach == 1:
            points = [(p[0], p[1]) for p in self.minutes(spec)] if self.visible(spec) else []
            size = 8
        else:
            points = [(b.date, b.open, b.high, b.low, b.close) for b in self.day_bars(spec, bars)][-bars:] \
                if bars > 0 else []
            size = 20
        n = len(points) if count_form else len(points) * size
        return (attach | 0x80 if count_form else attach), n, points

    def spool_notice(self, after):
        """The newest stock-pool notice with an id above after, None when there is none (yet)."""
        visible = [n for n in SPOOL_NOTICES
                   if n[0] > after and (n[4] is None or n[4] < self.visible(self.spec(n[2])))]
        return visible[-1] if visible else None

    # --- real-time commentary ---

    def commentary(self):
        """The index commentary items of today so far, oldest first: (id, text)."""
        spec = self.spec(COMMENTARY_CODE)
        day = today_path(spec)
        items = []
        for i, point in enumerate(COMMENTARY_POINTS):
            if point >= self.visible(spec):
                break
            hhmm, price = MINUTE_TIMES[point], day.prices[point]
            change = _round((price - spec.close) * 10000 / spec.close)
            word = "涨" if change > 0 else "跌" if change < 0 else "平"
            items.append((i + 1, "%02d:%02d 沪指报%d.%02d点，%s%d.%02d%%。"
                          % (hhmm // 100, hhmm % 100, price // 100, price % 100, word, abs(change) // 100,
                             abs(change) % 100)))
        return items

/*
 * Holds the lookup rules of the detail screens as static functions without changing state: menus
 * and captions by security kind, web addresses built from a security code, marker placement and
 * row stepping. Several tables are tied together by position alone, such as period titles with
 * periodCycle and menu titles with icons, so an entry added to one needs its partner at the same
 * index. The address functions share detailInfoSite for the configured base, and those that put a
 * code into the path check it first and return an invalid address for a bad one.
 */
#include "ui/detail/DetailTables.h"

#include "platform/ui/Button.h"
#include "ui/charts/MinuteView.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/UrlPolicy.h"
#include "util/Util.h"

// Items 0 to 4 give 1 to 5, 6 gives 8 and 7 gives 9. Item 5, the day line, has no case of its own
// and takes the default 7 along with bad indexes; code 6 is never returned.
int DetailTables::periodCycle(int itemIndex)
{
    switch (itemIndex) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return itemIndex + 1;
    case 6:
        return 8;
    case 7:
        return 9;
    default:
        return 7;
    }
}

// Searches periodCycle for the inverse, so the mapping is written down once. Cycle 8 is found at
// item 6; cycle 6 matches nothing and falls back to item 5.
int DetailTables::periodItem(int cycle)
{
    for (int i = 0; i < periodTitles().size(); ++i) {
        if (periodCycle(i) == cycle)
            return i;
    }
    return 5;
}

const QStringList& DetailTables::periodTitles()
{
    static const QStringList titles{QStringLiteral("1分钟"), QStringLiteral("5分钟"), QStringLiteral("15分钟"),
                                    QStringLiteral("30分钟"), QStringLiteral("60分钟"), QStringLiteral("日K线"),
                                    QStringLiteral("周K线"), QStringLiteral("月K线")};
    return titles;
}

const QStringList& DetailTables::indicatorTitles()
{
    static const QStringList titles{QStringLiteral("VOL"), QStringLiteral("MACD"), QStringLiteral("KDJ"),
                                    QStringLiteral("RSI"), QStringLiteral("BIAS"), QStringLiteral("CCI"),
                                    QStringLiteral("W&R"), QStringLiteral("BOLL"), QStringLiteral("DMA")};
    return titles;
}

bool DetailTables::isFuturesKind(int stkType)
{
    return stkType == 7 || stkType == 8 || stkType == 17;
}

int DetailTables::marketOf(const QString& code)
{
    // left(2) needs two characters to name a market; anything shorter counts as no code.
    if (code.size() < 2)
        return 0;
    return Util::converMarket(code.left(2));
}

// The order of the tests matters: futures kinds and indexes are settled before the market decides,
// so a futures kind in market 3 still gets the futures menu. The market 3 branch takes any type
// left over, and the last branch is the fallback.
DetailFunctionMenu DetailTables::functionMenu(int stkType, int market)
{
    const QString min = QStringLiteral("分时");
    const QString kline = QStringLiteral("K线");
    const QString minIcon = QStringLiteral("menu_Min.png");
    const QString klineIcon = QStringLiteral("menu_Kline.png");
    DetailFunctionMenu menu;
    const bool shanghaiShenzhen = market == 1 || market == 2;
    if (isFuturesKind(stkType)) {
        menu.kind = DetailFunctionMenu::Kind::Futures;
        menu.titles = {min, kline, QStringLiteral("价量"), QStringLiteral("资讯"), QStringLiteral("F10")};
        menu.icons = {minIcon, klineIcon, QStringLiteral("menu_JL.png"), QStringLiteral("menu_Info.png"),
                      QStringLiteral("menu_F10.png")};
        menu.columns = 5;
    } else if (stkType == 0) {
        menu.kind = DetailFunctionMenu::Kind::Index;
        if (shanghaiShenzhen) {
            menu.titles = {min, kline, QStringLiteral("指数贡献"), QStringLiteral("大盘报价")};
            menu.icons = {minIcon, klineIcon, QStringLiteral("menu_IndexGX.png"), QStringLiteral("menu_PanKou.png")};
        } else {
            menu.titles = {min, kline};
            menu.icons = {minIcon, klineIcon};
        }
        // One column per entry: 4 for Shanghai and Shenzhen indexes, 2 for others.
        menu.columns = int(menu.titles.size());
    } else if (stkType == 1 && shanghaiShenzhen) {
        menu.titles = {min, kline, QStringLiteral("盘口信息"), QStringLiteral("个股资讯"), QStringLiteral("F10"),
                       QStringLiteral("关注度"), QStringLiteral("实时解盘")};
        menu.icons = {minIcon, klineIcon, QStringLiteral("menu_PanKou.png"), QStringLiteral("menu_Info.png"),
                      QStringLiteral("menu_F10.png"), QStringLiteral("menu_Attention.png"),
                      QStringLiteral("menu_RealIfno.png")};
        // Seven entries in 2 rows of 4 leave the last cell empty; the height is twice the one-row
        // default of 60.
        menu.rows = 2;
        menu.columns = 4;
        menu.height = 120;
    } else if (market == 3) {
        menu.titles = {min, kline, QStringLiteral("盘口信息"), QStringLiteral("个股资讯")};
        menu.icons = {minIcon, klineIcon, QStringLiteral("menu_PanKou.png"), QStringLiteral("menu_Info.png")};
        menu.columns = 4;
    } else {
        menu.titles = {min, kline, QStringLiteral("盘口信息")};
        menu.icons = {minIcon, klineIcon, QStringLiteral("menu_PanKou.png")};
        menu.columns = 3;
    }
    return menu;
}

// Only the second caption depends on the type; the other three are fixed.
DetailCaptions DetailTables::captions(int stkType)
{
    QString second = QStringLiteral("昨收:");
    if (stkType == 1)
        second = QStringLiteral("换手:");
    else if (isFuturesKind(stkType))
        second = QStringLiteral("持仓:");
    return {QStringLiteral("今开:"), second, QStringLiteral("最高:"), QStringLiteral("最低:")};
}

QString DetailTables::exRightsCaption(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("前复权");
    case 1:
        return QStringLiteral("后复权");
    default:
        return QStringLiteral("除权");
    }
}

// The third item reads differently from exRightsCaption(2): the list offers "不复权" where the
// caption shows "除权".
const QStringList& DetailTables::exRightsItems()
{
    static const QStringList items{QStringLiteral("前复权"), QStringLiteral("后复权"), QStringLiteral("不复权")};
    return items;
}

namespace {

QUrl detailInfoSite(const QStringList& segments)
{
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey), segments);
}

} // namespace

QUrl DetailTables::infoPageUrl(int stkType, const QString& code)
{
    // Tested before the code, because the futures page has no code in its path and so opens even
    // with a malformed one.
    if (isFuturesKind(stkType)) {
        return detailInfoSite({QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                               QStringLiteral("market"), QStringLiteral("indexqhtouch.html")});
    }
    // Codes come from the server: only a well-formed one goes into a path.
    if (!FunctionRouter::isSecurityCode(code))
        return {};
    return detailInfoSite({QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("stock"),
                           code.left(2).toUpper(), code.mid(2).toUpper(), QStringLiteral("index_gaoduan_qs.html")});
}

QUrl DetailTables::newsPageUrl(int f10InfoIndex, const QString& code)
{
    // Type 1 is passed on purpose of the path: it is not a futures kind, so the code is always
    // checked and used. Other indexes open the page built below.
    if (f10InfoIndex == 1)
        return infoPageUrl(1, code);
    if (!FunctionRouter::isSecurityCode(code))
        return {};
    return detailInfoSite({QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                           QStringLiteral("stock"), code.left(2).toUpper(), code.mid(2).toUpper(),
                           QStringLiteral("news"), QStringLiteral("tide.html")});
}

QUrl DetailTables::f10CompanyUrl(const QString& code)
{
    if (!FunctionRouter::isSecurityCode(code))
        return {};
    // The code is split as in infoPageUrl, prefix and then the rest, but its letter case is kept.
    return detailInfoSite({QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                           QStringLiteral("stock"), code.left(2), code.mid(2), QStringLiteral("index.html")});
}

QUrl DetailTables::f10TraderUrl(const QString& code)
{
    if (!FunctionRouter::isSecurityCode(code))
        return {};
    return detailInfoSite({QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("stock"), code.left(2),
                           code.mid(2), QStringLiteral("trader-index.html")});
}

// The point is first moved sideways into the area, then turned into a 32 by 32 frame. With an area
// from 0 to 300, margin and dx of 16 and a point at x 295, x becomes 284 and the frame spans 268
// to 300.
RectF DetailTables::markerFrame(const PointF& p, const RectF& r, qreal margin, qreal dx, qreal dy,
                                const RectF& keepClear)
{
    if (p.y() == 0)
        return {};
    qreal x = p.x();
    if (x + margin > r.x() + r.width())
        x = r.x() + r.width() - margin;
    // Tested on the already adjusted x, so in an area narrower than two margins the left edge
    // wins.
    if (x - margin < r.x())
        x = r.x() + margin;
    RectF frame(x - dx, p.y() - dy, 32, 32);
    // Only the vertical position changes: for a label whose top is at 100 the frame's bottom goes
    // to 99.
    if (!keepClear.isEmpty() && frame.intersects(keepClear))
        frame.moveBottom(keepClear.top() - 1);
    return frame;
}

void DetailTables::placeMarker(Button& button, const MinuteView& chart, const PointF& offset, qreal margin, qreal dx,
                               qreal dy)
{
    const RectF r = chart.rtMin();
    // Worked out in the chart's own coordinates, where the area and the label are given; the
    // offset is added only afterwards, or the comparisons would mix two origins.
    const RectF frame = markerFrame(chart.reCalcInfoMineBtnPos(r), r, margin, dx, dy, chart.middleLabelInk());
    // Without a marker the button is only hidden and keeps its last frame.
    button.setHidden(frame.isNull());
    if (!frame.isNull())
        button.setFrame(frame.translated(offset));
}

// In a list of 5, row 4 steps forward to 0 and row 0 steps back to 4.
int DetailTables::steppedRow(int n, int count, int direction)
{
    if (count <= 0 || n < 0 || n >= count)
        return -1;
    int m = -1;
    if (direction == 1)
        m = n + 1 >= count ? 0 : n + 1;
    else if (direction == 0)
        m = n - 1 < 0 ? count - 1 : n - 1;
    else
        return -1;
    // A one-row list wraps onto the same row, which is reported as nothing to do.
    return m == n ? -1 : m;
}

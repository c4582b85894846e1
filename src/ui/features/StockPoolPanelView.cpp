/*
 * Draws a page of pool members as tall rows: a small chart on the left, name and price in the
 * middle, four entry figures on the right. FillRows turns the engine's answer into ready texts and
 * colours in m_rows, and drawRect paints from those rows. For each row the price range goes into
 * pricemaxvalue and priceminvalue, which labels, curve, candles and marks share, so one row must
 * be finished before the next begins. Touches highlight and report rows, while paging only sends
 * requests.
 */
#include "ui/features/StockPoolPanelView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/features/StockPoolConfig.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor kPanelFrame = palette::kPanelFrame;
const QColor kPanelSeparator = palette::kMenuSeparator;
const QColor kPanelMark = palette::kMarkerText;

// "0.00%" when the compared price equals the base, else the ratio through
// FormatPer ("--%" for a missing price).
QString panelRatioText(int price, int base)
{
    // Equality is tested first because a ratio of zero stands for a missing price below. A price
    // of 1050 against 1000 gives 0.05; a price or base of 0 gives 0 without dividing.
    if (price != 0 && price == base)
        return QStringLiteral("0.00%");
    const float ratio = (price == 0 || base <= 0) ? 0.0f : float(price - base) / float(base);
    return Util::FormatPer(ratio) + u'%';
}

} // namespace

StockPoolPanelView::StockPoolPanelView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    // The four figure lines are measured and drawn in this size; the other texts set their own.
    setFontsize(14);
}

void StockPoolPanelView::FillRows()
{
    // The old rows go first, so an absent or empty answer leaves none behind.
    m_rows.clear();
    DataEngine* engine = DataEngine::Instance();
    if (!engine->spPoolList || engine->spPoolList->listItems.isEmpty())
        return;
    // The size of the whole pool, not of this page; paging and the title count with it.
    m_totalnum = engine->spPoolList->totalNum;
    QList<SPoolPoolInfoItem>& items = engine->spPoolList->listItems;
    for (qsizetype i = 0; i < items.size(); ++i) {
        SPoolPoolInfoItem& item = items[i];
        auto row = std::make_shared<VITEM_ROW>();
        row->code = item.code;
        row->lastclose = item.lastclose;
        row->median = item.median;
        row->stk_type = item.nType;
        row->attachType = item.attachType;
        row->rowId = int(i);
        // The first membership decides how the row is read: with 105 in front, the return is later
        // measured to highprice instead of newprice.
        row->pool105 = !item.subItems.isEmpty() && item.subItems.first().poolId == 105;
        // A member without a membership keeps blank entry texts.
        SPoolPoolInfoSubItem* membership = item.subItems.isEmpty() ? nullptr : &item.subItems.first();
        // The entry texts and price then come from the first membership of pool 104, or stay with
        // the 105 one if there is none. The pointer looks into the engine's own list, so it holds
        // only while that list is unchanged.
        if (row->pool105) {
            for (SPoolPoolInfoSubItem& sub : item.subItems) {
                if (sub.poolId == 104) {
                    membership = &sub;
                    break;
                }
            }
        }
        // Rows with attachType 1 outside pool 105 show the entry time from its seventh character
        // on, in the name's colour. The others show its first five characters in the plain cell
        // colour.
        const bool dayOnly = row->attachType != 1 || row->pool105;
        const QColor rowColor = dayOnly ? palette::kCellText : toQColor(item.getNameColor());
        row->name = item.name;
        row->crname = rowColor;
        row->crcode = rowColor;
        row->strcurprice = item.getNewPriceString();
        row->crcurprice = toQColor(item.getNewPriceColor());
        row->crintime = rowColor;
        row->crinprice = rowColor;
        int entry = 0;
        if (membership) {
            const QString inTime = membership->getInPoolTimeString();
            row->strInTime = dayOnly ? inTime.left(5) : inTime.mid(6);
            row->strInPrice = Util::FormatPrice(membership->in_price, Util::GetLenCount(item.nType), item.median);
            entry = membership->in_price;
        }
        row->strZF = panelRatioText(item.newprice, item.lastclose);
        row->crzf = row->crcurprice;
        // Without a positive entry price the return is measured from the last close. With an entry
        // of 1000 and a compared price of 1100 the ratio is 0.1.
        if (entry < 1)
            entry = item.lastclose;
        const int compared = row->pool105 ? item.highprice : item.newprice;
        row->strSY = panelRatioText(compared, entry);
        row->crsy = toQColor(Util::getColorFromPrice(compared, entry));
        row->data = item.klineOrmin;
        row->poolInfo = item.subItems;
        m_rows.append(row);
    }
}

void StockPoolPanelView::pageUp()
{
    const int rows = VIEW_ROWCOUNT;
    int start = m_pos - rows;
    // Going back from the first page wraps to the last. With 10 members and 4 rows that page
    // starts at 10 - 2 = 8, with 8 members at 8 - 4 = 4. An empty pool would give -4, which max
    // turns into 0.
    if (start < 0)
        start = std::max(0, m_totalnum % rows ? m_totalnum - m_totalnum % rows : m_totalnum - rows);
    requestListData(m_poolId, start, rows, m_minOrKline, 8);
}

void StockPoolPanelView::pageDown()
{
    const int rows = VIEW_ROWCOUNT;
    int start = m_pos + rows;
    // Going past the end wraps to the first page: with 10 members and 4 rows, position 8 leads to
    // 12 and so to 0.
    if (start >= m_totalnum)
        start = 0;
    requestListData(m_poolId, start, rows, 1, 8);
}

void StockPoolPanelView::requestListData(int poolId, int pos, int num, int minuteorkline, int klinenum)
{
    // The highlight belongs to the page being left. The arguments below are narrowed to short and
    // char and must fit those types.
    m_rowidx = -1;
    DataEngine::Instance()->requestSPoolList(short(poolId), short(pos), short(num), char(minuteorkline),
                                             char(klinenum));
    if (ViewBaseController* owner = ownerController())
        owner->saveCurDistance();
}

QString StockPoolPanelView::getTitle() const
{
    return StockPoolConfig::title(m_pos, VIEW_ROWCOUNT, m_totalnum);
}

RectF StockPoolPanelView::listRect() const
{
    // Leaves one unit free at the left, top and bottom and two at the right. Drawing and the touch
    // bounds both use this rectangle.
    const RectF r = bounds();
    return RectF(r.x() + 1, r.y() + 1, r.width() - 3, r.height() - 2);
}

int StockPoolPanelView::getRowHeight() const
{
    // Until drawRect has stored the list area it is worked out from the bounds. The height is cut
    // to whole units: 403 over four rows gives 100. drawList and drawAsix repeat this division and
    // must agree with it, or the highlight would drift off the rows.
    const RectF list = m_rtListView.isNull() ? listRect() : m_rtListView;
    return int(list.height() / VIEW_ROWCOUNT);
}

VItemRowPtr StockPoolPanelView::getCurSelRow(int index) const
{
    // Covers the -1 of calcCurSel as well, so callers must test for null.
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    return m_rows.at(index);
}

void StockPoolPanelView::reset()
{
    // The rows stay; clearViewData is what empties them.
    m_rowidx = -1;
    bNoData = false;
}

void StockPoolPanelView::clearViewData()
{
    m_rows.clear();
    setNeedsDisplay();
}

void StockPoolPanelView::responseNoData()
{
    ViewBaseController* owner = ownerController();
    if (owner && owner->isviewupdate()) {
        // The text appears only while m_rows is empty, because drawRect prefers rows to this flag.
        // The flag lasts until reset.
        bNoData = true;
        setNeedsDisplay();
    }
}

int StockPoolPanelView::calcCurSel(const PointF& point) const
{
    const int rh = getRowHeight();
    if (rh <= 0 || point.y() < 0)
        return -1;
    // At a row height of 100, y 250 gives row 2; if only two rows are filled, the result is -1.
    const int row = int(point.y() / rh);
    return row < m_rows.size() ? row : -1;
}

void StockPoolPanelView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    ViewBase::touchesBegan(touches, event);
    if (touches.isEmpty())
        return;
    m_startTouchPosition = touches.first().locationInView(this);
    if (listRect().contains(m_startTouchPosition)) {
        // A touch inside the list but below the last filled row gives -1 and so removes the
        // highlight.
        m_rowidx = calcCurSel(m_startTouchPosition);
        setNeedsDisplay();
    }
}

void StockPoolPanelView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (!touches.isEmpty())
        m_endTouchPosition = touches.first().locationInView(this);
    // Relies on the start position stored by touchesBegan. A finger lifted below the last filled
    // row yields a null row and no click.
    if (listRect().contains(m_endTouchPosition) && operation()) {
        m_rowidx = calcCurSel(m_startTouchPosition);
        if (VItemRowPtr row = getCurSelRow(calcCurSel(m_endTouchPosition)))
            operation()->onClicked(this, QVariant::fromValue(row));
    }
    setNeedsDisplay();
}

void StockPoolPanelView::getMaxMinPriceValue(const QList<SPoolPoolKlineInfo>& data, int lastclose, int attachType)
{
    if (data.isEmpty())
        return;
    int max = lastclose;
    int min = lastclose;
    // Minute data gets a range symmetric about the last close, which puts that close on the middle
    // line. With a close of 1000 and prices from 980 to 1010 the larger distance is 20, so the
    // range is 980 to 1020.
    if (attachType == 1) {
        int lo = data.first().price;
        int hi = lo;
        for (const SPoolPoolKlineInfo& p : data) {
            lo = std::min(lo, p.price);
            hi = std::max(hi, p.price);
        }
        const int d = std::max(std::abs(hi - lastclose), std::abs(lo - lastclose));
        max = lastclose + d;
        min = lastclose - d;
    } else {
        // Here a zero price counts as missing: lows of 0, 990 and 985 give 985. If no low or no
        // high is positive, the last close stands in for that bound.
        int lo = 0;
        int hi = 0;
        for (const SPoolPoolKlineInfo& p : data) {
            if (p.lowprice > 0)
                lo = lo == 0 ? p.lowprice : std::min(lo, p.lowprice);
            if (p.highprice > 0)
                hi = std::max(hi, p.highprice);
        }
        if (lo > 0)
            min = lo;
        if (hi > 0)
            max = hi;
        // A flat range would leave no height to map prices onto, so it is widened by one percent
        // each way: 1000 becomes 990 to 1010.
        if (lo > 0 && lo == hi) {
            max = int(hi * 1.01);
            min = int(hi * 0.99);
        }
    }
    pricemaxvalue = max;
    priceminvalue = min;
}

void StockPoolPanelView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    GraphicsContext* ctx = &context;
    const RectF R = bounds();
    // Stored before any drawing, since getRowHeight divides it for the cursor.
    m_rtListView = listRect();
    if (!m_rows.isEmpty()) {
        Gdip::drawRect(ctx, R, kPanelFrame);
        // The highlight goes down first so that texts and charts are painted over it.
        drawCursor(ctx, RectF(m_rtListView.x(), m_rtListView.y(), m_rtListView.width(), getRowHeight()));
        drawList(ctx, m_rtListView);
        drawAsix(ctx, m_rtListView);
    } else if (bNoData) {
        ChartText::draw(ctx, true, 15, false, QStringLiteral("-无记录-"),
                        RectF(R.x(), UtilView::GetSysFontHeight2(18), R.width(), R.height()), TextAlignment::Center,
                        palette::kCaptionText);
    }
}

void StockPoolPanelView::drawCursor(GraphicsContext* context, const RectF& rt)
{
    if (m_rowidx == -1)
        return;
    // The rectangle passed in is the first row's cell, so its height is also the step to the
    // selected row. The offset of 2 and the height less 3 match the frames of drawAsix.
    const qreal rh = rt.height();
    Gdip::drawRect(context, RectF(rt.x(), rt.y() + m_rowidx * rh + 2, rt.width(), rh - 3),
                   palette::kPoolCurve, 3, true);
}

void StockPoolPanelView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const qreal x = rt.x(), y = rt.y(), w = rt.width();
    const int rh = int(rt.height() / VIEW_ROWCOUNT);
    const int q = (rh - 3) / 4;
    // The chart takes 0.4 of the width, the name 0.27 and the figures the rest: 120, 81 and 99 of
    // 300. drawList uses the same split. Frames are drawn for all VIEW_ROWCOUNT rows, even on a
    // page with fewer members.
    const qreal xs = x + 0.4 * w + 0.27 * w;
    for (int i = 0; i < VIEW_ROWCOUNT; ++i) {
        const qreal t = y + i * rh + 2;
        Gdip::drawRoundRect(context, RectF(x + 1, t, 0.4 * w - 4, rh - 3), 5, 5, kPanelFrame);
        Gdip::drawRoundRect(context, RectF(x + 0.4 * w, t, 0.6 * w - 1, rh - 3), 5, 5, kPanelFrame);
        // The round rectangles are only added to the path; an empty line strokes them.
        Gdip::drawLine(context, nullptr, 0, kPanelFrame, 1);
        ChartStyle::line(context, xs, y + 3 + i * rh, xs, y + (i + 1) * rh - 2, false, kPanelSeparator);
        // These lines part the four figures, so q must be computed as in drawList.
        for (int k = 1; k <= 3; ++k) {
            const qreal yk = y + i * rh + 4 + k * q;
            ChartStyle::line(context, xs, yk, x + w - 2, yk, false, kPanelSeparator);
        }
    }
}

void StockPoolPanelView::drawList(GraphicsContext* context, const RectF& rt)
{
    const qreal x = rt.x(), y = rt.y(), w = rt.width();
    const int rh = int(rt.height() / VIEW_ROWCOUNT);
    const int q = (rh - 3) / 4;
    const qreal xs = x + 0.4 * w + 0.27 * w;
    const int H8 = UtilView::GetSysFontHeight2(8);
    const int H18 = UtilView::GetSysFontHeight2(18);
    const int H28 = UtilView::GetSysFontHeight2(28);
    const int Hf = UtilView::GetSysFontHeight2(fontsize());
    const int Wf = UtilView::GetSysFontWidth(fontsize());
    // Both limits matter: a last page may be short, and an answer may hold more rows than fit.
    for (int i = 0; i < m_rows.size() && i < VIEW_ROWCOUNT; ++i) {
        const VITEM_ROW& row = *m_rows.at(i);
        const int A = i * rh;
        const RectF nameColumn(x + 0.4 * w, y + A + H8, 0.27 * w, H18);
        ChartText::draw(context, true, 18, false, row.name, nameColumn, TextAlignment::Center, row.crname);
        ChartText::draw(context, true, 18, false, row.code.mid(2), nameColumn.translated(0, H18), TextAlignment::Center,
                        row.crcode);
        ChartText::draw(context, true, 25, false, row.strcurprice, RectF(x + 0.4 * w, A + rh - H28, 0.27 * w, H28),
                        TextAlignment::Center, row.crcurprice);
        // The pointers look into the row, which m_rows keeps alive during the pass. In the last
        // two lines only the value takes the price colour, while the label keeps the entry-time
        // colour.
        const struct {
            const char16_t* label;
            const QColor* labelColor;
            const QString* value;
            const QColor* valueColor;
        } lines[] = {
            {u"时   间", &row.crintime, &row.strInTime, &row.crintime},
            {u"进入价", &row.crinprice, &row.strInPrice, &row.crinprice},
            {u"涨   幅", &row.crintime, &row.strZF, &row.crzf},
            {u"收   益", &row.crintime, &row.strSY, &row.crsy},
        };
        for (int k = 0; k < 4; ++k) {
            // Centres the text in its quarter: a row 103 high gives q = 25, and a text 17 high is
            // moved down by 4 within it.
            const qreal top = A + (q - Hf) / 2 + 3 + k * q;
            ChartText::draw(context, true, fontsize(), false, QString::fromUtf16(lines[k].label),
                            RectF(xs + 2, top, 3 * Wf + 2, Hf), TextAlignment::Left, *lines[k].labelColor);
            ChartText::draw(context, true, fontsize(), false, *lines[k].value,
                            RectF(xs + 2 + 3 * Wf + 3, top, 0.33 * w - (3 * Wf + 2), Hf), TextAlignment::Left,
                            *lines[k].valueColor);
        }
        // Must precede the labels and the chart of this row, as both read the range it stores.
        getMaxMinPriceValue(row.data, row.lastclose, row.attachType);
        const RectF chartCell(x, y + A, 0.4 * w, rh);
        drawLeftText(context, chartCell, row.attachType, row.median);
        // A minute curve uses the whole chart cell, candles only its right two thirds. In a panel
        // 300 wide the cell is 120, and the candles start 40 in and have 80.
        if (row.attachType == 1)
            drawMinuteLine(context, chartCell, row);
        else
            drawKLine(context, RectF(x + 0.4 * w / 3, y + A, 0.8 * w / 3, rh), row);
    }
}

void StockPoolPanelView::drawLeftText(GraphicsContext* context, const RectF& cell, int attachType, int median)
{
    const qreal yt = cell.y() + 2, hh = cell.height() - 3, ww = cell.width() - 3, xl = cell.x() + 2;
    const int q = int(hh / 4);
    const QColor grid = ChartStyle::kGrid;
    if (attachType == 1) {
        ChartStyle::line(context, xl, yt + q, xl + ww, yt + q, true, grid);
        ChartStyle::line(context, xl, yt + 3 * q, xl + ww, yt + 3 * q, true, grid);
        ChartStyle::line(context, xl, yt + 2 * q, xl + ww, yt + 2 * q, false, grid);
        ChartStyle::line(context, xl + ww / 2, yt, xl + ww / 2, yt + hh, true, grid);
    } else {
        ChartStyle::line(context, xl + ww / 3, yt, xl + ww / 3, yt + hh, false, grid);
        for (int k = 1; k <= 3; ++k)
            ChartStyle::line(context, xl, yt + k * q, xl + ww, yt + k * q, true, grid);
    }
    const int H12 = UtilView::GetSysFontHeight2(12);
    // The labels step down by a quarter of the range: 1020 to 980 gives 1020, 1010, 1000, 990 and
    // 980. In a minute chart the middle one is the last close, hence white between red and green.
    const double s = (pricemaxvalue - priceminvalue) / 4.0;
    const int values[] = {pricemaxvalue, int(priceminvalue + 3 * s), int(priceminvalue + 2 * s),
                          int(priceminvalue + s), priceminvalue};
    // The top label hangs from the upper edge and the bottom one stands on the lower; those
    // between are moved up by part of the text height to lie on their grid lines.
    const qreal tops[] = {yt, yt + hh / 4 - H12 / 2.0, yt + hh / 2 - 0.62 * H12, yt + 3 * hh / 4 - 0.75 * H12,
                          yt + hh - H12};
    const QColor red = ChartStyle::kRed, white = ChartStyle::kWhite, green = ChartStyle::kGreen;
    const QColor minuteColors[] = {red, red, white, green, green};
    const bool minute = attachType == 1;
    // For attachType 2 the labels end near the vertical line at one third, clear of the candles.
    const qreal width = minute ? ww : (attachType == 2 ? 0.33 * ww : ww);
    for (int k = 0; k < 5; ++k)
        ChartText::draw(context, true, 12, true, Util::FormatPrice(values[k], 6, median),
                        RectF(xl, tops[k], width, H12), minute ? TextAlignment::Left : TextAlignment::Right,
                        minute ? minuteColors[k] : red);
}

QList<markTag> StockPoolPanelView::minuteMarks(const VITEM_ROW& row, const RectF& cell) const
{
    QList<markTag> marks;
    if (row.data.isEmpty() || row.poolInfo.isEmpty())
        return marks;
    const qreal x0 = cell.x(), y0 = cell.y(), w0 = cell.width(), h0 = cell.height();
    const int dayPoints = Util::getMinLen(0);
    const int n = std::min<int>(int(row.data.size()), dayPoints);
    // Only the first membership is marked, and at most once, since the loop stops at the first
    // matching point.
    SPoolPoolInfoSubItem membership = row.poolInfo.first();
    const QString entryTime = membership.getTimeString();
    const qreal W12 = UtilView::GetSysFontWidth(12);
    const int H12 = UtilView::GetSysFontHeight2(12);
    for (int k = 0; k < n; ++k) {
        // In minute data the date field is matched with the entry time, as text, so both must be
        // written alike.
        if (QString::number(row.data.at(k).date) != entryTime)
            continue;
        // The same mapping as in drawMinuteLine; if only one changes, the star leaves the curve.
        const qreal px = x0 + 3 + k * (w0 - 7) / dayPoints;
        const qreal py = int(Util::mappingAsixYValue(pricemaxvalue, priceminvalue, row.data.at(k).price, y0 + 3,
                                                     y0 + h0 - 2));
        const QString desc = StockPoolConfig::getDescByPoolId(membership.poolId);
        markTag mark;
        // Early points have the label to the right of the star, later ones to the left, which
        // keeps it within the cell. With W12 = 8 the box is 36 wide: px 50 gives 46 to 82, px 100
        // gives 68 to 104.
        if (k < 120) {
            mark.strText = QStringLiteral("★-") + desc;
            mark.alignment = 0;
            mark.rt = RectF(px - 4, py - H12 / 2.0, 4.5 * W12, H12);
        } else {
            mark.strText = desc + QStringLiteral("-★");
            mark.alignment = 2;
            mark.rt = RectF(px - 4.5 * W12 + 4, py - H12 / 2.0, 4.5 * W12, H12);
        }
        marks.append(mark);
        break;
    }
    return marks;
}

void StockPoolPanelView::drawMinuteLine(GraphicsContext* context, const RectF& cell, const VITEM_ROW& row)
{
    if (row.data.isEmpty() || row.poolInfo.isEmpty())
        return;
    const qreal x0 = cell.x(), y0 = cell.y(), w0 = cell.width(), h0 = cell.height();
    const int dayPoints = Util::getMinLen(0);
    const int n = std::min<int>(int(row.data.size()), dayPoints);
    std::vector<PointF> pts;
    pts.reserve(size_t(n));
    // Points are spread over the full day's length, so a day in progress fills only the left part.
    // In a cell 127 wide the point halfway through the day lies 63 from the left edge.
    for (int k = 0; k < n; ++k)
        pts.emplace_back(x0 + 3 + k * (w0 - 7) / dayPoints,
                         int(Util::mappingAsixYValue(pricemaxvalue, priceminvalue, row.data.at(k).price, y0 + 3,
                                                     y0 + h0 - 2)));
    Gdip::drawCurveLine(context, pts.data(), n, ChartStyle::kWhite, 1, true);
    drawMarks(context, minuteMarks(row, cell));
}

QList<markTag> StockPoolPanelView::klineMarks(const VITEM_ROW& row, const RectF& cell) const
{
    QList<markTag> marks;
    if (row.data.isEmpty() || row.poolInfo.isEmpty())
        return marks;
    const int count = std::min<int>(int(row.data.size()), 8);
    const int top = int(cell.y() + 4);
    const int bottom = int(cell.y() + cell.height() - 2);
    const qreal W12 = UtilView::GetSysFontWidth(12);
    const int H12 = UtilView::GetSysFontHeight2(12);
    // The highest membership index still to be marked; -1 ends both loops. If two memberships
    // share one bar's date, j = 1 is marked and v becomes 0, then j = 0 is marked and v becomes
    // -1.
    int v = row.poolInfo.size() > 1 ? 1 : 0;
    for (int k = 0; k < count && v >= 0; ++k) {
        const SPoolPoolKlineInfo& bar = row.data.at(k);
        const int xk = int(cell.x() + 3) + k * (m_ksize + 2);
        for (int j = v; j >= 0 && v >= 0; --j) {
            SPoolPoolInfoSubItem membership = row.poolInfo.at(j);
            if (membership.getDateString() != QString::number(bar.date))
                continue;
            const QString desc = StockPoolConfig::getDescByPoolId(membership.poolId);
            markTag mark;
            qreal x = 0;
            // Labels of the first four bars run right and the later ones left, both from the
            // candle's middle at xk + 4.
            if (k < 4) {
                mark.strText = QStringLiteral("─") + desc;
                mark.alignment = 0;
                x = xk + 4;
            } else {
                mark.strText = desc + QStringLiteral("─");
                mark.alignment = 2;
                x = xk + 4 - 4.5 * W12;
            }
            qreal markTop = 0;
            // The mark made while v is 1 goes by the low and the one at v = 0 by the high, which
            // keeps two marks on one bar apart. A lone membership goes by the high.
            if (v % 2 == 1)
                markTop = int(Util::mappingAsixYValue(pricemaxvalue, priceminvalue, bar.lowprice, top, bottom))
                          - H12 / 2.0 - 2;
            else
                markTop = int(Util::mappingAsixYValue(pricemaxvalue, priceminvalue, bar.highprice, top, bottom)) - 2;
            // Keeps the middle of the text from sinking below the bottom of the chart.
            markTop = std::min(markTop, bottom - H12 / 2.0);
            mark.rt = RectF(x, markTop, 4.5 * W12, H12);
            marks.append(mark);
            --v;
        }
    }
    return marks;
}

void StockPoolPanelView::drawKLine(GraphicsContext* context, const RectF& cell, const VITEM_ROW& row)
{
    if (row.data.isEmpty() || row.poolInfo.isEmpty())
        return;
    const int count = std::min<int>(int(row.data.size()), 8);
    const int top = int(cell.y() + 4);
    const int bottom = int(cell.y() + cell.height() - 2);
    // The step of m_ksize + 2 must match klineMarks. The width of 9 puts a candle's middle 4 units
    // right of its x.
    for (int k = 0; k < count; ++k)
        drawK(context, row.data.at(k), pricemaxvalue, priceminvalue, int(cell.x() + 3) + k * (m_ksize + 2), 9, top,
              bottom);
    drawMarks(context, klineMarks(row, cell));
}

void StockPoolPanelView::drawK(GraphicsContext* context, const SPoolPoolKlineInfo& bar, int max, int min, int x,
                               int width, int top, int bottom)
{
    // An all-zero bar is skipped, but its place stays blank because x comes from the index. For
    // candles, price serves as the opening price.
    if (bar.price == 0 && bar.highprice == 0 && bar.lowprice == 0)
        return;
    const auto map = [&](int v) { return int(Util::mappingAsixYValue(max, min, v, top, bottom)); };
    const int oy = map(bar.price), hy = map(bar.highprice), ly = map(bar.lowprice), cy = map(bar.closeprice);
    const QColor color = bar.closeprice >= bar.price ? ChartStyle::kRed : ChartStyle::kCyan;
    const int xc = x + width / 2;
    const int left = xc - m_ksize / 2;
    int bodyTop = std::min(oy, cy);
    int bodyBottom = std::max(oy, cy);
    // The colour comes from the prices, the shape from rounded positions: a small fall that rounds
    // to a single y becomes a cyan dash. Otherwise a rise is outlined and a fall filled.
    if (oy == cy) {
        ChartStyle::line(context, left, oy, xc + 1 + m_ksize / 2, oy, false, color);
    } else if (cy < oy) {
        Gdip::drawRect(context, RectF(left, cy, m_ksize, oy - cy), color, 1, false);
    } else {
        Gdip::fillRect(context, RectF(left, bodyTop, m_ksize + 1, bodyBottom - bodyTop), color);
    }
    // The wicks start at the ends of the body, so an outlined one stays hollow.
    ChartStyle::line(context, xc + 1, bodyTop, xc + 1, hy, false, color);
    ChartStyle::line(context, xc + 1, bodyBottom, xc + 1, ly, false, color);
}

void StockPoolPanelView::drawMarks(GraphicsContext* context, const QList<markTag>& marks)
{
    // The alignment must fit the box built with the mark: right-aligned text ends at its point,
    // left-aligned text starts there.
    for (const markTag& mark : marks)
        ChartText::draw(context, true, 12, false, mark.strText, mark.rt,
                        mark.alignment == 2 ? TextAlignment::Right : TextAlignment::Left, kPanelMark);
}

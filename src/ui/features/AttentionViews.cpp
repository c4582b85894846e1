/*
 * Paints the attention screen's three views from two trend lists in the shared DataEngine, the
 * stock's and its sector's. An engine answer or a change of display type first rebuilds derived
 * state, value ranges for the bar chart and daily gains for the comparison, then asks for a
 * redraw; painting turns that state and the lists into shapes and text. Where both trends share an
 * axis, one leads and sets the days, and the other is matched to it by date, which needs both
 * lists in ascending date order. Clearing one view empties engine lists that the others read.
 */
#include "ui/features/AttentionViews.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/features/AxisGrid.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "util/Util.h"

#include <algorithm>
#include <vector>

namespace {

const QColor kAttenGrid = palette::kMiniChartGrid;
const QColor kAttenWhite = palette::kChartText;

QString attenDate(AttentionTrendListItem item)
{
    return item.getDateString();
}

// The stock's trend sets the axis unless the sector's has more points, or
// as many with an earlier stock date at `stockAt` / `plateAt`.
bool attenStockLeads(const QList<AttentionTrendListItem>& stock, const QList<AttentionTrendListItem>& plate,
                     int stockAt, int plateAt)
{
    if (stock.size() != plate.size())
        return stock.size() > plate.size();
    // Both lists are indexed here, so callers must rule out empty lists first and pass indexes
    // inside them. Equal dates count for the stock.
    return !(stock.at(stockAt).date < plate.at(plateAt).date);
}

} // namespace

// ===== StockAttentionHistogramView ===========================================================

const QColor StockAttentionHistogramView::yclr = palette::kAttentionYellow;
// Marks the sector's bars and legend entry, as yclr does the stock's; rclr is the price line's
// colour and bgclr the foot of the bar gradients.
const QColor StockAttentionHistogramView::bclr = palette::kAttentionBlue;
const QColor StockAttentionHistogramView::rclr = palette::kAttentionRed;
const QColor StockAttentionHistogramView::bgclr = palette::kAttentionBar;

// Lays out a 40-point title strip, a note line of 1.5 text heights, and below them the plot
// between the attention column and the price column. The rectangles are worked out once from the
// frame and the system font sizes, and the draw methods rely on them.
StockAttentionHistogramView::StockAttentionHistogramView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(13);
    setBackgroundColor(Qt::transparent);
    const qreal W = frame.width(), H = frame.height();
    const qreal Wd = UtilView::GetSysFontWidth();
    const qreal Hd = UtilView::GetSysFontHeight();
    const qreal H15 = UtilView::GetSysFontHeight2(15);
    auto* titleBG = new ImageView(RectF(0, 0, W, 40));
    titleBG->setImage(Image::named(QStringLiteral("BG_32H.png")));
    addSubview(titleBG);
    m_lTitleName = new Label(RectF(3, 0, 0.55 * W - 3, 38));
    m_lTitleName->setBackgroundColor(Qt::transparent);
    m_lTitleName->setTextAlignment(TextAlignment::Left);
    m_lTitleName->setTextColor(kAttenWhite);
    m_lTitleName->setFont(Fonts::boldSystemFont(15));
    m_lTitleName->setText(QStringLiteral("个股关注度趋势图"));
    addSubview(m_lTitleName);
    m_rtTitleName = RectF(0, 0, W, 40);
    m_rtTitleNote = RectF(0, 40, W, 1.5 * Hd);
    // Order counts from here on: the right, bottom and plot rectangles take their sizes from the
    // ones set before them.
    m_rtLeftText = RectF(0, 40 + 1.5 * Hd, 3.1 * Wd, H - 40 - 1.5 * Hd - H15);
    m_rtRightText = RectF(W - 2.5 * Wd, m_rtLeftText.y(), 2.8 * Wd, m_rtLeftText.height());
    m_rtBottomText = RectF(m_rtLeftText.width(), H - Hd, W - m_rtLeftText.width() - m_rtRightText.width(),
                           m_rtLeftText.height());
    // Takes the bottom strip's width, so the date slots below line up with the bars above.
    m_rtHistogram = RectF(m_rtLeftText.width(), m_rtLeftText.y(), m_rtBottomText.width(), m_rtLeftText.height());
    m_rtTagNote = RectF(m_rtLeftText.width(), m_rtTitleNote.y() + 5, W - m_rtLeftText.width(),
                        m_rtTitleNote.height() - 10);
}

// Index of the window's first entry. In type 6 the window holds six entries, five days to draw and
// the day before them as a base: 10 entries give 4, so entries 4 to 9. Six or fewer entries, or
// another type, give 0.
int StockAttentionHistogramView::windowStart(int count) const
{
    return m_dspType == 6 && count >= 7 ? count - 6 : 0;
}

// Scans the window, its base day included although drawData leaves that day out when there are
// more. An empty list leaves the four outputs as the caller set them.
void StockAttentionHistogramView::getMaxMinPriceValue(const QList<AttentionTrendListItem>& list, int& maxprice,
                                                      int& minprice, int& maxatten, int& minatten) const
{
    const int n = int(list.size());
    if (n == 0)
        return;
    const int start = windowStart(n);
    maxprice = list.at(start).price;
    maxatten = list.at(start).attention;
    // A single entry gets a minimum of 0, so its scale runs from zero and the point does not sit
    // on the bottom edge: a lone price of 1250 gives the range 0 to 1250.
    minprice = n >= 2 ? maxprice : 0;
    minatten = n >= 2 ? maxatten : 0;
    for (int i = start; i < n; ++i) {
        const AttentionTrendListItem& p = list.at(i);
        // Prices and attention figures below 1 are skipped one by one, so a day without a price
        // can still count for attention.
        if (p.price >= 1) {
            minprice = std::min(minprice, p.price);
            maxprice = std::max(maxprice, p.price);
        }
        if (p.attention >= 1) {
            minatten = std::min(minatten, p.attention);
            maxatten = std::max(maxatten, p.attention);
        }
    }
}

// Runs the same scan as for the stock and drops the sector's prices, as only its attention is
// drawn in this chart.
void StockAttentionHistogramView::getMaxMinAttenPlateValue(const QList<AttentionTrendListItem>& list, int& maxatten,
                                                           int& minatten) const
{
    int maxprice = 0, minprice = 0;
    getMaxMinPriceValue(list, maxprice, minprice, maxatten, minatten);
}

// Must run after each change of the lists or of the display type, because the bars, the price line
// and both scales are all drawn from these six values.
void StockAttentionHistogramView::recomputeRanges()
{
    const DataEngine* e = DataEngine::Instance();
    getMaxMinAttenPlateValue(e->plantAttentionTrendList, plateattentionmaxval, plateattentionminval);
    getMaxMinPriceValue(e->stockAttentionTrendList, pricemaxvalue, priceminvalue, attentionmaxval, attentionminval);
}

void StockAttentionHistogramView::setDspType(int type)
{
    // Set before the ranges are computed, as windowStart() reads it.
    m_dspType = type;
    recomputeRanges();
    setNeedsDisplay();
}

void StockAttentionHistogramView::responseAttentionTrendStock()
{
    recomputeRanges();
    setNeedsDisplay();
}

void StockAttentionHistogramView::clearViewData()
{
    // The lists belong to the engine, so this also takes the data from the gain comparison and the
    // stock info view.
    DataEngine* e = DataEngine::Instance();
    e->stockAttentionTrendList.clear();
    e->plantAttentionTrendList.clear();
    setNeedsDisplay();
}

// Chooses the series whose days form the time axis: the longer one, then the one ending later,
// then the one whose window starts no earlier. Two empty lists give false. When just one list has
// entries it wins, and drawData relies on that to find a first entry.
bool StockAttentionHistogramView::stockIsReference() const
{
    const DataEngine* e = DataEngine::Instance();
    const QList<AttentionTrendListItem>& s = e->stockAttentionTrendList;
    const QList<AttentionTrendListItem>& p = e->plantAttentionTrendList;
    if (s.size() != p.size() || s.isEmpty())
        return s.size() > p.size();
    if (s.last().date != p.last().date)
        return s.last().date > p.last().date;
    return attenStockLeads(s, p, windowStart(int(s.size())), windowStart(int(p.size())));
}

// Repaints the whole view whatever part is asked for. The grid goes down first so that the bars
// and the price line lie over it.
void StockAttentionHistogramView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    GraphicsContext* ctx = &context;
    drawAsix(ctx, m_rtHistogram);
    drawTitleNote(ctx, m_rtTitleNote);
    drawTagNote(ctx, m_rtTagNote);
    drawHistogram2(ctx, m_rtHistogram);
    drawLeftText(ctx, m_rtLeftText);
    drawRightText(ctx, m_rtRightText);
}

void StockAttentionHistogramView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const RectF box(rt.x() + 1, rt.y() + 1, rt.width() - 2, rt.height() - 2);
    Gdip::drawRect(context, box, kAttenGrid);
    AxisGrid::drawDashedLines(context, box, kAttenGrid, 1, 1);
}

void StockAttentionHistogramView::drawTitleNote(GraphicsContext* context, const RectF& rt)
{
    const RectF box(rt.x() + 1, rt.y(), rt.width() - 2, rt.height());
    ChartText::draw(context, false, fontsize(), true, QStringLiteral("关注度"), box, TextAlignment::Left, kAttenWhite);
    ChartText::draw(context, false, fontsize(), true, QStringLiteral("股价(元)"), box, TextAlignment::Right,
                    kAttenWhite);
}

void StockAttentionHistogramView::drawTagNote(GraphicsContext* context, const RectF& rt)
{
    // Positions count back from the width alone, without rt.x(), so the legend ends 10 points
    // before x = tw and leaves the space to its right to the price caption.
    const qreal tw = rt.width(), y = rt.y(), h = rt.height();
    const qreal Wd = UtilView::GetSysFontWidth();
    const qreal side = UtilView::GetSysFontHeight() - 6;
    // Listed from right to left: each entry lies one step of 3 * Wd + 10 further left than the one
    // before. The swatch takes the left end of the entry's box and the text is right-aligned in
    // it. Price has a flat swatch because it is drawn as a line, not as gradient bars.
    const struct {
        const char16_t* text;
        qreal offset;
        const QColor* color;
        bool gradient;
    } items[] = {{u"板块", 3 * Wd + 10, &bclr, true}, {u"个股", 6 * Wd + 20, &yclr, true},
                 {u"价格", 9 * Wd + 30, &rclr, false}};
    for (const auto& item : items) {
        const RectF swatch(tw - item.offset + 3, y + 3, side, side);
        if (item.gradient) {
            const QColor colors[] = {*item.color, bgclr};
            Gdip::fillGradientRect(context, swatch, colors, 2);
        } else {
            Gdip::fillRect(context, swatch, *item.color);
        }
        ChartText::draw(context, false, 14, true, QString::fromUtf16(item.text), RectF(tw - item.offset, y, 3 * Wd, h),
                        TextAlignment::Right, *item.color);
    }
}

void StockAttentionHistogramView::drawHistogram2(GraphicsContext* context, const RectF& rt)
{
    const DataEngine* e = DataEngine::Instance();
    // With this test passed the leading series has at least one entry, which drawData needs for
    // ref.first().
    if (e->stockAttentionTrendList.isEmpty() && e->plantAttentionTrendList.isEmpty())
        return;
    drawData(context, rt, stockIsReference());
}

// Draws one slot per day of the leading series: the stock's bar, the sector's bar beside it, a
// price point where the two meet, and the date below. Entry 0 is the base day and gets no slot,
// unless it is the only entry.
void StockAttentionHistogramView::drawData(GraphicsContext* context, const RectF& rt, bool stockRef)
{
    const DataEngine* e = DataEngine::Instance();
    // Working copies, so that cutting them to the last six entries leaves the engine's lists whole
    // for the other views.
    QList<AttentionTrendListItem> stock = e->stockAttentionTrendList;
    QList<AttentionTrendListItem> plate = e->plantAttentionTrendList;
    for (auto* list : {&stock, &plate}) {
        if (m_dspType == 6 && list->size() >= 7)
            *list = list->mid(list->size() - 6);
    }
    QList<AttentionTrendListItem>& ref = stockRef ? stock : plate;
    QList<AttentionTrendListItem>& other = stockRef ? plate : stock;
    const qreal x = rt.x(), y = rt.y(), w = rt.width(), h = rt.height();
    const int n = int(ref.size()) - 1;
    // At least five slots are laid out, so a short series keeps normal bar widths and leaves the
    // right side empty. With w = 304 and three days, sw is 60 and bw is 20: the bars start 10 and
    // 31 points into the slot and the price point lies at 30.
    const int N = std::max(n, 5);
    const qreal bw = (w - 4) / (3 * N);
    const qreal sw = (w - 4) / N;
    const qreal x0 = x + 2;
    // The tops of both scales leave a tenth of headroom. drawLeftText() and drawRightText()
    // compute the same tops for their labels, so a change here must be made there too, or the
    // numbers no longer fit the shapes.
    const int At = int(1.1 * std::max(attentionmaxval, plateattentionmaxval));
    const int Pt = int(1.1 * pricemaxvalue);
    const auto attenY = [&](int v) { return int(Util::mappingAsixYValue(At, 0, v, 0.5f, float(h - 2))); };
    const auto priceY = [&](int v) { return int(Util::mappingAsixYValue(Pt, priceminvalue, v, 0.5f, float(h - 1))); };
    const auto bar = [&](qreal left, int attention, const QColor& top) {
        const int a = attenY(attention);
        const QColor colors[] = {top, bgclr};
        // The height h - 3 - a cancels the offset of the top, so the foot of a bar stays at y + h
        // - 2 for any value.
        Gdip::fillGradientRect(context, RectF(left, y + 1 + a, bw, h - 3 - a), colors, 2);
    };
    const qreal bottomY = m_rtBottomText.y() + 2;
    // One entry has no day before it and is drawn itself, from the leading series alone. A single
    // price makes no line, so the stock gets a stroke three points long instead.
    if (n == 0) {
        const AttentionTrendListItem& p = ref.first();
        if (stockRef) {
            bar(x0 + 0.5 * bw, p.attention, yclr);
            const qreal py = y + 1 + priceY(p.price);
            ChartStyle::line(context, x0 + 1.5 * bw, py, x0 + 1.5 * bw + 3, py, false, rclr, 3);
        } else {
            bar(x0 + 1.5 * bw + 1, p.attention, bclr);
        }
        ChartText::draw(context, false, fontsize(), false, attenDate(p), RectF(x0, bottomY, sw, m_rtBottomText.height()),
                        TextAlignment::Center, kAttenWhite);
        return;
    }
    std::vector<PointF> prices;
    // Starts at 1 to pass over the other series' own base entry.
    int cursor = 1;
    // Spacing of the inner date labels: 12 days or fewer label each slot, 13 to 19 every second
    // one, and more every third.
    const int step = n <= 12 ? 1 : (n <= 19 ? 2 : 3);
    const qreal lw = n >= 7 ? 2 * UtilView::GetSysFontWidth() - 5 : sw;
    for (int i = 0; i < n; ++i) {
        const AttentionTrendListItem& r = ref.at(i + 1);
        const AttentionTrendListItem* match = nullptr;
        // Walks both series in step, with a cursor that only moves forward. Older dates are passed
        // over, a later date stays for the next slot, and an equal one is used up. With days 3, 4,
        // 6 against 3, 5, 6, day 3 matches, day 4 finds 5 and gets nothing, and day 6 skips 5 and
        // matches.
        while (cursor < other.size()) {
            const AttentionTrendListItem& o = other.at(cursor);
            if (o.date > r.date)
                break;
            ++cursor;
            if (o.date == r.date) {
                match = &o;
                break;
            }
        }
        const AttentionTrendListItem* s = stockRef ? &r : match;
        const AttentionTrendListItem* p = stockRef ? match : &r;
        if (s)
            bar(x0 + sw * i + 0.5 * bw, s->attention, yclr);
        if (p)
            bar(x0 + sw * i + 1.5 * bw + 1, p->attention, bclr);
        // A day without a stock entry adds no point, so the price line runs straight on to the
        // next day that has one.
        if (s)
            prices.emplace_back(x0 + sw * i + 1.5 * bw, y + 1 + priceY(s->price));
        const RectF label(x0 + sw * i, bottomY, lw, m_rtBottomText.height());
        if (n <= 6) {
            // Up to six days have room for the full date in each slot.
            ChartText::draw(context, false, fontsize(), false, attenDate(r), label, TextAlignment::Center, kAttenWhite);
        } else if (i % step == 0 && i != 0 && i < n - step) {
            // Longer series drop the first three characters of the date, and the outer slots stay
            // free for the full dates that drawBottomText() writes. With 25 days the step is 3 and
            // the labels fall on i = 3, 6 and so on to 21.
            ChartText::draw(context, false, fontsize(), false, attenDate(r).mid(3), label, TextAlignment::Left,
                            kAttenWhite);
        }
    }
    // Drawn after the loop, so the price line lies over the bars of all days.
    Gdip::drawCurveLine(context, prices.data(), int(prices.size()), rclr, 1.1f, true);
    if (n >= 7)
        drawBottomText(context,
                       RectF(m_rtBottomText.x() - 13, bottomY, m_rtBottomText.width() + 26,
                             m_rtBottomText.height() - 2),
                       ref);
}

// Writes the full dates of the first and last drawn days. The first is entry 1, as entry 0 is the
// base day, hence the test for two entries. The caller passes a box 13 points wider on either
// side, which moves the dates outwards from the inner labels.
void StockAttentionHistogramView::drawBottomText(GraphicsContext* context, const RectF& rt,
                                                 const QList<AttentionTrendListItem>& list)
{
    if (list.size() < 2)
        return;
    ChartText::draw(context, false, fontsize(), false, attenDate(list.at(1)), rt, TextAlignment::Left, kAttenWhite);
    ChartText::draw(context, false, fontsize(), false, attenDate(list.last()), rt, TextAlignment::Right, kAttenWhite);
}

void StockAttentionHistogramView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    const int Hd = UtilView::GetSysFontHeight();
    const int e = int(1.1 * std::max(attentionmaxval, plateattentionmaxval));
    // Whole-number steps, so the labels are rounded down: a highest figure of 103 gives a top of
    // 113 and steps of 28, shown as 113, 84, 56, 28 and 0.
    const int q = e / 4;
    const qreal x = rt.x(), y = rt.y(), w = rt.width(), h = rt.height();
    const QString dash = QStringLiteral("--");
    const auto text = [&](int v, bool middle) {
        // Without data the whole column shows dashes. A top of 1 to 3 gives a step of 0, and just
        // the three middle labels become dashes, where they would otherwise repeat 0.
        return e == 0 || (middle && q == 0) ? dash : QString::number(v);
    };
    ChartText::draw(context, false, fontsize(), false, text(e, false), RectF(x, y, w - 2, Hd), TextAlignment::Right,
                    kAttenWhite);
    // The middle labels are centred on the quarter lines; the top and bottom ones are kept inside
    // the column.
    for (int k = 1; k <= 3; ++k)
        ChartText::draw(context, false, fontsize(), true, text((4 - k) * q, true),
                        RectF(x, y + h * k / 4 - Hd / 2.0, w - 2, Hd), TextAlignment::Right, kAttenWhite);
    ChartText::draw(context, false, fontsize(), true, text(0, false), RectF(x, y + h - Hd, w - 2, Hd),
                    TextAlignment::Right, kAttenWhite);
}

void StockAttentionHistogramView::drawRightText(GraphicsContext* context, const RectF& rt)
{
    const int Hd = UtilView::GetSysFontHeight();
    const int d = DataEngine::Instance()->attenBitStock;
    const int t = int(1.1 * pricemaxvalue);
    // Prices are whole numbers with d decimals implied. A range of 1000 to 1200 gives a top of
    // 1320 and a step of 80, so the labels stand for 1320, 1240, 1160, 1080 and 1000.
    const int s = (t - priceminvalue) / 4;
    const qreal x = rt.x() - 2, y = rt.y(), w = rt.width() + 1, h = rt.height();
    ChartText::draw(context, false, fontsize(), false, Util::FormatPrice(t, 8, d), RectF(x, y, w, Hd),
                    TextAlignment::Left, kAttenWhite);
    for (int k = 1; k <= 3; ++k)
        ChartText::draw(context, false, fontsize(), true, Util::FormatPrice(priceminvalue + (4 - k) * s, 8, d),
                        RectF(x, y + h * k / 4 - Hd / 2.0, w, Hd), TextAlignment::Left, kAttenWhite);
    QString bottom = Util::FormatPrice(priceminvalue, 8, d);
    // A lowest price of 0 under a real highest one comes up with a single entry. The zero is then
    // spelled out with the stock's decimals, "0.00" for d = 2.
    if (priceminvalue == 0 && pricemaxvalue != 0)
        bottom = d > 0 ? QStringLiteral("0.") + QString(d, u'0') : QStringLiteral("0");
    ChartText::draw(context, false, fontsize(), true, bottom, RectF(x, y + h - Hd, w, Hd), TextAlignment::Left,
                    kAttenWhite);
}

// ===== AttenPlateMinView =======================================================================

const QColor AttenPlateMinView::kStock = palette::kPlateStockLine;
const QColor AttenPlateMinView::kPlate = palette::kPlateLine;

AttenPlateMinView::AttenPlateMinView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(13);
    setBackgroundColor(Qt::transparent);
    const qreal W = frame.width(), H = frame.height();
    const qreal Wd = UtilView::GetSysFontWidth();
    const qreal Hd = UtilView::GetSysFontHeight();
    m_rtBottomInfo = RectF(1, H - 25, W, 25);
    m_rtLeftInfo = RectF(0, 0, 1.3 * Wd, H - 25);
    m_imgViewBG = new ImageView(RectF(1, 2, 1.3 * Wd, H - 29));
    m_imgViewBG->setImage(Image::named(QStringLiteral("BG_32H.png")));
    addSubview(m_imgViewBG);
    m_leftLabel = new Label(RectF(1, 2, 1.3 * Wd, H - 29));
    m_leftLabel->setBackgroundColor(Qt::transparent);
    m_leftLabel->setFont(Fonts::boldSystemFont(14));
    m_leftLabel->setTextColor(kAttenWhite);
    m_leftLabel->setTextAlignment(TextAlignment::Center);
    // The label is little more than one character wide, so wrapping by character sets the sector's
    // name vertically.
    m_leftLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
    addSubview(m_leftLabel);
    m_rtMin = RectF(1.3 * Wd + 1, 1, W - 1.3 * Wd - 3, H - 27);
    m_rtTopInfo = RectF(1.3 * Wd + 1, 1, W - 1.3 * Wd - 2, Hd);
}

// First entry that gets a gain, one past the base day it is compared with: 10 entries in type 6
// give 5, so entries 5 to 9. For 0 or 1 entries the result lies past the end, so check the size
// before indexing with it.
int AttenPlateMinView::startIndex(int count) const
{
    return m_dspType == 6 && count >= 7 ? count - 5 : 1;
}

// Unlike the histogram's choice, this one does not compare the last dates: trends of equal length
// are decided by the dates of their base days alone. The lambda's index is one before
// startIndex().
bool AttenPlateMinView::stockIsReference(const QList<AttentionTrendListItem>& stock,
                                         const QList<AttentionTrendListItem>& plate) const
{
    if (stock.size() != plate.size() || stock.isEmpty())
        return stock.size() > plate.size();
    const auto base = [this](qsizetype n) { return m_dspType == 6 && n >= 7 ? int(n - 6) : 0; };
    return attenStockLeads(stock, plate, base(stock.size()), base(plate.size()));
}

// Builds one item per day of the leading series, with both gains as fractions. The choice of
// leader is kept in m_stockRef because drawZFLine() needs it to know which of the two gains is
// present on each day.
void AttenPlateMinView::setZFValue(const QList<AttentionTrendListItem>& stock,
                                   const QList<AttentionTrendListItem>& plate)
{
    m_zfArray.clear();
    m_stockRef = stockIsReference(stock, plate);
    const QList<AttentionTrendListItem>& ref = m_stockRef ? stock : plate;
    const QList<AttentionTrendListItem>& other = m_stockRef ? plate : stock;
    if (ref.isEmpty())
        return;
    const auto gain = [](int now, int before) {
        // A price below 1 on either day counts as no change, which also keeps the division away
        // from zero. A move from 1000 to 1100 gives 0.1.
        return now < 1 || before < 1 ? 0.0f : float(now - before) / float(before);
    };
    int cursor = startIndex(int(other.size()));
    for (int k = startIndex(int(ref.size())); k < ref.size(); ++k) {
        AttenZFItem item;
        item.date = ref.at(k).date;
        const float own = gain(ref.at(k).price, ref.at(k - 1).price);
        float theirs = 0;
        while (cursor < other.size()) {
            const AttentionTrendListItem& o = other.at(cursor);
            if (o.date > item.date)
                break;
            ++cursor;
            if (o.date == item.date) {
                // The cursor has already moved on, so the match is at cursor - 1 and its
                // predecessor at cursor - 2. The gain is taken against the other series' own
                // previous entry, even if the leading series lacks that date.
                theirs = cursor - 2 >= 0 ? gain(o.price, other.at(cursor - 2).price) : 0;
                // Without this mark the 0 in theirs means no entry for the day, and drawZFLine()
                // leaves the point out.
                item.isNOZF = true;
                break;
            }
        }
        item.stockZF = m_stockRef ? own : theirs;
        item.plateZF = m_stockRef ? theirs : own;
        m_zfArray.append(item);
    }
}

// The gains are kept between paints, so they must be rebuilt whenever the engine's trends or the
// display type change.
void AttenPlateMinView::rebuild()
{
    const DataEngine* e = DataEngine::Instance();
    setZFValue(e->stockAttentionTrendList, e->plantAttentionTrendList);
    setNeedsDisplay();
}

void AttenPlateMinView::setDspType(int type)
{
    m_dspType = type;
    rebuild();
}

void AttenPlateMinView::responseAttentionTrendStock()
{
    rebuild();
}

void AttenPlateMinView::responseNoData()
{
    m_zfArray.clear();
    setNeedsDisplay();
}

void AttenPlateMinView::clearViewData()
{
    // Emptied by hand, because drawLeftText() leaves the label alone when the engine has no name.
    m_leftLabel->setText(QString());
    DataEngine* e = DataEngine::Instance();
    e->plantAttentionTrendList.clear();
    e->attentionPlantName.clear();
    setNeedsDisplay();
}

// Spreads n points from 2 points inside the left edge to 1 point inside the right one. With a plot
// 203 wide and five days they lie 50 apart. A single point stays at the left, which avoids a
// division by zero.
qreal AttenPlateMinView::pointX(int i, int n) const
{
    // Short series spread over the plot as long ones do.
    return m_rtMin.x() + 2 + (n > 1 ? i * (m_rtMin.width() - 3) / (n - 1) : 0);
}

// The grid and the percentages come after the lines, as the sector's gradient fill would otherwise
// cover them.
void AttenPlateMinView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    GraphicsContext* ctx = &context;
    drawLeftText(ctx, m_rtLeftInfo);
    drawTopText(ctx, m_rtTopInfo);
    drawZFLine(ctx, m_rtMin);
    drawBottomText(ctx, m_rtBottomInfo);
    drawAsix(ctx, m_rtMin);
    drawYAsixValue(ctx, m_rtMin);
}

void AttenPlateMinView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    Gdip::drawRect(context, RectF(rt.x(), rt.y() + 2, rt.width() + 2, rt.height() - 3), kAttenGrid);
    const QString& name = DataEngine::Instance()->attentionPlantName;
    if (!name.isEmpty()) {
        // One line per character, as the column holds one character across.
        m_leftLabel->setNumberOfLines(int(name.size()));
        m_leftLabel->setText(name);
    }
}

void AttenPlateMinView::drawTopText(GraphicsContext* context, const RectF& rt)
{
    const qreal y = rt.y(), w = rt.width(), h = rt.height();
    const qreal fw = UtilView::GetSysFontWidth(fontsize());
    const int fs = fontsize();
    // The first three pieces are placed from the width alone, while the caption is right-aligned
    // in rt, whose edge lies rt.x() further right. A change of the left column's width therefore
    // moves the pieces and not the caption, and may close the gap between them.
    ChartText::draw(context, false, fs, true, QStringLiteral("个股"), RectF(w - 6.8 * fw, y, 2 * fw, h),
                    TextAlignment::Left, kStock);
    ChartText::draw(context, false, fs, true, QStringLiteral("/"), RectF(w - 4.7 * fw, y, fw, h), TextAlignment::Left,
                    kAttenWhite);
    ChartText::draw(context, false, fs, true, QStringLiteral("板块"), RectF(w - 4.4 * fw, y, 2 * fw, h),
                    TextAlignment::Left, kPlate);
    ChartText::draw(context, false, fs, true, QStringLiteral("涨幅对比"), rt, TextAlignment::Right, kAttenWhite);
}

void AttenPlateMinView::drawZFLine(GraphicsContext* context, const RectF& rt)
{
    const int n = int(m_zfArray.size());
    if (n == 0)
        return;
    const qreal x = rt.x(), y = rt.y(), w = rt.width(), h = rt.height();
    // The scale is fixed at a gain of 0.1 at the top and -0.1 at the bottom; drawYAsixValue()
    // writes the matching percentages as constants, so change both together.
    const auto yOf = [&](float g) { return int(Util::mappingAsixYValue(0.1f, -0.1f, g, float(y + 2), float(y + h - 3))); };
    std::vector<PointF> stock;
    std::vector<PointF> plate;
    for (int i = 0; i < n; ++i) {
        const AttenZFItem& item = m_zfArray.at(i);
        const qreal xi = pointX(i, n);
        // The leading series has a point on each day, the other just where its date was found.
        // Both use the day's index for x, so points of one day stay above each other.
        if (m_stockRef || item.isNOZF)
            stock.emplace_back(xi, yOf(item.stockZF));
        if (!m_stockRef || item.isNOZF) {
            // The first sector point goes in twice, so even a single day hands two points to the
            // polygon and the curve.
            if (plate.empty())
                plate.emplace_back(xi, yOf(item.plateZF));
            plate.emplace_back(xi, yOf(item.plateZF));
        }
    }
    if (!plate.empty()) {
        const QColor colors[] = {kPlate, palette::kPlateFillBottom};
        Gdip::fillGradientPolygon(context, RectF(x, y, w, h - 1), plate.data(), int(plate.size()), colors, 2);
        Gdip::drawCurveLine(context, plate.data(), int(plate.size()), palette::kPlateOutline, 1,
                            true);
    }
    // Last, so that the stock's line stays visible over the sector's fill and outline.
    Gdip::drawCurveLine(context, stock.data(), int(stock.size()), kStock, 1, true);
}

void AttenPlateMinView::drawBottomText(GraphicsContext* context, const RectF& rt)
{
    const DataEngine* e = DataEngine::Instance();
    const QList<AttentionTrendListItem>& stock = e->stockAttentionTrendList;
    const QList<AttentionTrendListItem>& plate = e->plantAttentionTrendList;
    if (stock.isEmpty() && plate.isEmpty())
        return;
    // Chosen again from the engine's lists, by the same rule as in setZFValue(), so the dates name
    // the first and last days of the plotted gains.
    const QList<AttentionTrendListItem>& ref = stockIsReference(stock, plate) ? stock : plate;
    // With one entry startIndex() gives 1, which would be past the end.
    if (ref.size() < 2)
        return;
    const RectF box(rt.x() + 2, rt.y(), rt.width() - 4, rt.height());
    ChartText::draw(context, false, fontsize(), false, attenDate(ref.at(startIndex(int(ref.size())))), box,
                    TextAlignment::Left, kAttenWhite);
    ChartText::draw(context, false, fontsize(), false, attenDate(ref.last()), box, TextAlignment::Right, kAttenWhite);
}

void AttenPlateMinView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const RectF box(rt.x() + 1, rt.y() + 1, rt.width() - 1, rt.height() - 1);
    Gdip::drawRect(context, box, kAttenGrid);
    AxisGrid::drawDashedLines(context, box, kAttenGrid, 1, 4);
}

void AttenPlateMinView::drawYAsixValue(GraphicsContext* context, const RectF& rt)
{
    const qreal x = rt.x(), y = rt.y(), h = rt.height();
    const int Hd = UtilView::GetSysFontHeight();
    const qreal Wd = UtilView::GetSysFontWidth();
    const qreal q = h / 4;
    const int half = Hd / 2;
    const struct {
        const char* text;
        qreal top;
    } labels[] = {{"10%", y}, {"5%", y + q - half}, {"0%", y + 2 * q - half}, {"-5%", y + 3 * q - half}};
    for (const auto& label : labels)
        ChartText::draw(context, false, 13, false, QString::fromLatin1(label.text), RectF(x + 2, label.top, 3 * Wd, Hd),
                        TextAlignment::Left, kAttenWhite);
    // Lifted by a full text height instead of half, so the lowest label stays inside the plot.
    ChartText::draw(context, false, 13, true, QStringLiteral("-10%"), RectF(x + 2, y + 4 * q - 2 * half, 3 * Wd, Hd),
                    TextAlignment::Left, kAttenWhite);
}

// ===== AttentionStockInfoView ==================================================================

AttentionStockInfoView::AttentionStockInfoView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(14);
    setBackgroundColor(Qt::transparent);
    const qreal W = frame.width(), H = frame.height();
    m_rtTitle = RectF(2, 2, W - 4, 0.35 * H);
    auto* titleBG = new ImageView(m_rtTitle);
    titleBG->setImage(Image::named(QStringLiteral("BG_32H.png")));
    addSubview(titleBG);
    const qreal th = m_rtTitle.height();
    m_labelName = new Label(RectF(2, 2, W - 4, 0.55 * th));
    m_labelName->setFont(Fonts::boldSystemFont(18));
    m_labelName->setTextColor(kAttenWhite);
    // The code starts at 0.45 of the title's height and the name ends at 0.55, so the two boxes
    // overlap slightly: in a title 100 high the name takes 2 to 57 and the code 47 to 97.
    m_labelCode = new Label(RectF(2, 0.45 * th + 2, W - 4, 0.5 * th));
    m_labelCode->setFont(Fonts::boldSystemFont(16));
    m_labelCode->setTextColor(palette::kCodeText);
    for (Label* label : {m_labelName, m_labelCode}) {
        label->setTextAlignment(TextAlignment::Center);
        label->setBackgroundColor(Qt::transparent);
        addSubview(label);
    }
    // Captions take the left half and values the right half, with the same top and height, so that
    // drawRect() can use one row height for both.
    m_rtDetailStatic = RectF(2, th + 2, (W - 4) / 2, H - 2 - th);
    m_rtDetailDynamic = RectF(m_rtDetailStatic.width() + 2, th + 2, (W - 4) / 2, H - 2 - th);
}

void AttentionStockInfoView::responseAttentionTrendStock()
{
    const DataEngine* e = DataEngine::Instance();
    m_sortIdStr = QString::number(e->attenSortId);
    // Name and code are replaced as a pair; if the engine lacks either, the previous pair stays.
    if (!e->stk_code.isEmpty() && !e->stk_name.isEmpty()) {
        m_code = e->stk_code;
        m_name = e->stk_name;
    }
    setNeedsDisplay();
}

void AttentionStockInfoView::responseNoData()
{
    const DataEngine* e = DataEngine::Instance();
    // Here the engine's name and code are taken even when empty, and drawRect() then shows
    // neither.
    m_code = e->stk_code;
    m_name = e->stk_name;
    setNeedsDisplay();
}

void AttentionStockInfoView::clearViewData()
{
    // Removes the stock's trend for the other two views as well; the sector's is left in place.
    DataEngine::Instance()->stockAttentionTrendList.clear();
    m_labelName->setText(QString());
    m_labelCode->setText(QString());
    m_sortIdStr.clear();
    m_code.clear();
    m_name.clear();
    setNeedsDisplay();
}

void AttentionStockInfoView::drawRect(GraphicsContext& context, const RectF& rect)
{
    GraphicsContext* ctx = &context;
    Gdip::drawRect2(ctx, RectF(rect.x() + 1, rect.y() + 1, rect.width() - 2, rect.height() - 1), ChartStyle::kGrid, 1);
    const qreal x = m_rtDetailStatic.x(), y = m_rtDetailStatic.y(), w = m_rtDetailStatic.width();
    const qreal h3 = m_rtDetailStatic.height() / 3;
    static const char16_t* const kCaptions[] = {u"排名", u"关注度", u"价格(元)"};
    for (int k = 0; k < 3; ++k)
        ChartText::draw(ctx, true, fontsize(), true, QString::fromUtf16(kCaptions[k]), RectF(x + 4, y + k * h3, w - 4, h3),
                        TextAlignment::Left, kAttenWhite);
    // The labels are set before the test for an empty trend, so the name and code show even when
    // there are no figures.
    const bool named = !m_code.isEmpty() && !m_name.isEmpty();
    m_labelName->setText(named ? m_name : QString());
    m_labelCode->setText(named ? m_code : QString());
    DataEngine* e = DataEngine::Instance();
    if (e->stockAttentionTrendList.isEmpty())
        return;
    AttentionTrendListItem last = e->stockAttentionTrendList.last();
    const qreal dx = m_rtDetailDynamic.x(), dw = m_rtDetailDynamic.width();
    // Index k ties a caption, its value and its colour to one row, so the three arrays must keep
    // the same order.
    const QString values[] = {m_sortIdStr, last.getAttentionString(), last.getPriceString(e->attenBitStock)};
    const QColor colors[] = {kAttenWhite, kAttenWhite, toQColor(last.getPriceColor())};
    for (int k = 0; k < 3; ++k)
        ChartText::draw(ctx, true, fontsize(), true, values[k], RectF(dx, y + k * h3, dw - 4, h3), TextAlignment::Right,
                        colors[k]);
}

/*
 * Draws the order book on the right and the order queues at the best prices on the left, with asks
 * above the middle line and bids below it. The drawing code gets its data through virtual
 * functions, which read the engine's shared records here and can be overridden to use another
 * source. The engine's callbacks request a redraw, and drawRect then paints images, grids, levels
 * and queues in that order. The rectangles come from layoutFor, which the constructor runs once
 * and which has to run again for a new size.
 */
#include "ui/charts/L2BuySellInfoViewT.h"

#include "market/engine/DataEngine.h"
#include "market/model/L2EXbuySellInfo.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "util/Util.h"

#include <cmath>

using namespace ChartStyle;

namespace {

const char16_t* const kRowNumerals[10] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十"};

// Entries 9 and 10 of the ten-level list: the best ask and the best bid.
constexpr int kBestAsk = 9;
constexpr int kBestBid = 10;

} // namespace

L2BuySellInfoViewT::L2BuySellInfoViewT(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(13);
    buyImgName = QStringLiteral("BuyOne.png");
    sellImgName = QStringLiteral("SellOne.png");
    layoutFor(frame.width(), frame.height());
}

// Gives 62 percent of the width to the queues and 38 percent to the book, and centres the images,
// 112 wide, in the queue part. A width of 400 gives 248 and 152, with the images at x 68.
void L2BuySellInfoViewT::layoutFor(double W, double H)
{
    // Stored in single precision.
    const float queueWidth = float(0.62 * W);
    const float bookWidth = float(0.38 * W);
    const float imageX = float((0.62 * W - 112) / 2);
    m_rtBuySell = RectF(queueWidth, 0, bookWidth, float(H));
    m_rtQueueInfo = RectF(0, 0, queueWidth, float(H));
    m_rtSellImg = RectF(imageX, float(38 - H / 4), 112, 56);
    m_rtBuyImg = RectF(imageX, float(-H / 2 - (H / 2 - 56) / 2), 112, 56);
}

bool L2BuySellInfoViewT::queueShown() const
{
    const DataEngine* e = DataEngine::Instance();
    return e->securitystaticlist && e->securitydynamiclist && e->wttype1_sell != 0;
}

const SecurityStatic* L2BuySellInfoViewT::bookStatic() const
{
    return DataEngine::Instance()->securitystaticlist.get();
}

L2EXbuySellInfo* L2BuySellInfoViewT::bookLevels() const
{
    return DataEngine::Instance()->l2exbuysellinfo.get();
}

// The drawn side does not follow the engine's field names: wttype1_sell is the flag, wttype2_sell
// the side of the first block and wttype1_buy the side of the second. The block held in the sell
// fields is thus drawn as a buy queue when wttype2_sell is 0. The lists are passed by address and
// stay the engine's.
L2BuySellInfoViewT::Queues L2BuySellInfoViewT::bookQueues() const
{
    const DataEngine* e = DataEngine::Instance();
    return {e->wttype1_sell, e->wttype2_sell, e->wttype1_buy, {e->wtprice_sell, e->wtbuysells_sell, &e->sellList},
            {e->wtprice_buy, e->wtbuysells_buy, &e->buyList}};
}

// Returns a pointer into the book's list, or null without a book or with an index outside it. The
// pointer holds until the list is changed or dropped, so it is not for keeping.
L2ExBuySellItem* L2BuySellInfoViewT::levelEntry(int index) const
{
    L2EXbuySellInfo* levels = bookLevels();
    if (!levels || index < 0 || index >= levels->L2Exbuyselllist.size())
        return nullptr;
    return &levels->L2Exbuyselllist[index];
}

// Each half gets dspBuySellCount rows: a count of 10 and a height of 440 give 22. The test keeps a
// count of 0 out of the division.
int L2BuySellInfoViewT::getRowHeight() const
{
    if (dspBuySellCount < 1)
        return 0;
    return int(bounds().height() / (2 * dspBuySellCount));
}

int L2BuySellInfoViewT::getBuySellOneColWidth() const
{
    return UtilView::GetSysFontWidth(fontsize());
}

// Changes the engine's shared records. The zero flag turns queueShown false and the missing levels
// end drawLevels early, while the static record stays.
void L2BuySellInfoViewT::clearViewData()
{
    DataEngine* e = DataEngine::Instance();
    e->wttype1_sell = 0;
    e->l2exbuysellinfo.reset();
    setNeedsDisplay();
}

void L2BuySellInfoViewT::responseBuySell()
{
    setNeedsDisplay();
}

void L2BuySellInfoViewT::responseLevel2BuySellInfo()
{
    const DataEngine* e = DataEngine::Instance();
    if (e->securitystaticlist && e->l2exbuysellinfo)
        setNeedsDisplay();
}

// Makes the same test as queueShown in this class, so no redraw is requested for a queue that
// would not appear.
void L2BuySellInfoViewT::responseDelegateQueue()
{
    const DataEngine* e = DataEngine::Instance();
    if (e->securitystaticlist && e->securitydynamiclist && e->wttype1_sell != 0)
        setNeedsDisplay();
}

void L2BuySellInfoViewT::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    // The images go first, so that the grid and the figures lie over them. An empty name leaves
    // its image out.
    if (!sellImgName.isEmpty())
        Gdip::drawImage(&context, m_rtSellImg, Image::named(sellImgName).bitmap(), 0.6f);
    if (!buyImgName.isEmpty())
        Gdip::drawImage(&context, m_rtBuyImg, Image::named(buyImgName).bitmap(), 0.6f);
    drawBuySellAsix(&context, m_rtBuySell);
    drawQueueAsix(&context, m_rtQueueInfo);
    drawBuySellData(&context, m_rtBuySell);
    if (queueShown())
        drawQueueData(&context, m_rtQueueInfo);
}

void L2BuySellInfoViewT::drawBuySellAsix(GraphicsContext* context, const RectF& rt)
{
    const qreal x = rt.x();
    const qreal w = rt.width();
    const qreal h = rt.height();
    Gdip::drawRect2(context, RectF(x, rt.y() + 1, w - 1, h - 1), kGrid, 1);
    // h / 2 is the middle because layoutFor puts the top of the book at 0.
    line(context, x, h / 2, x + w, h / 2, false);
    drawLevelLabels(context, rt);
}

void L2BuySellInfoViewT::drawLevelLabels(GraphicsContext* context, const RectF& rt)
{
    const qreal x = rt.x();
    const qreal m = rt.y() + rt.height() / 2;
    const int r = getRowHeight();
    const int f = fontsize() - 1;
    // Level 一 lies next to the middle line on both sides, and the higher numerals move outwards.
    for (int i = 0; i < 10; ++i) {
        const QString numeral = QString::fromUtf16(kRowNumerals[i]);
        ChartText::draw(context, false, f, true, QStringLiteral("卖") + numeral,
                        RectF(x, m - 2 - (i + 1) * r, 30, r), TextAlignment::Left, kLevelLabel);
        ChartText::draw(context, false, f, true, QStringLiteral("买") + numeral,
                        RectF(x + 1, m + 2 + i * r, 30, r), TextAlignment::Left, kLevelLabel);
    }
}

void L2BuySellInfoViewT::drawBuySellData(GraphicsContext* context, const RectF& rt)
{
    const int r = getRowHeight();
    const qreal m = rt.y() + rt.height() / 2;
    // The first ask row ends 2 above the middle line and the first bid row starts 3 below it.
    // These gaps go with those in drawLevelLabels and should move together with them.
    drawLevels(context, rt, m - r - 2, m + 3, 3);
}

void L2BuySellInfoViewT::drawLevels(GraphicsContext* context, const RectF& rt, qreal askTop, qreal bidTop,
                                    qreal inset)
{
    const SecurityStatic* stat = bookStatic();
    L2EXbuySellInfo* levels = bookLevels();
    if (!stat || !levels)
        return;
    QList<L2ExBuySellItem>& list = levels->L2Exbuyselllist;
    if (list.size() < 2)
        return;
    const int r = getRowHeight();
    const int c = getBuySellOneColWidth();
    // Two character widths on the left are kept for the level labels.
    const qreal x = rt.x() + 2 * c + inset;
    const qreal w = rt.width() - 2 * c - 7;
    // The list holds the asks from worst to best and then the bids from best to worst. With 20
    // entries k is 10: the first round draws entries 9 and 10 beside the middle line, the last one
    // entries 0 and 19 at the outer ends. With an odd size the last entry is not drawn.
    const int k = int(list.size() / 2);
    const int f = fontsize();
    const auto row = [&](L2ExBuySellItem& item, qreal top) {
        const RectF box(x, top, w, r);
        ChartText::draw(context, false, f, true, item.getPriceString(stat), box, TextAlignment::Left,
                        item.getPriceColor(stat));
        ChartText::draw(context, false, f, true, item.getVolString(), box, TextAlignment::Right,
                        item.getVolColor());
    };
    for (int i = 0; i < k; ++i) {
        row(list[k - 1 - i], askTop - i * r);
        row(list[k + i], bidTop + i * r);
    }
}

void L2BuySellInfoViewT::drawQueueAsix(GraphicsContext* context, const RectF& rt)
{
    const qreal m = rt.y() + rt.height() / 2;
    const int r = getRowHeight();
    Gdip::drawRect(context, RectF(rt.x(), rt.y() + 1, rt.width(), rt.height() - 1), kGrid);
    // The strips between these lines, one row on either side of the middle, are the header rows
    // that drawQueue fills.
    for (const qreal y : {m - r, m, m + r})
        line(context, rt.x(), y, rt.x() + rt.width(), y, false);
}

void L2BuySellInfoViewT::drawQueueData(GraphicsContext* context, const RectF& rt)
{
    const Queues queues = bookQueues();
    const qreal half = rt.height() / 2;
    const RectF lower(rt.x(), rt.y() + half, rt.width(), half);
    const RectF upper(rt.x(), rt.y(), rt.width(), half);
    // side picks the half of the pane and type picks the block, independently of each other. A
    // side other than 0 or 1 draws nothing.
    const auto draw = [&](int side, int type) {
        if (side == 0)
            drawbuyQueue(context, lower, type);
        else if (side == 1)
            drawSellQueue(context, upper, type);
    };
    draw(queues.firstSide, 1);
    if (queues.flag == 2)
        draw(queues.secondSide, 2);
}

// Divides an order by unit. Above 99 the integer division drops the remainder: 1250 with a unit of
// 100 gives 12. Up to 99 the quotient is formatted with decimals, so that 50 with a unit of 100
// shows as a half and not as 0.
QString L2BuySellInfoViewT::orderText(int v, int unit, int market, int median)
{
    if (unit == 0)
        return QStringLiteral("--");
    if (v > 99)
        return Util::FromInteger(v / unit);
    return Util::FormatDStr(float(v) / float(unit), Util::GetLenCount(market), median);
}

// Gives the average volume per order: 300 in 12 orders is 25. Without a volume, or with no orders
// to divide by, it shows dashes.
QString L2BuySellInfoViewT::unitsPerOrderText(int volume, bool hasVolume, int orders, int market)
{
    const QString value = hasVolume && orders != 0
        ? Util::FormatDStr(float(volume) / float(orders), Util::GetLenCount(market), 1)
        : QStringLiteral("--");
    return value + QStringLiteral("手/笔");
}

void L2BuySellInfoViewT::drawbuyQueue(GraphicsContext* context, const RectF& rt, int type)
{
    drawQueue(context, rt, type, 0);
}

void L2BuySellInfoViewT::drawSellQueue(GraphicsContext* context, const RectF& rt, int type)
{
    drawQueue(context, rt, type, 1);
}

// Draws one queue outwards from the middle line: the header row touches the line, the orders
// follow in rows of four, and the average per order stands at the outer edge. For asks the whole
// arrangement is turned upwards, for bids downwards.
void L2BuySellInfoViewT::drawQueue(GraphicsContext* context, const RectF& rt, int type, int side)
{
    if (!bookStatic())
        return;
    const SecurityStatic& stat = *bookStatic();
    const Queues queues = bookQueues();
    const Block b = type == 1 ? queues.first : type == 2 ? queues.second : Block();
    const qreal x = rt.x();
    const qreal y = rt.y();
    const qreal w = rt.width();
    const qreal h = rt.height();
    const int r = getRowHeight();
    const int c = getBuySellOneColWidth();
    // The three header columns share what is left after the 1.5 characters taken by ①. Rounding
    // down keeps their sum within the width.
    const qreal cw = std::floor((w - 1.5 * c) / 3);
    const qreal q = std::floor(w / 4);
    const int f = fontsize();
    const bool ask = side == 1;
    const QColor& orderColor = ask ? kGreen : kRed;

    // Header: next to the middle line.
    const qreal headerY = ask ? y + h - r : y;
    ChartText::draw(context, true, f, true, QStringLiteral("①"), RectF(x + 2, headerY, c, r), TextAlignment::Left,
                    kLevelLabel);
    ChartText::draw(context, false, f, true,
                    Util::FormatPrice(b.price, Util::GetLenCount(stat.type), stat.median),
                    RectF(x + 1.5 * c, headerY, cw - 1.5 * c, r), TextAlignment::Left,
                    Util::getColorFromPrice(b.price, stat.lastclose));
    // The best level may be missing while the list is short.
    L2ExBuySellItem* best = levelEntry(ask ? kBestAsk : kBestBid);
    ChartText::draw(context, false, f, true, best ? best->getVolString() : QStringLiteral("--"),
                    RectF(x + 1.5 * c + cw, headerY, cw, r), TextAlignment::Center,
                    best ? toQColor(best->getVolColor()) : kVolumeText);
    // The order count comes from the queue block, while the volume beside it comes from the best
    // level of the book. The footer divides the one by the other.
    ChartText::draw(context, false, f, true, Util::FromInteger(b.total) + QStringLiteral("笔"),
                    RectF(x + 1.5 * c + 2 * cw, headerY, cw, r), TextAlignment::Right, kVolumeText);

    if (b.list) {
        const qsizetype count = b.list->size();
        const int shown = int(std::min<qsizetype>(count, kMaxQueueOrders));
        const auto cell = [&](int index) {
            const int row = index / 4;
            // Index 5 falls into row 1, column 1. For asks its top is y + h - 3 * r, two rows
            // above the header.
            const qreal top = ask ? y + h - 2 * r - row * r : y + r + row * r;
            return RectF(x + (index % 4) * q, top, q, r);
        };
        // The orders stand over the translucent 卖/买 images: each gets a
        // patch of the background to stand on, so it reads as elsewhere.
        const auto order = [&](const QString& text, const RectF& box) {
            const RectF ink = ChartText::inkRect(false, f, true, text, box, TextAlignment::Right);
            Gdip::fillRect(context, ink.adjusted(-1, -1, 1, 1), palette::kChartBackground);
            ChartText::draw(context, false, f, true, text, box, TextAlignment::Right, orderColor);
        };
        for (int i = 0; i < shown; ++i)
            order(orderText(b.list->at(i), stat.unit, stat.market, stat.median), cell(i));
        // The dots take the cell right after the last order that can be shown, and they appear as
        // soon as the list reaches kMaxQueueOrders.
        if (count >= kMaxQueueOrders)
            order(QStringLiteral("..."), cell(kMaxQueueOrders));
    }

    const qreal footerY = ask ? y + 2 : y + h - r - 2;
    ChartText::draw(context, false, f, true,
                    unitsPerOrderText(best ? best->vol : 0, best != nullptr, b.total, stat.market),
                    RectF(x, footerY, w, r), TextAlignment::Right, kVolumeText);
}

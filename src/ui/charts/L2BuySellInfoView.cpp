/*
 * Feeds the base view from a book and queues held in this object. The base does most of the
 * drawing and asks for its data through bookStatic, bookLevels and bookQueues, which are
 * overridden to hand out the copies and fields kept here. The setters do not request a redraw;
 * clearViewData does.
 */
#include "ui/charts/L2BuySellInfoView.h"

#include "market/model/L2EXbuySellInfo.h"
#include "market/model/SecurityStatic.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"

namespace {

// Read from the outer edge inwards: entry 9 is nearest the middle line.
const char16_t* const kLevelNumeralsDown[10] = {u"十", u"九", u"八", u"七", u"六", u"五", u"四", u"三", u"二", u"一"};

} // namespace

L2BuySellInfoView::L2BuySellInfoView(const RectF& frame, ViewBaseController* controller)
    : L2BuySellInfoViewT(frame, controller)
{
}

L2BuySellInfoView::~L2BuySellInfoView() = default;

void L2BuySellInfoView::setStaticData(const SecurityStatic* data)
{
    m_staticData = data ? std::make_unique<SecurityStatic>(*data) : nullptr;
}

void L2BuySellInfoView::setL2BuysellData(const L2EXbuySellInfo* data)
{
    m_l2BuysellData = data ? std::make_unique<L2EXbuySellInfo>(*data) : nullptr;
}

// The lists are passed by address, so the result must not outlive this view.
L2BuySellInfoViewT::Queues L2BuySellInfoView::bookQueues() const
{
    return {delegateSell1, delegateSell2, delegateBuy1, {delegateSellPrice, delegateSellTotal, &sellList},
            {delegateBuyPrice, delegateBuyTotal, &buyList}};
}

// Without the static record drawLevels and drawQueue both return early, which leaves the images,
// grid and labels.
void L2BuySellInfoView::clearViewData()
{
    delegateSell1 = 0;
    m_staticData.reset();
    sellList.clear();
    buyList.clear();
    m_l2BuysellData.reset();
    setNeedsDisplay();
}

// The layout must come first, since the base draws into the rectangles it sets.
void L2BuySellInfoView::drawRect(GraphicsContext& context, const RectF& rect)
{
    layoutFor(rect.width(), rect.height());
    L2BuySellInfoViewT::drawRect(context, rect);
}

void L2BuySellInfoView::drawBuySellData(GraphicsContext* context, const RectF& rt)
{
    const int r = getRowHeight();
    const qreal m = rt.y() + rt.height() / 2;
    drawLevels(context, rt, m - r, m, 5);
}

// Steps inwards from both edges, asks downwards and bids upwards.
void L2BuySellInfoView::drawLevelLabels(GraphicsContext* context, const RectF& rt)
{
    const qreal x = rt.x();
    const qreal y = rt.y();
    const qreal h = rt.height();
    const int r = getRowHeight();
    const int f = fontsize() - 1;
    for (int i = 0; i < 10; ++i) {
        const QString numeral = QString::fromUtf16(kLevelNumeralsDown[i]);
        ChartText::draw(context, false, f, true, QStringLiteral("卖") + numeral, RectF(x, y + r / 2.0 - 1 + i * r, 30, r),
                        TextAlignment::Left, ChartStyle::kLevelLabel);
        ChartText::draw(context, false, f, true, QStringLiteral("买") + numeral,
                        RectF(x + 1, y + h - 1.5 * r + 1 - i * r, 30, r), TextAlignment::Left, ChartStyle::kLevelLabel);
    }
}

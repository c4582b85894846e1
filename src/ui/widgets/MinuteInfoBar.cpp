/*
 * Draws the strip with a security's latest price, its change figures and up to two buttons, in
 * variants for stocks, futures and funds. When a quote arrives, responseSecurityDynamic() reads
 * the shared DataEngine, applyQuote() picks the strings and colours for the variant, and
 * showQuote() puts them into the labels. The sign of the change goes separately to the price
 * label, which draws an arrow beside the text. Positions are set during drawing: drawRect() calls
 * layoutChange(), which the stock and futures bars replace to suit the second button.
 */
#include "ui/widgets/MinuteInfoBar.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

namespace {

// Used for the label's font, which arrowRect() measures with, and for the text drawn beside the
// arrow. The two must stay equal, or arrow and price are no longer centred together.
constexpr int kPriceFontSize = 20;
constexpr qreal kButtonWidth = 55;

// The label has no superview yet; the caller has to add it.
Label* changeLabel()
{
    auto* label = new Label();
    label->setFont(Fonts::boldSystemFont(MinuteInfoBar::kFontSize));
    label->setTextColor(palette::kInfoBarCaption);
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(clearColor());
    return label;
}

} // namespace

// ----- MinuteInfoPriceLabel

MinuteInfoPriceLabel::MinuteInfoPriceLabel(const RectF& frame) : Label(frame)
{
    setFont(Fonts::boldSystemFont(kPriceFontSize));
    setTextColor(palette::kCaptionText);
    setTextAlignment(TextAlignment::Center);
}

void MinuteInfoPriceLabel::setZFVal(int nzf)
{
    m_nzf = nzf;
    setNeedsDisplay();
}

// Centres arrow, gap and text as one group. In a label 107 wide, with 60 for the three together,
// the arrow starts (107 - 60) / 2 = 23.5 from the left edge. An unchanged, empty or "--" price
// gives an empty rectangle, which makes drawRect() fall back to plain label drawing.
RectF MinuteInfoPriceLabel::arrowRect() const
{
    if (m_nzf == 0 || text() == QLatin1String("--") || text().isEmpty())
        return RectF();
    const RectF bounds = this->bounds();
    const qreal textWidth = TextDrawing::sizeOfLine(text(), font()).width();
    const qreal total = kArrowWidth + kArrowGap + textWidth;
    return RectF(bounds.x() + (bounds.width() - total) / 2, bounds.center().y() - kArrowHeight / 2, kArrowWidth,
                 kArrowHeight);
}

void MinuteInfoPriceLabel::drawRect(GraphicsContext& context, const RectF& rect)
{
    const RectF arrow = arrowRect();
    if (arrow.isEmpty()) {
        Label::drawRect(context, rect);
        return;
    }
    // A block arrow: the head is the upper half, the stem the lower.
    const qreal x = arrow.x();
    const qreal w = arrow.width();
    const qreal top = arrow.y();
    const qreal mid = arrow.center().y();
    const qreal bottom = arrow.bottom();
    const bool up = m_nzf > 0;
    // For a fall, tip and end swap while the neck stays in the middle, so the same seven points
    // give the arrow upside down. With top 0 and bottom 10, a rise has its tip at 0 and its stem
    // from 5 to 10; a fall has its tip at 10 and its stem from 5 up to 0.
    const qreal tip = up ? top : bottom;
    const qreal neck = mid;
    const qreal end = up ? bottom : top;
    const PointF points[7] = {{x + w / 2, tip},  {x + w, neck},     {x + w * 0.7, neck}, {x + w * 0.7, end},
                              {x + w * 0.3, end}, {x + w * 0.3, neck}, {x, neck}};
    Gdip::fillPolygon(&context, points, 7, palette::kCaptionText);
    const qreal textX = arrow.right() + kArrowGap;
    Gdip::drawStringInRectEx(&context, true, kPriceFontSize, true, text(),
                             RectF(textX, rect.y(), rect.right() - textX, rect.height()), TextAlignment::Left,
                             LineBreakMode::Clip, palette::kCaptionText);
}

// ----- MinuteInfoBar

MinuteInfoBar::MinuteInfoBar(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    setFontsize(kFontSize);
    // Added first so that it lies beneath the labels and buttons.
    m_background = new ImageView();
    m_background->setImage(Image::named(QStringLiteral("seperator.png")).stretchable(0, 0));
    addSubview(m_background);
    priceLabel = new MinuteInfoPriceLabel();
    addSubview(priceLabel);
    zdLabel = changeLabel();
    zfLabel = changeLabel();
    addSubview(zdLabel);
    addSubview(zfLabel);
    m_divider = new ImageView();
    static_cast<ImageView*>(m_divider)->setImage(Image::named(QStringLiteral("BG_ScrollView.png")));
    addSubview(m_divider);
    for (int tag : {0, 1}) {
        auto* button = new Button(Button::Type::Custom);
        button->setTag(tag);
        UtilView::setTitleFont(button, Fonts::boldSystemFont(kFontSize));
        button->setTitleColor(palette::kCaptionText);
        button->setTitleColor(palette::kPressedText, Button::Highlighted);
        // Both buttons share one handler; the receiver tells them apart by the button passed to
        // it, tagged 0 or 1.
        button->addTarget(Control::TouchUpInside, [this](Control& sender) { btnAction(static_cast<Button&>(sender)); });
        addSubview(button);
        (tag == 0 ? BTN1 : BTN2) = button;
    }
    BTN2->setHidden(true);
}

// The index has no effect on the bar itself. It is kept and handed back with every click.
void MinuteInfoBar::setBtnTitle(const QString& title, int btnIndex)
{
    BTN1->setTitle(title);
    m_btnIndex = btnIndex;
}

void MinuteInfoBar::setBtn2Title(const QString& title, int btnIndex)
{
    BTN2->setTitle(title);
    m_btn2Index = btnIndex;
}

void MinuteInfoBar::setBtnHidden(bool hidden)
{
    BTN1->setHidden(hidden);
    // The divider marks the left edge of BTN1, so the two are shown and hidden together.
    m_divider->setHidden(hidden);
}

void MinuteInfoBar::setBtn2Hidden(bool hidden)
{
    BTN2->setHidden(hidden);
    // layoutChange() runs from drawRect(), and some bars place their labels by whether BTN2 is
    // hidden, so a redraw is needed to move them.
    setNeedsDisplay();
}

void MinuteInfoBar::btnAction(Button& button)
{
    // Without a receiver the click is dropped. Both indexes are sent whichever button was pressed.
    if (m_operation)
        m_operation->InfoBarClick(&button, m_btnIndex, m_btn2Index);
}

void MinuteInfoBar::layoutChange(const RectF& rect)
{
    // Undoes the hiding done by the stock bar's layout while its second button is shown.
    zdLabel->setHidden(false);
    zdLabel->setFrame(RectF(rect.x() + 122, rect.y(), 70, rect.height()));
    zfLabel->setFrame(RectF(rect.x() + 194, rect.y(), 76, rect.height()));
}

void MinuteInfoBar::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    const qreal W = rect.width();
    const qreal H = rect.height();
    m_background->setFrame(rect);
    priceLabel->setFrame(RectF(rect.x() + 3, rect.y() + 2, 107, H - 3));
    layoutChange(rect);
    // The buttons are placed from the right edge: at a width of 320, BTN1 covers 265 to 320 and
    // BTN2 205 to 265.
    BTN1->setFrame(RectF(W - kButtonWidth, 0, kButtonWidth, H));
    m_divider->setFrame(RectF(W - kButtonWidth, 0, 1, H));
    BTN2->setFrame(RectF(W - 115, 0, 60, H));
}

void MinuteInfoBar::clearViewData()
{
    priceLabel->setBackgroundColor(palette::kInfoBarPriceBackground);
    priceLabel->setText(QString());
    // Resets the direction too, so that a price set later doesn't appear with the previous
    // security's arrow.
    priceLabel->setZFVal(0);
    zdLabel->setText(QString());
    zfLabel->setText(QString());
}

void MinuteInfoBar::showQuote(const Color& priceBackground, const QString& price, const QString& zd,
                              const Color& zdColor, const QString& zf, const Color& zfColor)
{
    priceLabel->setBackgroundColor(toQColor(priceBackground));
    priceLabel->setText(price);
    zdLabel->setText(zd);
    zdLabel->setTextColor(toQColor(zdColor));
    zfLabel->setText(zf);
    zfLabel->setTextColor(toQColor(zfColor));
}

void MinuteInfoBar::applyQuote(SecurityDynamic& dynamic, const SecurityStatic& staticData)
{
    showQuote(dynamic.getNewStkPriceColorEx(&staticData), dynamic.getNewPriceString(true, &staticData),
              dynamic.getZDStkStringEx(&staticData), dynamic.getZDStkColorEx(&staticData),
              dynamic.getZFStkStringEx(&staticData), dynamic.getZFColorEx(&staticData));
}

void MinuteInfoBar::responseSecurityDynamic()
{
    DataEngine* engine = DataEngine::Instance();
    // applyQuote() dereferences both, so neither may be null. When one is missing, only the arrow
    // goes and the texts stay as they were.
    if (!engine->securitystaticlist || !engine->securitydynamiclist) {
        priceLabel->setZFVal(0);
        return;
    }
    applyQuote(*engine->securitydynamiclist, *engine->securitystaticlist);
    // Only the sign matters to the label: above zero draws the arrow up, below zero down, and zero
    // draws none.
    priceLabel->setZFVal(engine->securitydynamiclist->getZFVal(engine->securitystaticlist.get()));
}

// ----- StockMinuteInfoBar

StockMinuteInfoBar::StockMinuteInfoBar(const RectF& frame, ViewBaseController* controller)
    : MinuteInfoBar(frame, controller)
{
    BTN2->setHidden(false);
}

// With the second button shown, zdLabel gives up its place and zfLabel moves left into it,
// covering 122 to 212 instead of 194 to 270.
void StockMinuteInfoBar::layoutChange(const RectF& rect)
{
    if (BTN2->isHidden()) {
        MinuteInfoBar::layoutChange(rect);
        return;
    }
    zdLabel->setHidden(true);
    zfLabel->setFrame(RectF(rect.x() + 122, rect.y(), 90, rect.height()));
}

// ----- FutureMinuteInfoBar

FutureMinuteInfoBar::FutureMinuteInfoBar(const RectF& frame, ViewBaseController* controller)
    : MinuteInfoBar(frame, controller)
{
    BTN2->setHidden(true);
}

void FutureMinuteInfoBar::layoutChange(const RectF& rect)
{
    MinuteInfoBar::layoutChange(rect);
    // Runs after the base layout, which has just set the width to 76, and widens the label to 90.
    if (!BTN2->isHidden())
        zfLabel->setFrame(RectF(rect.x() + 194, rect.y(), 90, rect.height()));
}

void FutureMinuteInfoBar::applyQuote(SecurityDynamic& dynamic, const SecurityStatic& staticData)
{
    showQuote(dynamic.getNewPriceColorEx(&staticData), dynamic.getNewPriceString(true, &staticData),
              dynamic.getZDStringEx(&staticData), dynamic.getZDColorEx(&staticData), dynamic.getZFStringEx(&staticData),
              dynamic.getZFColorEx(&staticData));
}

// Differs from FutureMinuteInfoBar only in the price background, which comes from the same getter
// as in the base bar.
void FutureMinuteFullScreenInfoBar::applyQuote(SecurityDynamic& dynamic, const SecurityStatic& staticData)
{
    showQuote(dynamic.getNewStkPriceColorEx(&staticData), dynamic.getNewPriceString(true, &staticData),
              dynamic.getZDStringEx(&staticData), dynamic.getZDColorEx(&staticData), dynamic.getZFStringEx(&staticData),
              dynamic.getZFColorEx(&staticData));
}

// ----- FundMinuteInfoBar

FundMinuteInfoBar::FundMinuteInfoBar(const RectF& frame, ViewBaseController* controller)
    : MinuteInfoBar(frame, controller)
{
    priceLabel->setBackgroundColor(clearColor());
    zdLabel->setHidden(true);
    zfLabel->setHidden(true);
    BTN2->setHidden(true);
}

void FundMinuteInfoBar::responseOpenFundTrend()
{
    DataEngine* engine = DataEngine::Instance();
    QString value;
    // The index must lie within the list: with three funds, 3 or -1 leaves value null and the
    // price label is emptied.
    if (engine->openfundstocklist && engine->stockfunc_curIndex >= 0
        && engine->stockfunc_curIndex < engine->openfundstocklist->size())
        value = (*engine->openfundstocklist)[engine->stockfunc_curIndex].getValueString();
    priceLabel->setText(value);
}

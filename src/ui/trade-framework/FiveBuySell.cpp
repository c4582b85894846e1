/*
 * Builds quote panels of five buy and five sell levels, each a title, a price and a volume, with a
 * button over the price. Both layouts place their rows through addLevel, which fills the m_buy and
 * m_sell slots that the getters and setters then look up by level. A tap on a price goes through
 * setPrice, which finds the level from the button's tag and passes the price text to the delegate.
 * Levels count from 1, while the slots and title tables count from 0.
 */
#include "ui/trade-framework/FiveBuySell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"

namespace {

// Entry 0 is level 1; each table needs one entry for every level isLevel accepts.
const char16_t* const kBuyTitles[] = {u"买一", u"买二", u"买三", u"买四", u"买五"};
const char16_t* const kSellTitles[] = {u"卖一", u"卖二", u"卖三", u"卖四", u"卖五"};

Label* levelLabel(const RectF& frame, TextAlignment alignment, int fontSize, const QString& text)
{
    auto* label = new Label(frame);
    label->setTextColor(palette::kCaptionText);
    label->setBackgroundColor(clearColor());
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextAlignment(alignment);
    label->setFont(Fonts::systemFont(fontSize));
    label->setText(text);
    return label;
}

// The range check behind the getters: outside 1 to 5 they return null, and the setters then leave
// the labels alone.
bool isLevel(int level)
{
    return level >= 1 && level <= 5;
}

void applyPanelLayer(GradientView& view, qreal cornerRadius)
{
    view.layer().setMasksToBounds(true);
    view.layer().setCornerRadius(cornerRadius);
    // The shadow is worked out from the size the view has at this moment, so the frame must be set
    // before the call.
    view.setShadow(GradientView::panelShadow(view.frame().size()));
}

} // namespace

FiveBuySellPanel::FiveBuySellPanel(const RectF& frame) : GradientView(frame) {}

// The level must be 1 to 5, as it indexes the titles and slots unchecked. The constructors call
// this once per side and level; a second call would replace the slot's pointers while the earlier
// views stayed in the panel.
void FiveBuySellPanel::addLevel(bool buy, int level, qreal y, const Columns& c)
{
    const QString title = QString::fromUtf16(buy ? kBuyTitles[level - 1] : kSellTitles[level - 1]);
    addSubview(levelLabel(RectF(c.titleX, y, c.titleW, c.rowHeight), TextAlignment::Center, c.fontSize, title));
    Level& slot = (buy ? m_buy : m_sell)[size_t(level - 1)];
    slot.price = levelLabel(RectF(c.priceX, y, c.priceW, c.rowHeight), TextAlignment::Right, c.fontSize,
                            QStringLiteral(""));
    addSubview(slot.price);
    // The button has the price label's rectangle and an empty title, and is added after it, so it
    // takes the tap while the label shows the price.
    slot.button = new Button(Button::Type::Custom, RectF(c.priceX, y, c.priceW, c.rowHeight));
    slot.button->setTitle(QStringLiteral(""), Button::Normal);
    // Buy levels are tagged 1 to 5 and sell levels 11 to 15, so one handler can tell them apart:
    // sell level 3 is 13.
    slot.button->setTag(buy ? level : 10 + level);
    slot.button->addTarget(Control::TouchUpInside, [this](Control& sender) { setPrice(static_cast<Button&>(sender)); });
    addSubview(slot.button);
    // An empty price is no use as a keyboard stop; setBuyPrice and setSellPrice turn the stop on
    // once there is text.
    keynav::setTabStop(slot.button, false);
    slot.volume = levelLabel(RectF(c.volumeX, y, c.volumeW, c.rowHeight), TextAlignment::Right, c.fontSize,
                             QStringLiteral(""));
    addSubview(slot.volume);
}

Label* FiveBuySellPanel::lbBuyPrice(int level) const
{
    return isLevel(level) ? m_buy[size_t(level - 1)].price : nullptr;
}

Label* FiveBuySellPanel::lbBuyVolume(int level) const
{
    return isLevel(level) ? m_buy[size_t(level - 1)].volume : nullptr;
}

Label* FiveBuySellPanel::lbSellPrice(int level) const
{
    return isLevel(level) ? m_sell[size_t(level - 1)].price : nullptr;
}

Label* FiveBuySellPanel::lbSellVolume(int level) const
{
    return isLevel(level) ? m_sell[size_t(level - 1)].volume : nullptr;
}

Button* FiveBuySellPanel::btnBuyPrice(int level) const
{
    return isLevel(level) ? m_buy[size_t(level - 1)].button : nullptr;
}

Button* FiveBuySellPanel::btnSellPrice(int level) const
{
    return isLevel(level) ? m_sell[size_t(level - 1)].button : nullptr;
}

void FiveBuySellPanel::setBuyPrice(int level, const QString& text)
{
    if (Label* label = lbBuyPrice(level))
        label->setText(text);
    // Blank text counts as no price, so a level that loses its quote also leaves the tab order.
    keynav::setTabStop(btnBuyPrice(level), !text.trimmed().isEmpty());
}

void FiveBuySellPanel::setBuyVolume(int level, const QString& text)
{
    if (Label* label = lbBuyVolume(level))
        label->setText(text);
}

void FiveBuySellPanel::setSellPrice(int level, const QString& text)
{
    if (Label* label = lbSellPrice(level))
        label->setText(text);
    keynav::setTabStop(btnSellPrice(level), !text.trimmed().isEmpty());
}

void FiveBuySellPanel::setSellVolume(int level, const QString& text)
{
    if (Label* label = lbSellVolume(level))
        label->setText(text);
}

// Colours the price only; the volume keeps the caption colour from levelLabel.
void FiveBuySellPanel::setBuyColor(int level, const QColor& color)
{
    if (Label* label = lbBuyPrice(level))
        label->setTextColor(color);
}

void FiveBuySellPanel::setSellColor(int level, const QColor& color)
{
    if (Label* label = lbSellPrice(level))
        label->setTextColor(color);
}

void FiveBuySellPanel::setPrice(Button& sender)
{
    if (!m_delegate)
        return;
    const int tag = sender.tag();
    // Reverses the tagging in addLevel: 3 is buy level 3 and 13 is sell level 3. Any other tag,
    // such as 7, finds no label and reports nothing.
    Label* price = tag >= 1 && tag <= 5 ? lbBuyPrice(tag) : tag >= 11 && tag <= 15 ? lbSellPrice(tag - 10) : nullptr;
    // The delegate gets the label's text exactly as displayed, which may be empty.
    if (price)
        m_delegate->setValue(*this, price->text());
}

FiveBuySell::FiveBuySell(const RectF& frame) : FiveBuySellPanel(frame)
{
    applyPanelLayer(*this, 5);
    setGradient(quotePanelColors(), standardLocations());
    const Columns buy{5, 35, 40, 50, 90, 50, 30, 14};
    const Columns sell{160, 35, 200, 50, 250, 50, 30, 14};
    // Buy and sell levels stand side by side in rows 30 apart, so level 1 is at y 0 and level 5 at
    // y 120 in both blocks.
    for (int level = 1; level <= 5; ++level)
        addLevel(true, level, 30 * (level - 1), buy);
    for (int level = 1; level <= 5; ++level)
        addLevel(false, level, 30 * (level - 1), sell);
}

NewFiveBuySell::NewFiveBuySell(const RectF& frame) : FiveBuySellPanel(frame)
{
    applyPanelLayer(*this, 2);
    layer().setBorderColor(palette::kControlLine);
    layer().setBorderWidth(0.5);
    setBackgroundColor(palette::kBoardBackground);
    // One set of columns serves both sides, because here they are stacked.
    const Columns columns{2, 30, 32, 45, 77, 45, 21, 13};
    // Sell levels run downwards from 5 at y 0 to 1 at y 84, so that sell 1 ends at the separator.
    for (int level = 5; level >= 1; --level)
        addLevel(false, level, 21 * (5 - level), columns);
    // Five rows of 21 put the line at y 105, where the buy rows begin.
    auto* line = new ImageView(RectF(0, 105, 148, 0.5));
    line->setBackgroundColor(palette::kControlLine);
    addSubview(line);
    m_separator = line;
    // It stands beside the form's fields, as tall as them: its prices are
    // reached after the form's own stops, not between its fields.
    keynav::setAfterForm(this);
    // Buy 1 starts right under the line at y 105 and buy 5 at y 189, so the two first levels meet
    // in the middle and the rows end at 210.
    for (int level = 1; level <= 5; ++level)
        addLevel(true, level, 105 + 21 * (level - 1), columns);
}

/*
 * Draws captioned values as stacked rows or as one line of columns. Callers fill a row list; a
 * redraw enters drawRect, which stores the rectangle first and then hands over to the virtual
 * drawRows, whose row heights come from that stored rectangle. Changing the list does not ask for
 * a redraw, so the caller does that after its edits. The horizontal variant bypasses drawRows: its
 * drawRect passes the list to a child view, which requests its own redraw and paints the columns.
 */
#include "ui/widgets/FloatPanel.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

namespace {

constexpr int kExFontSize = 14;    // K-line and fund panels
constexpr qreal kColumnChars = 5.8;  // one column of the horizontal panel, in character widths
constexpr qreal kCaptionShare = 0.3;
constexpr qreal kValueChars = 5.5;

QColor captionYellow()
{
    return palette::kCodeText;
}

} // namespace

FloatPanel::FloatPanel(const RectF& frame) : View(frame)
{
    // The panel's look lives in its layer: translucent black, curved corners,
    // a dark grey rim.
    setBackgroundColor(palette::kFloatPanelBackground);
    layer().setCornerRadius(5);
    layer().setBorderWidth(1);
    layer().setBorderColor(palette::kFloatPanelFrame);
    layer().setMasksToBounds(true);
    setOpaque(false);
    setMultipleTouchEnabled(true);
    setClearsContextBeforeDrawing(true);
}

void FloatPanel::addFLoatItem(const FloatItem& item)
{
    m_items.append(item);
}

void FloatPanel::removeAllItems()
{
    m_items.clear();
}

void FloatPanel::modifyitem(int index, const QString& value, const QColor& clr)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index].value = value;
    m_items[index].clr = clr;
}

int FloatPanel::getRowHeight() const
{
    if (m_items.isEmpty())
        return 0;
    // Cut to whole points: 7 rows in 100 points get 14 each, and the 2 points left over stay empty
    // below the last row.
    return int(m_rtclient.height() / m_items.size());
}

void FloatPanel::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Stored before the rows are drawn, because getRowHeight() divides this rectangle's height,
    // and before the empty check, so that it is recorded even when there is nothing to draw.
    m_rtclient = rect;
    // The overriding drawRows divide by the row count, so an empty list has to stop here.
    if (m_items.isEmpty())
        return;
    drawRows(context, rect);
}

void FloatPanel::drawRows(GraphicsContext& context, const RectF& rect)
{
    const qreal h = getRowHeight();
    qreal y = rect.y();
    for (const FloatItem& item : m_items) {
        const RectF row(rect.x(), y, rect.width(), h);
        Gdip::drawStringInRect2(&context, true, m_fontsize, true, item.title, row, TextAlignment::Left,
                                captionYellow());
        Gdip::drawStringInRect2(&context, false, m_fontsize, true, item.value, row, TextAlignment::Right,
                                item.clr);
        y += getRowHeight();
    }
}

void FloatPanelEx::drawRows(GraphicsContext& context, const RectF& rect)
{
    const qreal h = getRowHeight();
    // The step keeps its fraction while the row height is whole: 8 rows in 101 points start 12.5
    // apart and are 12 high, so the rounding does not add up down the panel.
    const qreal step = (rect.height() - 1) / items().size();
    qreal y = rect.y();
    for (const FloatItem& item : items()) {
        const RectF row(rect.x(), y, rect.width(), h);
        Gdip::drawStringInRect2(&context, true, kExFontSize, true, item.title, row, TextAlignment::Left,
                                captionYellow());
        Gdip::drawStringInRect2(&context, false, kExFontSize, true, item.value, row, TextAlignment::Right,
                                item.clr);
        y += step;
    }
}

int FloatPanelFund::getRowHeight() const
{
    if (items().isEmpty())
        return 0;
    // 5 rows in 121 points give 121 / 10 = 12.1, so each text line is 12 high.
    return int(rtclient().height() / (2 * items().size()));
}

void FloatPanelFund::drawRows(GraphicsContext& context, const RectF& rect)
{
    const qreal h = getRowHeight();
    // For 5 rows in 121 points s is 120 / 10 = 12: the first caption starts at 0, its value at 12
    // and the next caption at 24.
    const qreal s = (rect.height() - 1) / (2 * items().size());
    qreal y = rect.y();
    for (const FloatItem& item : items()) {
        Gdip::drawStringInRect2(&context, true, kExFontSize, true, item.title,
                                RectF(rect.x(), y, rect.width(), h), TextAlignment::Left, palette::kCaptionText);
        Gdip::drawStringInRect2(&context, false, kExFontSize, true, item.value,
                                RectF(rect.x(), y + s, rect.width(), h), TextAlignment::Left, item.clr);
        y += 2 * s;
    }
}

DataInfoView::DataInfoView(const RectF& frame) : View(frame)
{
    setBackgroundColor(clearColor());
    setOpaque(false);
    setMultipleTouchEnabled(true);
    setClearsContextBeforeDrawing(true);
}

void DataInfoView::setDataItems(const QList<FloatItem>& items)
{
    m_dataItems = items;
    setNeedsDisplay();
}

void DataInfoView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // With a character width of 10 a column is 58 wide: the caption takes the first 17.4, the
    // value starts there, and the next column starts at 58.
    const qreal column = UtilView::GetSysFontWidth(m_fontsize) * kColumnChars;
    const qreal caption = column * kCaptionShare;
    qreal x = rect.x();
    for (const FloatItem& item : m_dataItems) {
        Gdip::drawStringInRect2(&context, true, m_fontsize, true, item.title,
                                RectF(x, rect.y(), caption, rect.height()), TextAlignment::Right, palette::kCaptionText);
        Gdip::drawStringInRect2(&context, true, m_fontsize, true, item.value,
                                RectF(x + caption, rect.y(), column * kValueChars, rect.height()),
                                TextAlignment::Left, item.clr);
        x += column;
    }
}

FloatPanelH::FloatPanelH(const RectF& frame) : FloatPanel(frame)
{
    // Subviews are placed in the panel's own coordinates, hence the origin 0, 0 instead of the
    // frame's.
    const RectF area(0, 0, frame.width(), frame.height());
    m_background = new ImageView(area);
    m_background->setImage(Image::named(QStringLiteral("BG_Float_H25.png")).stretchable(0, 0));
    // Added before the data view so that the picture lies beneath the columns.
    addSubview(m_background);
    m_dataView = new DataInfoView(area);
    addSubview(m_dataView);
}

void FloatPanelH::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    setRtclient(rect);
    // An empty list is passed on too, which clears the old columns. The data view has a font size
    // of its own, so setFontsize() on the panel does not change them.
    m_dataView->setDataItems(items());
}

/*
 * The base class puts a gradient behind the cell and a label in its content view; each subclass
 * places the label and adds its own sign of focus, then leaves the colours to applyFocus. The
 * constructors set no gradient colours, so the gradient paints nothing until the first setFocus.
 */
#include "ui/trade-framework/LTSubCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"

namespace {

const QList<QColor>& focusedColors()
{
    static const QList<QColor> colors = {palette::kSubCellGradientTop, palette::kBarGradientMiddle,
                                         palette::kBarGradientBottom};
    return colors;
}

// Three equal colours give a flat fill while still matching the three standard stops, so a focus
// change swaps only colours.
const QList<QColor>& plainColors()
{
    static const QList<QColor> colors = {palette::kSubCellFlat, palette::kSubCellFlat,
                                         palette::kSubCellFlat};
    return colors;
}

} // namespace

TwoColumnCell::TwoColumnCell(const RectF& frame, const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier), m_gradient(new GradientView())
{
    setFrame(frame);
    setBackgroundView(m_gradient);
    m_label->setTextColor(palette::kSubCellText);
    contentView()->addSubview(m_label);
}

void TwoColumnCell::applyFocus(bool focused)
{
    setBackgroundColor(focused ? palette::kSubCellFocused : palette::kSubCellBackground);
    m_gradient->setGradient(focused ? focusedColors() : plainColors(), GradientView::standardLocations());
}

LTSubCell::LTSubCell(const RectF& frame)
    : TwoColumnCell(frame, QStringLiteral("leftCell")), m_img(new ImageView(Image::named(QStringLiteral("carat.png"))))
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    // For a width of 160 the label spans 20 to 140 and the caret 145 to 156, so long text stays
    // clear of it.
    m_label->setFrame(RectF(20, 0, w - 40, h));
    m_img->setFrame(RectF(w - 15, 15, 11, 11));
    m_img->setHidden(true);
    contentView()->addSubview(m_img);
}

void LTSubCell::setFocus(bool focused)
{
    m_img->setHidden(!focused);
    applyFocus(focused);
}

RTSubCell::RTSubCell(const RectF& frame) : TwoColumnCell(frame, QStringLiteral("rightCell"))
{
    // There is no caret here, so the label runs to the right edge.
    m_label->setFrame(RectF(20, 0, frame.width() - 20, frame.height()));
}

void RTSubCell::setFocus(bool focused)
{
    // Set in both directions, or the label would keep its focused colour after losing focus.
    m_label->setTextColor(focused ? palette::kSubCellFocusedText : palette::kSubCellText);
    applyFocus(focused);
}

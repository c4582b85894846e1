#include "ui/trade-framework/LTSubCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/trade-framework/GradientView.h"

namespace {

const QList<QColor>& focusedColors()
{
    static const QList<QColor> colors = {colorWithRGBA(0.5, 0.53, 0.56, 1), colorWithRGBA(0.25, 0.28, 0.31, 1),
                                         colorWithRGBA(0.15, 0.18, 0.21, 1)};
    return colors;
}

const QList<QColor>& plainColors()
{
    static const QList<QColor> colors = {colorWithRGBA(0.2, 0.2, 0.2, 1), colorWithRGBA(0.2, 0.2, 0.2, 1),
                                         colorWithRGBA(0.2, 0.2, 0.2, 1)};
    return colors;
}

} // namespace

TwoColumnCell::TwoColumnCell(const RectF& frame, const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier), m_gradient(new GradientView())
{
    setFrame(frame);
    setBackgroundView(m_gradient);
    m_label->setTextColor(Qt::white);
    contentView()->addSubview(m_label);
}

void TwoColumnCell::applyFocus(bool focused)
{
    setBackgroundColor(focused ? colorWithWhite(0.5) : colorWithWhite(1.0 / 3.0));
    m_gradient->setGradient(focused ? focusedColors() : plainColors(), GradientView::standardLocations());
}

LTSubCell::LTSubCell(const RectF& frame)
    : TwoColumnCell(frame, QStringLiteral("leftCell")), m_img(new ImageView(Image::named(QStringLiteral("carat.png"))))
{
    const qreal w = frame.width();
    const qreal h = frame.height();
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
    m_label->setFrame(RectF(20, 0, frame.width() - 20, frame.height()));
}

void RTSubCell::setFocus(bool focused)
{
    m_label->setTextColor(focused ? colorWithRGBA(0, 0.7, 0.8, 1) : QColor(Qt::white));
    applyFocus(focused);
}

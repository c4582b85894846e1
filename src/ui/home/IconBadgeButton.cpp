/*
 * Lays a small rounded label over an icon button as its count badge; each new text sets the
 * label's visibility and then has its frame recomputed, so size and position follow the text.
 */
#include "ui/home/IconBadgeButton.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kBadgeHeight = 18;
constexpr qreal kBadgePadding = 5;

} // namespace

IconBadgeButton::IconBadgeButton(const RectF& frame) : Button(Type::Custom, frame), m_badge(new Label(RectF()))
{
    m_badge->setFont(Fonts::boldSystemFont(12));
    m_badge->setTextColor(Qt::white);
    m_badge->setTextAlignment(TextAlignment::Center);
    m_badge->setBackgroundColor(Qt::red);
    m_badge->layer().setCornerRadius(kBadgeHeight / 2);
    m_badge->layer().setBorderWidth(1.5);
    m_badge->layer().setBorderColor(Qt::white);
    m_badge->layer().setMasksToBounds(true);
    // The label takes no touches, so a tap on the badge still counts for the button.
    m_badge->setUserInteractionEnabled(false);
    m_badge->setHidden(true);
    addSubview(m_badge);
}

void IconBadgeButton::setBageValue(const QString& value)
{
    m_badge->setText(value);
    m_badge->setHidden(value.isEmpty());
    placeBadge();
}

QString IconBadgeButton::bageValue() const
{
    return m_badge->text();
}

void IconBadgeButton::placeBadge()
{
    const qreal textWidth = m_badge->sizeThatFits(SizeF(200, kBadgeHeight)).width();
    // At least as wide as high, so short text sits in a circle: 6 points of text give max(18, 16)
    // = 18, while 20 points give 30.
    const qreal width = qMax(kBadgeHeight, textWidth + 2 * kBadgePadding);
    m_badge->setFrame(RectF(0, 0, width, kBadgeHeight));
    // Views clip their subviews, so the badge hangs just inside the top edge.
    m_badge->setCenter(PointF(qMin(0.9 * frame().width(), frame().width() - width / 2), kBadgeHeight / 2));
}

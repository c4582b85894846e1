/*
 * Paints a small pill badge and keeps it attached to a button whose top edge it overhangs. The
 * badge derives its size from its text and scale; the button copies that size into m_badgeFrame, a
 * rectangle in its own coordinates. Changes of text, frame or superview lead to placeBadge, which
 * hands the rectangle to overhang::place and recomputes the hidden state.
 */
#include "ui/widgets/CustomBadgeButton.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/widgets/OverhangPlacement.h"

#include <QtGui/QLinearGradient>

#include <cmath>

namespace {

constexpr qreal kTextSize = 12;    // points at scale 1
constexpr qreal kSidePadding = 14;  // both sides together, points at scale 1
constexpr qreal kFrameWidth = 2;

} // namespace

CustomBadge::CustomBadge(const QString& text, const QColor& textColor, const QColor& insetColor, bool withFrame,
                         const QColor& frameColor, qreal scale, bool withShine)
    : m_text(text),
      m_textColor(textColor),
      m_insetColor(insetColor),
      m_frameColor(frameColor),
      m_scale(scale),
      m_frame(withFrame),
      m_shine(withShine)
{
    setBackgroundColor(clearColor());
    setOpaque(false);
    setUserInteractionEnabled(false);
    setFrame(RectF(PointF(0, 0), sizeForText(text)));
}

// The width never drops below the height. At scale 1 a text 9 points wide needs ceil(9 + 14) = 23
// and gets 25, while one 20 points wide gets 34.
SizeF CustomBadge::sizeForText(const QString& text) const
{
    const qreal height = kHeight * m_scale;
    if (text.size() < 2)
        return SizeF(height, height);
    const QFont font = Fonts::boldSystemFont(kTextSize * m_scale);
    const qreal textWidth = TextDrawing::sizeOfLine(text, font).width();
    return SizeF(qMax(height, std::ceil(textWidth + kSidePadding * m_scale)), height);
}

void CustomBadge::autoBadgeSizeWithString(const QString& text)
{
    m_text = text;
    RectF frame = this->frame();
    frame.setSize(sizeForText(text));
    setFrame(frame);
    setNeedsDisplay();
}

void CustomBadge::drawRect(GraphicsContext& context, const RectF& rect)
{
    // The pen is centred on the outline, so half its width falls outside the pill and needs room.
    // At scale 1 with a frame the inset is 2 / 2 + 0.5 = 1.5, which leaves a 22-point pill in a
    // 25-point height.
    const qreal inset = m_frame ? kFrameWidth * m_scale / 2 + 0.5 : 0.5;
    const RectF pill = rect.adjusted(inset, inset, -inset, -inset);
    const qreal radius = pill.height() / 2;
    QPainter& painter = context.painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_frame ? QPen(m_frameColor, kFrameWidth * m_scale) : Qt::NoPen);
    painter.setBrush(m_insetColor);
    painter.drawRoundedRect(pill, radius, radius);
    if (m_shine) {
        // A white gloss fading down over the upper half.
        QLinearGradient gloss(pill.topLeft(), PointF(pill.x(), pill.center().y()));
        gloss.setColorAt(0, palette::kGlossTop);
        gloss.setColorAt(1, palette::kGlossBottom);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gloss);
        // The gloss reuses the whole pill shape so that its curved ends match, and the clip cuts
        // it at mid-height. restore() must drop the clip before the text is drawn, or the text
        // would lose its lower half.
        painter.setClipRect(RectF(pill.x(), pill.y(), pill.width(), pill.height() / 2));
        painter.drawRoundedRect(pill, radius, radius);
    }
    painter.restore();
    if (!m_text.isEmpty()) {
        context.setFillColor(m_textColor);
        const QFont font = Fonts::boldSystemFont(kTextSize * m_scale);
        const SizeF size = TextDrawing::sizeOfLine(m_text, font);
        context.drawText(m_text, RectF(rect.x(), rect.center().y() - size.height() / 2, rect.width(), size.height()),
                         font, LineBreakMode::Clip, TextAlignment::Center);
    }
}

CustomBadgeButton::CustomBadgeButton(const RectF& frame) : Button(Type::Custom, frame)
{
    m_bageView = new CustomBadge(QStringLiteral(""), palette::kBadgeText, palette::kBadgeFace, true, palette::kBadgeFrame, 1.0, true);
    setBackgroundColor(clearColor());
    const SizeF size = m_bageView->frame().size();
    // The badge is centred on the top edge at 90% of the width: for a 100-point button and a
    // 25-point badge, x = 90 - 12.5 = 77.5 and y = -12.5.
    m_badgeFrame = RectF(0.9 * frame.width() - size.width() / 2, -size.height() / 2, size.width(), size.height());
    placeBadge();
}

// A badge held by another view, or by none, is deleted here. The QPointer reads null if the badge
// has already gone.
CustomBadgeButton::~CustomBadgeButton()
{
    if (m_bageView && m_bageView->superview() != this)
        delete m_bageView.data();
}

void CustomBadgeButton::setBageValue(const QString& text)
{
    if (!m_bageView)
        return;
    m_bageView->autoBadgeSizeWithString(text);
    m_badgeFrame.setSize(m_bageView->frame().size());
    placeBadge();
}

void CustomBadgeButton::placeBadge()
{
    if (!m_bageView)
        return;
    overhang::place(this, m_bageView, m_badgeFrame);
    m_bageView->setHidden(isHidden() || m_bageView->badgeText().isEmpty());
}

// The badge may be a sibling of the button, so hiding the button would not hide it too.
void CustomBadgeButton::setVisible(bool visible)
{
    Button::setVisible(visible);
    if (m_bageView)
        m_bageView->setHidden(!visible || m_bageView->badgeText().isEmpty());
}

void CustomBadgeButton::frameDidChange(const RectF& oldFrame)
{
    Button::frameDidChange(oldFrame);
    placeBadge();
}

void CustomBadgeButton::didMoveToSuperview()
{
    Button::didMoveToSuperview();
    placeBadge();
}

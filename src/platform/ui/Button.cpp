/*
 * Shows a button whose title, title colour, image and background can differ by state. Setters fill
 * one table per property, currentState() turns the control's flags into a key, and lookup() picks
 * the value with its fallbacks. The title lives in a child label that refreshTitle() must update
 * after each change of title, colour or state, while drawRect() paints the images. Both take their
 * places from computeRects(), which measures the label's present text, so the label has to be up
 * to date before layout.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

#include <QtCore/QEvent>
#include <QtGui/QRadialGradient>

namespace {

// One hook shared by all buttons. Being a local static, it is built on first use, so setting it
// does not depend on the initialisation order of other files.
std::function<void(Button&)>& frameHook()
{
    static std::function<void(Button&)> hook;
    return hook;
}

const QColor kSystemTint(0, 122, 255);

bool isSymbolType(Button::Type type)
{
    return type == Button::Type::DetailDisclosure || type == Button::Type::InfoLight
        || type == Button::Type::InfoDark || type == Button::Type::ContactAdd;
}

} // namespace

Button::Button(Type type, const RectF& frame) : Control(frame), m_type(type), m_titleLabel(new Label())
{
    m_titleLabel->setFont(Fonts::systemFont(15));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setLineBreakMode(LineBreakMode::MiddleTruncation);
    m_titleLabel->setHidden(true);
    addSubview(m_titleLabel);
    // A custom button has white for Normal alone, so its other states fall back to white until
    // they get a colour. The other types have no Selected colour and show the tint for it.
    if (type == Type::Custom) {
        m_titleColors.insert(Normal, Qt::white);
    } else {
        m_titleColors.insert(Normal, kSystemTint);
        m_titleColors.insert(Highlighted, QColor(0, 122, 255, 77));
        m_titleColors.insert(Disabled, QColor(128, 128, 128));
    }
    // Symbol buttons created without a size get 22 x 22 at the given origin; a frame that isn't
    // empty is kept.
    if (isSymbolType(type) && frame.isEmpty())
        setFrame(RectF(frame.topLeft(), SizeF(22, 22)));
}

// Replaces the earlier hook; an empty function switches it off, as frameDidChange() tests before
// calling.
void Button::setFrameHook(std::function<void(Button&)> hook)
{
    frameHook() = std::move(hook);
}

void Button::frameDidChange(const RectF& oldFrame)
{
    Control::frameDidChange(oldFrame);
    setNeedsLayout();
    if (frameHook())
        frameHook()(*this);
}

// Tries the exact state, then for highlighted and selected together Highlighted before Selected,
// and last Normal. With values for Normal and Selected only, the combined state gives the Selected
// one. A stored empty value counts as found: an empty title set for Highlighted hides the title
// during a press. With no Normal value either, the result is a default-constructed T.
template <typename T>
T Button::lookup(const QHash<int, T>& values, int state) const
{
    auto found = values.constFind(state);
    if (found != values.constEnd())
        return *found;
    if ((state & Highlighted) && (state & Selected)) {
        found = values.constFind(Highlighted);
        if (found != values.constEnd())
            return *found;
        found = values.constFind(Selected);
        if (found != values.constEnd())
            return *found;
    }
    return values.value(Normal);
}

// Disabled is returned alone, without the other flags, so a button both disabled and selected uses
// its Disabled value or else the Normal one, not the Selected one.
int Button::currentState() const
{
    if (!isEnabled())
        return Disabled;
    int state = Normal;
    if (isHighlighted())
        state |= Highlighted;
    if (isSelected())
        state |= Selected;
    return state;
}

void Button::setTitle(const QString& title, int state)
{
    m_titles.insert(state, title);
    refreshTitle();
}

// Reads exactly what was set for this state, without the fallbacks of currentTitle(); the getters
// for colour, image and background do the same.
QString Button::title(int state) const
{
    return m_titles.value(state);
}

QString Button::currentTitle() const
{
    return lookup(m_titles, currentState());
}

void Button::setTitleColor(const QColor& color, int state)
{
    m_titleColors.insert(state, color);
    refreshTitle();
}

QColor Button::titleColor(int state) const
{
    return m_titleColors.value(state);
}

QColor Button::currentTitleColor() const
{
    return lookup(m_titleColors, currentState());
}

// The image's width shifts the title and limits its room, so the label needs a new layout besides
// the repaint.
void Button::setImage(const Image& image, int state)
{
    m_images.insert(state, image);
    setNeedsLayout();
    setNeedsDisplay();
}

Image Button::image(int state) const
{
    return m_images.value(state);
}

Image Button::currentImage() const
{
    return lookup(m_images, currentState());
}

void Button::setBackgroundImage(const Image& image, int state)
{
    m_backgrounds.insert(state, image);
    setNeedsDisplay();
}

Image Button::backgroundImage(int state) const
{
    return m_backgrounds.value(state);
}

Image Button::currentBackgroundImage() const
{
    return lookup(m_backgrounds, currentState());
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    m_titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::setShowsTouchWhenHighlighted(bool shows)
{
    m_glow = shows;
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustImage = adjusts;
}

// The base class goes first because refreshTitle() reads the new flag through currentState().
void Button::setHighlighted(bool highlighted)
{
    if (highlighted == isHighlighted())
        return;
    Control::setHighlighted(highlighted);
    refreshTitle();
}

void Button::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    Control::setSelected(selected);
    refreshTitle();
}

// Enabling and disabling arrive as a Qt event, which brings the title and colour of the Disabled
// state in or out.
void Button::changeEvent(QEvent* event)
{
    Control::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refreshTitle();
}

void Button::refreshTitle()
{
    const QString title = currentTitle();
    m_titleLabel->setText(title);
    m_titleLabel->setTextColor(currentTitleColor());
    m_titleLabel->setHidden(title.isEmpty());
    setNeedsLayout();
    setNeedsDisplay();
}

RectF Button::contentRect() const
{
    return m_contentInsets.inset(bounds());
}

// Puts the image and the title side by side as one group and aligns the group in the content
// rectangle. In a content 100 wide, a 20 wide image and a 40 wide title make 60, so centring
// starts at x = 20 with the title at 40. Either output may be null.
void Button::computeRects(RectF* imageOut, RectF* titleOut) const
{
    const RectF content = contentRect();
    const Image image = currentImage();
    const SizeF imageSize = image.isNull() ? SizeF(0, 0) : image.size();
    SizeF titleSize = m_titleLabel->text().isEmpty() ? SizeF(0, 0) : m_titleLabel->sizeThatFits(SizeF());
    // The title gives way, not the image: with 100 of content and a 20 wide image it gets at most
    // 80. The inner qMax stops the width going negative when the image is wider than the content.
    titleSize.setWidth(qMin(titleSize.width(), qMax<qreal>(0, content.width() - imageSize.width())));
    titleSize.setHeight(qMin(titleSize.height(), content.height()));
    const qreal total = imageSize.width() + titleSize.width();
    qreal x = content.x();
    switch (contentHorizontalAlignment()) {
    case HorizontalAlignment::Left:
        break;
    case HorizontalAlignment::Right:
        x = content.right() - total;
        break;
    case HorizontalAlignment::Fill:
    case HorizontalAlignment::Center:
        x = content.x() + (content.width() - total) / 2;
        break;
    }
    auto yFor = [&](qreal h) {
        switch (contentVerticalAlignment()) {
        case VerticalAlignment::Top:
            return content.y();
        case VerticalAlignment::Bottom:
            return content.bottom() - h;
        default:
            return content.y() + (content.height() - h) / 2;
        }
    };
    RectF imageRect(x, yFor(imageSize.height()), imageSize.width(), imageSize.height());
    RectF titleRect(x + imageSize.width(), yFor(titleSize.height()), titleSize.width(), titleSize.height());
    // Fill stretches the title only when there is no image; beside an image it acts like Center.
    // The same goes for the vertical case below.
    if (contentHorizontalAlignment() == HorizontalAlignment::Fill && image.isNull())
        titleRect = RectF(content.x(), titleRect.y(), content.width(), titleRect.height());
    if (contentVerticalAlignment() == VerticalAlignment::Fill && image.isNull())
        titleRect = RectF(titleRect.x(), content.y(), titleRect.width(), content.height());
    // The insets come last, so moving the image leaves the title where it is, and the reverse.
    if (imageOut)
        *imageOut = m_imageInsets.inset(imageRect);
    if (titleOut)
        *titleOut = m_titleInsets.inset(titleRect);
}

// Without an image computeRects() still yields a position with zero size, so a plain empty
// rectangle is returned instead.
RectF Button::imageRect() const
{
    RectF r;
    computeRects(&r, nullptr);
    return currentImage().isNull() ? RectF() : r;
}

void Button::layoutSubviews()
{
    RectF titleRect;
    computeRects(nullptr, &titleRect);
    m_titleLabel->setFrame(titleRect);
}

// The natural size, whatever size is offered. A 20 x 20 image, a 40 x 18 title and content insets
// of 5 on each side give 70 x 30; a 100 x 25 background widens that to 100 x 30. Title and image
// insets do not count.
SizeF Button::sizeThatFits(const SizeF& size) const
{
    Q_UNUSED(size);
    const Image image = currentImage();
    const SizeF imageSize = image.isNull() ? SizeF(0, 0) : image.size();
    const SizeF titleSize = m_titleLabel->text().isEmpty() ? SizeF(0, 0) : m_titleLabel->sizeThatFits(SizeF());
    SizeF fit(imageSize.width() + titleSize.width() + m_contentInsets.left + m_contentInsets.right,
              qMax(imageSize.height(), titleSize.height()) + m_contentInsets.top + m_contentInsets.bottom);
    const Image background = currentBackgroundImage();
    if (!background.isNull())
        fit = fit.expandedTo(background.size());
    return fit;
}

void Button::drawRect(GraphicsContext& context, const RectF& rect)
{
    const int state = currentState();
    const Image background = lookup(m_backgrounds, state);
    if (!background.isNull())
        context.drawImage(rect, background);

    if (isSymbolType(m_type)) {
        QPainter& p = context.painter();
        // The symbol is at most 22 across and shrinks with a smaller button, staying a centred
        // circle.
        const qreal d = qMin<qreal>(22, qMin(rect.width(), rect.height()));
        const RectF circle(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
        QColor color = m_type == Type::InfoLight ? QColor(Qt::white) : kSystemTint;
        if (isHighlighted())
            color.setAlpha(77);
        QPen pen(color);
        pen.setWidthF(1.5);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Pulled in by 1 on each side so that the outer half of the 1.5 wide stroke, 0.75, stays
        // inside the circle's square.
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        const bool plus = m_type == Type::ContactAdd;
        const qreal c = d / 4;
        if (plus) {
            p.drawLine(QPointF(circle.center().x() - c, circle.center().y()), QPointF(circle.center().x() + c, circle.center().y()));
            p.drawLine(QPointF(circle.center().x(), circle.center().y() - c), QPointF(circle.center().x(), circle.center().y() + c));
        } else {
            // The stem and dot of an "i". At d = 22, c is 5.5: the stem runs from 1.65 above the
            // centre to 5.5 below, and the dot sits 4.95 above, leaving a gap between them.
            p.drawLine(QPointF(circle.center().x(), circle.center().y() - c * 0.3),
                       QPointF(circle.center().x(), circle.center().y() + c));
            p.setBrush(color);
            p.drawEllipse(QPointF(circle.center().x(), circle.center().y() - c * 0.9), 1.1, 1.1);
        }
    }

    const Image image = lookup(m_images, state);
    if (!image.isNull()) {
        RectF imageRect;
        computeRects(&imageRect, nullptr);
        context.drawImage(imageRect, image);
        // An image set for Highlighted itself is shown as it is; darkening stands in only when
        // there is none.
        if (isHighlighted() && m_adjustImage && !m_images.contains(Highlighted)) {
            // Darken the image's own pixels only.
            QPainter& p = context.painter();
            p.save();
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            p.fillRect(imageRect, QColor(0, 0, 0, 90));
            p.restore();
        }
    }

    // Drawn last, over background and image. The radius stays 20 whatever the button's size, and
    // the white fades to nothing at that edge.
    if (m_glow && isHighlighted()) {
        QPainter& p = context.painter();
        const PointF c = rectCenter(rect);
        QRadialGradient glow(c, 20);
        glow.setColorAt(0, QColor(255, 255, 255, 200));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 20, 20);
        p.restore();
    }
}

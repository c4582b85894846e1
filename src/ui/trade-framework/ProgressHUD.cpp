/*
 * Paints a rounded panel in the middle of the view it covers, with an indicator or custom view
 * above a label, and fades the whole in and out. The panel is no subview: panelRect works it out
 * from the current contents, and both layoutSubviews and drawRect call it, so the contents and the
 * painted shape agree. show fits the overlay to its superview and starts the indicator; the hide
 * calls end in finishHide, which stops it. Showing or hiding first cancels a delayed hide still
 * pending.
 */
#include "ui/trade-framework/ProgressHUD.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"

#include <algorithm>

namespace {

constexpr qreal kMargin = 20;
constexpr qreal kPadding = 4;
constexpr qreal kCornerRadius = 10;
constexpr qreal kMinPanelSide = 100;
constexpr double kFadeSeconds = 0.3;

} // namespace

ProgressHUD::ProgressHUD(View* view)
    : View(view ? view->bounds() : RectF()),
      m_indicator(new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge)),
      m_label(new Label())
{
    setBackgroundColor(clearColor());
    setOpaque(false);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_label->setTextColor(palette::kCaptionText);
    m_label->setBackgroundColor(clearColor());
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setFont(Fonts::boldSystemFont(16));
    // Visibility follows the mode alone (setMode), so stopping the animation must not hide the
    // indicator.
    m_indicator->setHidesWhenStopped(false);
    addSubview(m_indicator);
    addSubview(m_label);
    setHidden(true);
}

QString ProgressHUD::labelText() const
{
    return m_label->text();
}

void ProgressHUD::setLabelText(const QString& text)
{
    m_label->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setLabelFont(const QFont& font)
{
    m_label->setFont(font);
    setNeedsLayout();
}

void ProgressHUD::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    setNeedsDisplay();
}

void ProgressHUD::setDimBackground(bool dim)
{
    m_dimBackground = dim;
    setNeedsDisplay();
}

void ProgressHUD::setMode(Mode mode)
{
    m_mode = mode;
    m_indicator->setHidden(mode != Mode::Indeterminate);
    if (m_customView)
        m_customView->setHidden(mode != Mode::CustomView);
    setNeedsLayout();
}

// The view held before is discarded, so it can't be used again after a replacement; passing the
// same view changes nothing, and null leaves the custom mode with the label alone.
void ProgressHUD::setCustomView(View* view)
{
    if (m_customView == view)
        return;
    if (m_customView)
        m_customView->discard();
    m_customView = view;
    if (view)
        addSubview(view);
    // Applies the current mode to the new view: one given in Indeterminate mode is added but stays
    // hidden until the mode changes.
    setMode(m_mode);
}

// Stacks the contents, adds the margins and centres the result. With a 40 by 40 indicator and a 90
// by 20 text in bounds of 320 by 480, the content is 90 by 40 + 4 + 20 = 64, the panel 130 by 104,
// at (95, 188).
RectF ProgressHUD::panelRect() const
{
    const SizeF text = m_label->text().isEmpty() ? SizeF(0, 0) : m_label->sizeThatFits(SizeF(bounds().width(), 100));
    qreal contentH = 0;
    qreal contentW = text.width();
    if (m_mode == Mode::Indeterminate) {
        contentH += m_indicator->frame().height();
        contentW = std::max(contentW, m_indicator->frame().width());
    } else if (m_customView) {
        contentH += m_customView->frame().height();
        contentW = std::max(contentW, m_customView->frame().width());
    }
    if (text.height() > 0)
        contentH += (contentH > 0 ? kPadding : 0) + text.height();
    // The outer min wins over the least side: in an overlay 120 wide the panel is 80 wide, not
    // 100.
    const qreal w = std::min(bounds().width() - 2 * kMargin, std::max(kMinPanelSide, contentW + 2 * kMargin));
    // Only the indicator's panel has a least height; a custom view's may be lower.
    const qreal h = std::max(m_mode == Mode::Indeterminate ? kMinPanelSide : 0.0, contentH + 2 * kMargin);
    const RectF b = bounds();
    return RectF(b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h);
}

void ProgressHUD::layoutSubviews()
{
    const RectF panel = panelRect();
    qreal y = panel.y() + kMargin;
    View* top = m_mode == Mode::Indeterminate ? static_cast<View*>(m_indicator) : m_customView.data();
    if (top) {
        const SizeF size = top->frame().size();
        top->setFrame(RectF(panel.x() + (panel.width() - size.width()) / 2, y, size.width(), size.height()));
        // The same gap as in panelRect, left out under a view of no height. In the example there
        // the label starts at 188 + 20 + 40 + 4 = 252.
        y += size.height() + (size.height() > 0 ? kPadding : 0);
    }
    const SizeF text = m_label->sizeThatFits(SizeF(panel.width() - 2 * kMargin, 100));
    m_label->setFrame(RectF(panel.x() + kMargin, y, panel.width() - 2 * kMargin, text.height()));
}

void ProgressHUD::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    if (m_dimBackground) {
        context.setFillColor(palette::kHudDim);
        context.fillRect(bounds());
    }
    const RectF panel = panelRect();
    context.beginPath();
    // Starts just past the top left corner; each arc also draws the straight edge leading to it,
    // so four arcs make the whole outline.
    context.moveToPoint(panel.left() + kCornerRadius, panel.top());
    context.addArcToPoint(panel.right(), panel.top(), panel.right(), panel.bottom(), kCornerRadius);
    context.addArcToPoint(panel.right(), panel.bottom(), panel.left(), panel.bottom(), kCornerRadius);
    context.addArcToPoint(panel.left(), panel.bottom(), panel.left(), panel.top(), kCornerRadius);
    context.addArcToPoint(panel.left(), panel.top(), panel.right(), panel.top(), kCornerRadius);
    context.closePath();
    context.setFillColor(palette::withAlpha(palette::kHudPanel, m_opacity));
    context.fillPath();
}

void ProgressHUD::show(bool animated)
{
    // A delayed hide from an earlier showing would otherwise take this one down.
    m_pendingHide.cancel();
    if (superview())
        setFrame(superview()->bounds());
    layoutIfNeeded();
    setNeedsDisplay();
    if (m_mode == Mode::Indeterminate)
        m_indicator->startAnimating();
    // Already fully shown: starting the fade again would make it flicker.
    if (!isHidden() && alpha() >= 1)
        return;
    setHidden(false);
    if (animated) {
        setAlpha(0);
        View::animate(kFadeSeconds, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated)
{
    m_pendingHide.cancel();
    if (isHidden())
        return;
    if (!animated) {
        finishHide();
        return;
    }
    // The overlay may be destroyed during the fade, so the completion checks a guarded pointer
    // instead of using this.
    const QPointer<ProgressHUD> self = this;
    View::animate(kFadeSeconds, [this] { setAlpha(0); }, [self](bool) {
        if (self)
            self->finishHide();
    });
}

void ProgressHUD::hide(bool animated, double afterDelay)
{
    m_pendingHide.cancel();
    const QPointer<ProgressHUD> self = this;
    m_pendingHide = runAfterDelay(afterDelay, [self, animated] {
        if (self)
            self->hide(animated);
    }, this);
}

void ProgressHUD::finishHide()
{
    setHidden(true);
    // The fade out left alpha at 0; it is restored once the view is hidden, so nothing flashes.
    setAlpha(1);
    m_indicator->stopAnimating();
    // Comes last, as no member may be touched once the overlay is discarded.
    if (m_removeOnHide)
        discard();
}

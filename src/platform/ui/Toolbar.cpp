/*
 * Turns a list of bar items into views set side by side and paints the bar behind them. setItems
 * registers for changes of its items; such a change, like a new style or tint, runs rebuild, which
 * drops the old views, creates new ones and lays them out at once. Rebuilding adds one entry to
 * m_views for each entry of m_items, and layout and lookup pair the two lists by index.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kEdge = 12;
constexpr qreal kToolbarItemGap = 10;
constexpr qreal kToolbarButtonHeight = 30;

} // namespace

Toolbar::Toolbar(const RectF& frame) : View(frame)
{
    // Only the width follows the superview; height and margins stay as they are.
    setAutoresizingMask(FlexibleWidth);
}

Toolbar::~Toolbar()
{
    // The listeners capture this and call rebuild, so they have to go before the toolbar does.
    for (const auto& item : m_items) {
        if (item)
            item->removeChangeListener(this);
    }
    releaseViews();
}

QList<BarButtonItem*> Toolbar::items() const
{
    QList<BarButtonItem*> list;
    for (const auto& item : m_items) {
        if (item)
            list.append(item.data());
    }
    return list;
}

void Toolbar::setItems(const QList<BarButtonItem*>& items, bool animated)
{
    Q_UNUSED(animated);
    for (const auto& old : m_items) {
        if (!old)
            continue;
        old->removeChangeListener(this);
        // Only adopted items that are not in the new list are deleted. Going from A, B to B, C
        // deletes A and keeps B. deleteLater lets an action that replaces the items finish while
        // its own item still exists.
        if (!items.contains(old.data()) && old->parent() == this)
            old->deleteLater();
    }
    m_items.clear();
    for (BarButtonItem* item : items) {
        if (!item)
            continue;
        if (!item->parent())
            item->setParent(this);
        item->setChangeListener(this, [this] { rebuild(); });
        m_items.append(item);
    }
    rebuild();
}

void Toolbar::setBarStyle(BarStyle style)
{
    m_style = style;
    rebuild();
    setNeedsDisplay();
}

void Toolbar::setTintColor(const QColor& color)
{
    m_tint = color;
    // Buttons receive their colours when they are made, so a new tint needs new buttons, whereas
    // the bar's tint is read in drawRect and needs only a repaint.
    rebuild();
}

void Toolbar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    setNeedsDisplay();
}

void Toolbar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setNeedsDisplay();
}

// The item's own tint wins over the toolbar's, which wins over the style: blue on the default bar,
// white on both black ones.
QColor Toolbar::itemColor(const BarButtonItem* item) const
{
    if (item->tintColor().isValid())
        return item->tintColor();
    if (m_tint.isValid())
        return m_tint;
    return m_style == BarStyle::Default ? QColor(0, 122, 255) : QColor(Qt::white);
}

View* Toolbar::viewForItem(const BarButtonItem* item) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == item)
            return m_views.value(i).data();
    }
    return nullptr;
}

void Toolbar::releaseViews()
{
    for (int i = 0; i < m_views.size(); ++i) {
        View* view = m_views[i].data();
        if (!view)
            continue;
        const BarButtonItem* item = m_items.value(i).data();
        if (item && item->customView() == view)
            view->removeFromSuperview();
        else
            view->discard();
    }
    m_views.clear();
}

void Toolbar::rebuild()
{
    releaseViews();
    for (const auto& item : m_items) {
        BarButtonItem* it = item.data();
        if (!it || it->isFlexibleSpace() || it->isFixedSpace()) {
            // The empty entry keeps the indexes of m_views in step with m_items.
            m_views.append(nullptr);
            continue;
        }
        if (View* custom = it->customView()) {
            addSubview(custom);
            m_views.append(custom);
            continue;
        }
        auto* button = new Button(Button::Type::Custom);
        if (!it->image().isNull())
            button->setImage(it->image());
        button->setTitle(it->title());
        const QColor color = itemColor(it);
        button->setTitleColor(color);
        QColor pressed = color;
        pressed.setAlphaF(0.4);
        button->setTitleColor(pressed, Button::Highlighted);
        button->setTitleColor(QColor(150, 150, 150), Button::Disabled);
        button->titleLabel()->setFont(it->style() == BarButtonItem::Style::Done ? Fonts::boldSystemFont(16)
                                                                               : Fonts::systemFont(16));
        button->setEnabled(it->isEnabled());
        button->setTag(it->tag());
        // The item may be deleted while its button still exists, so the action holds a guarded
        // pointer and does nothing once the item is gone.
        const QPointer<BarButtonItem> target = it;
        button->addTarget(Control::TouchUpInside, [target](Control&) {
            if (target)
                target->trigger();
        });
        // A positive item width is taken as it is. Otherwise 16 points are added to the button's
        // fitting width, with 30 as the minimum: 40 gives 56, and 10 gives 30.
        const qreal width = it->width() > 0 ? it->width() : qMax<qreal>(30, button->sizeThatFits(SizeF()).width() + 16);
        button->setFrame(RectF(0, 0, width, kToolbarButtonHeight));
        addSubview(button);
        m_views.append(button);
    }
    // layoutIfNeeded returns at once unless the flag is set, so this call has to come first.
    setNeedsLayout();
    layoutIfNeeded();
}

// Measures first, then places. On a 320 wide bar, two 50 wide buttons around a flexible space use
// 100 plus 20 for two gaps, and with 24 for the edges 176 remain. The buttons land at 12 and at 12
// + 60 + 186 = 258, so the second ends at 308, 12 short of the right edge.
void Toolbar::layoutSubviews()
{
    const RectF b = bounds();
    qreal used = 0;
    int flexible = 0;
    int placed = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const BarButtonItem* item = m_items[i].data();
        if (!item)
            continue;
        ++placed;
        if (item->isFlexibleSpace())
            ++flexible;
        else if (item->isFixedSpace())
            used += item->width();
        else if (View* view = m_views.value(i).data())
            used += view->frame().width();
    }
    const qreal gaps = placed > 1 ? (placed - 1) * kToolbarItemGap : 0;
    // When the items need more than the bar offers, flexible spaces shrink to nothing and the row
    // runs on past the right edge.
    const qreal free = qMax<qreal>(0, b.width() - 2 * kEdge - used - gaps);
    const qreal flexibleWidth = flexible > 0 ? free / flexible : 0;
    qreal x = kEdge;
    for (int i = 0; i < m_items.size(); ++i) {
        const BarButtonItem* item = m_items[i].data();
        if (!item)
            continue;
        if (item->isFlexibleSpace()) {
            x += flexibleWidth + kToolbarItemGap;
            continue;
        }
        if (item->isFixedSpace()) {
            x += item->width() + kToolbarItemGap;
            continue;
        }
        if (View* view = m_views.value(i).data()) {
            const SizeF size = view->frame().size();
            view->setFrame(RectF(x, (b.height() - size.height()) / 2, size.width(), size.height()));
            x += size.width() + kToolbarItemGap;
        }
    }
}

void Toolbar::drawRect(GraphicsContext& context, const RectF& rect)
{
    QColor bar = m_barTint;
    if (!bar.isValid())
        bar = m_style == BarStyle::Default ? QColor(247, 247, 247) : QColor(Qt::black);
    // m_translucent matters for this one style only; the other two keep the alpha of their colour.
    if (m_translucent && m_style == BarStyle::BlackTranslucent)
        bar.setAlphaF(0.8);
    context.setFillColor(bar);
    context.fillRect(rect);
    context.setFillColor(QColor(0, 0, 0, 60));
    context.fillRect(RectF(rect.x(), rect.y(), rect.width(), 0.5));
}

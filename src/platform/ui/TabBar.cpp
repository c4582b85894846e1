/*
 * Shows a row of tab items as equally wide buttons and reports taps to a delegate. setItems()
 * stores the items and calls rebuild(), which makes one button per item in the same order; the two
 * lists are then matched by index. The bar holds its items through pointers that turn null when an
 * item is deleted, so code that runs later checks them first. Selection, by tap or by call, only
 * changes m_selected and restyles the buttons.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

TabBarItem::TabBarItem(const QString& title, const Image& image, int tag)
    : m_title(title), m_image(image), m_tag(tag)
{
}

TabBar::TabBar(const RectF& frame) : View(frame)
{
    setAutoresizingMask(FlexibleWidth);
}

QList<TabBarItem*> TabBar::items() const
{
    QList<TabBarItem*> list;
    for (const auto& item : m_items) {
        if (item)
            list.append(item.data());
    }
    return list;
}

void TabBar::setItems(const QList<TabBarItem*>& items)
{
    for (const auto& old : m_items) {
        // Only items the bar is parent of, and that are not in the new list, are deleted; items
        // with another parent are left to it.
        if (old && old->parent() == this && !items.contains(old.data()))
            old->deleteLater();
    }
    m_items.clear();
    for (TabBarItem* item : items) {
        if (!item)
            continue;
        // An item without a parent is adopted, so the bar deletes it when it is dropped from the
        // list.
        if (!item->parent())
            item->setParent(this);
        m_items.append(item);
    }
    // A selected item that stays in the new list stays selected.
    if (m_selected && !items.contains(m_selected.data()))
        m_selected = nullptr;
    rebuild();
}

TabBarItem* TabBar::selectedItem() const
{
    return m_selected.data();
}

void TabBar::setSelectedItem(TabBarItem* item)
{
    // The delegate is not told. With null, or an item that is not in the bar, no button is tinted.
    m_selected = item;
    restyle();
}

void TabBar::setTintColor(const QColor& color)
{
    m_tint = color;
    restyle();
}

void TabBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    setNeedsDisplay();
}

Button* TabBar::buttonForItem(const TabBarItem* item) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == item)
            return m_buttons.value(i);
    }
    return nullptr;
}

void TabBar::rebuild()
{
    for (Button* button : m_buttons)
        button->discard();
    m_buttons.clear();
    // setItems() has just filled the list with non-null items, so they are used unchecked here.
    for (const auto& item : m_items) {
        auto* button = new Button(Button::Type::Custom);
        button->setTitle(item->title());
        button->titleLabel()->setFont(Fonts::systemFont(10));
        button->setContentVerticalAlignment(Control::VerticalAlignment::Bottom);
        button->setContentEdgeInsets({0, 0, 3, 0});
        button->setEnabled(item->isEnabled());
        button->setTag(item->tag());
        // The button can outlive its item, so the handler holds a guarded pointer and ignores the
        // tap once the item is gone.
        const QPointer<TabBarItem> target = item;
        button->addTarget(Control::TouchUpInside, [this, target](Control&) {
            if (!target)
                return;
            // The selection changes before the delegate is called, so selectedItem() already
            // returns the tapped item there. Tapping the selected tab again calls the delegate
            // too.
            m_selected = target;
            restyle();
            if (m_delegate)
                m_delegate->didSelectItem(*this, *target);
        });
        addSubview(button);
        m_buttons.append(button);
    }
    restyle();
    setNeedsLayout();
    // Lays out at once, so that buttonForItem() gives buttons with their final frames as soon as
    // setItems() returns.
    layoutIfNeeded();
}

void TabBar::restyle()
{
    for (int i = 0; i < m_buttons.size() && i < m_items.size(); ++i) {
        TabBarItem* item = m_items[i].data();
        if (!item)
            continue;
        const bool selected = item == m_selected;
        m_buttons[i]->setTitleColor(selected ? m_tint : QColor(146, 146, 146));
        // A selected item without a selected image of its own keeps its normal one.
        const Image image = selected && !item->selectedImage().isNull() ? item->selectedImage() : item->image();
        m_buttons[i]->setBackgroundImage(Image());
        // Cleared first, so an item with no image does not keep showing the previous one.
        m_buttons[i]->setImage(Image());
        if (!image.isNull())
            m_buttons[i]->setImage(image);
    }
    setNeedsDisplay();
}

void TabBar::layoutSubviews()
{
    const int n = int(m_buttons.size());
    if (n == 0)
        return;
    // Five items in a 320 point bar get 64 points each, the third starting at 128.
    const qreal w = bounds().width() / n;
    for (int i = 0; i < n; ++i)
        m_buttons[i]->setFrame(RectF(i * w, 0, w, bounds().height()));
}

void TabBar::drawRect(GraphicsContext& context, const RectF& rect)
{
    context.setFillColor(m_barTint);
    context.fillRect(rect);
    // The half point line along the top edge is drawn after the fill, which would otherwise cover
    // it.
    context.setFillColor(QColor(0, 0, 0, 60));
    context.fillRect(RectF(rect.x(), rect.y(), rect.width(), 0.5));
}

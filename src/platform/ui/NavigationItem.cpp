/*
 * Holds what a navigation bar draws for one screen and calls its single listener once a setter has
 * stored a change. The button setters share one order: release the old button, adopt the new one,
 * store it, then tell the listener. Buttons and title view sit in QPointers, so one deleted
 * elsewhere reads back as null instead of dangling.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

NavigationItem::NavigationItem(const QString& title) : m_title(title)
{
}

NavigationItem::~NavigationItem()
{
    // From here on changed() calls no one, so nothing set off by deleting the title view can reach
    // the bar through a half-destroyed item.
    m_listener = nullptr;
    delete m_titleView.data();
}

void NavigationItem::setTitle(const QString& title)
{
    m_title = title;
    changed();
}

View* NavigationItem::titleView() const
{
    return m_titleView.data();
}

void NavigationItem::setTitleView(View* view)
{
    if (m_titleView == view)
        return;
    if (m_titleView)
        m_titleView->discard();
    m_titleView = view;
    changed();
}

void NavigationItem::adopt(BarButtonItem* item)
{
    if (item && !item->parent())
        item->setParent(this);
}

// Deletes only a button whose parent is this item. The deletion waits for the event loop, because
// the button's own handler may be what replaces it, as with the people picker's back button.
void NavigationItem::release(BarButtonItem* item)
{
    if (item && item->parent() == this)
        item->deleteLater();
}

BarButtonItem* NavigationItem::leftBarButtonItem() const
{
    return m_left.data();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    // Setting the same button again must stop here: release() would schedule the button being kept
    // for deletion.
    if (m_left == item)
        return;
    release(m_left);
    adopt(item);
    m_left = item;
    changed();
}

BarButtonItem* NavigationItem::rightBarButtonItem() const
{
    return m_right.isEmpty() ? nullptr : m_right.first().data();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const
{
    QList<BarButtonItem*> items;
    for (const auto& item : m_right) {
        if (item)
            items.append(item.data());
    }
    return items;
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    // A button that is also in the new list is kept, so a reorder deletes nothing.
    for (const auto& old : m_right) {
        if (old && !items.contains(old.data()))
            release(old);
    }
    m_right.clear();
    for (BarButtonItem* item : items) {
        adopt(item);
        m_right.append(item);
    }
    changed();
}

BarButtonItem* NavigationItem::backBarButtonItem() const
{
    return m_back.data();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item)
{
    if (m_back == item)
        return;
    release(m_back);
    adopt(item);
    m_back = item;
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    changed();
}

void NavigationItem::changed()
{
    if (m_listener)
        m_listener();
}

/*
 * Keeps the look and the action of one bar button and tells the bars showing it when the look
 * changes. The setters here store a value and call changed(), even for an unchanged value
 * (setCustomView alone returns early), and changed() runs one listener per owner. Setters written
 * in the header, such as setAction, notify nobody. A tap goes the other way, through trigger() to
 * the action.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace {

// Items without a case here, such as FlexibleSpace, Trash or Play, get an empty title.
QString systemTitle(BarButtonItem::SystemItem item)
{
    using S = BarButtonItem::SystemItem;
    switch (item) {
    case S::Done:
        return QStringLiteral("完成");
    case S::Cancel:
        return QStringLiteral("取消");
    case S::Edit:
        return QStringLiteral("编辑");
    case S::Save:
        return QStringLiteral("存储");
    case S::Add:
        return QStringLiteral("+");
    case S::Search:
        return QStringLiteral("搜索");
    case S::Refresh:
        return QStringLiteral("\u21bb");
    case S::Stop:
        return QStringLiteral("\u2715");
    case S::Undo:
        return QStringLiteral("撤销");
    case S::Redo:
        return QStringLiteral("重做");
    default:
        return QString();
    }
}

} // namespace

BarButtonItem::BarButtonItem(const QString& title, Style style, Action action)
    : m_title(title), m_style(style), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const Image& image, Style style, Action action)
    : m_image(image), m_style(style), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(View* customView) : m_customView(customView)
{
}

// m_isSystem is needed beside m_system, which also reads Done in items built from a title, an
// image or a view.
BarButtonItem::BarButtonItem(SystemItem item, Action action)
    : m_title(systemTitle(item)), m_style(item == SystemItem::Done ? Style::Done : Style::Bordered),
      m_system(item), m_isSystem(true), m_action(std::move(action))
{
}

BarButtonItem::~BarButtonItem()
{
    // The item owns its custom view, shown in a bar or not.
    delete m_customView.data();
}

BarButtonItem* BarButtonItem::flexibleSpace()
{
    return new BarButtonItem(SystemItem::FlexibleSpace);
}

BarButtonItem* BarButtonItem::fixedSpace(qreal width)
{
    auto* item = new BarButtonItem(SystemItem::FixedSpace);
    item->m_width = width;
    return item;
}

void BarButtonItem::setTitle(const QString& title)
{
    m_title = title;
    changed();
}

void BarButtonItem::setImage(const Image& image)
{
    m_image = image;
    changed();
}

void BarButtonItem::setStyle(Style style)
{
    m_style = style;
    changed();
}

void BarButtonItem::setWidth(qreal width)
{
    m_width = width;
    changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void BarButtonItem::setTintColor(const QColor& color)
{
    m_tint = color;
    changed();
}

View* BarButtonItem::customView() const
{
    return m_customView.data();
}

void BarButtonItem::setCustomView(View* view)
{
    // Without this check, setting the current view again would delete the very view the item is to
    // keep.
    if (m_customView == view)
        return;
    delete m_customView.data();
    m_customView = view;
    changed();
}

void BarButtonItem::trigger()
{
    if (m_enabled && m_action) {
        const Action action = m_action;  // the action may replace itself
        action(*this);
    }
}

void BarButtonItem::setChangeListener(const void* owner, std::function<void()> listener)
{
    // Removing first keeps one entry per owner; registering A, B, then A again leaves B, A.
    removeChangeListener(owner);
    m_listeners.append({owner, std::move(listener)});
}

void BarButtonItem::removeChangeListener(const void* owner)
{
    m_listeners.removeIf([owner](const auto& entry) { return entry.first == owner; });
}

void BarButtonItem::changed()
{
    // Iterates over a copy, so a listener may add or remove entries; such a change counts from the
    // next call.
    const auto listeners = m_listeners;
    for (const auto& entry : listeners)
        entry.second();
}

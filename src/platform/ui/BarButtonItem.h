#pragma once
// An item of a navigation bar or tool bar: a titled or image button, a
// custom view, or a space. Bars build their buttons from items; the action
// runs when the item's button is tapped.
//
// Ownership: a bar or navigation item adopts an item that has no QObject
// parent when it is given one, and deletes it when it is replaced. An item
// owns its custom view (a bar only borrows it while showing the item).

#include "platform/ui/Image.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>

#include <functional>

class View;

class BarButtonItem : public QObject {
public:
    enum class Style { Plain = 0, Bordered = 1, Done = 2 };
    enum class SystemItem {
        Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action,
        Organize, Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind,
        FastForward, Undo, Redo,
    };
    using Action = std::function<void(BarButtonItem& item)>;

    BarButtonItem(const QString& title, Style style, Action action = {});
    BarButtonItem(const Image& image, Style style, Action action = {});
    // Takes the view.
    explicit BarButtonItem(View* customView);
    explicit BarButtonItem(SystemItem item, Action action = {});
    ~BarButtonItem() override;

    [[nodiscard]] static BarButtonItem* flexibleSpace();
    [[nodiscard]] static BarButtonItem* fixedSpace(qreal width);

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] Image image() const { return m_image; }
    void setImage(const Image& image);
    [[nodiscard]] Style style() const { return m_style; }
    void setStyle(Style style);
    [[nodiscard]] bool isSystemItem() const { return m_isSystem; }
    [[nodiscard]] SystemItem systemItem() const { return m_system; }
    [[nodiscard]] bool isFlexibleSpace() const { return m_isSystem && m_system == SystemItem::FlexibleSpace; }
    [[nodiscard]] bool isFixedSpace() const { return m_isSystem && m_system == SystemItem::FixedSpace; }
    // 0: as wide as its content.
    [[nodiscard]] qreal width() const { return m_width; }
    void setWidth(qreal width);
    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Title colour; invalid: the bar's tint.
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    [[nodiscard]] View* customView() const;
    void setCustomView(View* view);
    // A left item that takes the back button's place (its action leaves
    // the screen): Escape presses it as it presses a back button.
    [[nodiscard]] bool goesBack() const { return m_goesBack; }
    void setGoesBack(bool goesBack) { m_goesBack = goesBack; }
    void setAction(Action action) { m_action = std::move(action); }

    // Runs the action as a tap would.
    void trigger();

    // Bars listen for changes; one listener per bar that shows the item.
    void setChangeListener(const void* owner, std::function<void()> listener);
    void removeChangeListener(const void* owner);

private:
    void changed();

    QString m_title;
    Image m_image;
    Style m_style = Style::Plain;
    SystemItem m_system = SystemItem::Done;
    bool m_isSystem = false;
    qreal m_width = 0;
    int m_tag = 0;
    bool m_enabled = true;
    bool m_goesBack = false;
    QColor m_tint;
    QPointer<View> m_customView;
    Action m_action;
    QList<QPair<const void*, std::function<void()>>> m_listeners;
};

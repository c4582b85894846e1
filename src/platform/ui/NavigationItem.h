#pragma once
// What the navigation bar shows for one screen: its title or title view,
// the bar buttons at the left and right, and the back button that screens
// pushed above it show.
//
// Ownership: items without a QObject parent are adopted and deleted when
// replaced; the title view is owned by the navigation item.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

class BarButtonItem;
class View;

class NavigationItem : public QObject {
public:
    explicit NavigationItem(const QString& title = QString());
    ~NavigationItem() override;

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] View* titleView() const;
    void setTitleView(View* view);

    [[nodiscard]] BarButtonItem* leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem* item);
    [[nodiscard]] BarButtonItem* rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem* item);
    // Right items from the right edge inwards.
    [[nodiscard]] QList<BarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    // What the back button of the screen pushed above this one shows.
    [[nodiscard]] BarButtonItem* backBarButtonItem() const;
    void setBackBarButtonItem(BarButtonItem* item);
    [[nodiscard]] bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // The bar that shows this item listens for changes.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void adopt(BarButtonItem* item);
    void release(BarButtonItem* item);
    void changed();

    QString m_title;
    QPointer<View> m_titleView;
    QPointer<BarButtonItem> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    QPointer<BarButtonItem> m_back;
    bool m_hidesBackButton = false;
    std::function<void()> m_listener;
};

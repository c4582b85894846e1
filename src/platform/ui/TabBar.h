#pragma once
// TabBar: a row of equal tabs with an image over a title; one is selected.
// A tap on a tab selects it and tells the delegate; setSelectedItem() does
// not. Items without a QObject parent are adopted.

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class Button;
class TabBar;

class TabBarItem : public QObject {
public:
    TabBarItem(const QString& title, const Image& image, int tag);

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    [[nodiscard]] Image image() const { return m_image; }
    void setImage(const Image& image) { m_image = image; }
    [[nodiscard]] Image selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const Image& image) { m_selectedImage = image; }
    [[nodiscard]] int tag() const { return m_tag; }
    [[nodiscard]] QString badgeValue() const { return m_badge; }
    void setBadgeValue(const QString& badge) { m_badge = badge; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    QString m_title;
    Image m_image;
    Image m_selectedImage;
    int m_tag;
    QString m_badge;
    bool m_enabled = true;
};

class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;
    virtual void didSelectItem(TabBar& bar, TabBarItem& item) = 0;
};

class TabBar : public View {
public:
    static constexpr qreal kHeight = 49;

    explicit TabBar(const RectF& frame = RectF(0, 0, 320, kHeight));

    [[nodiscard]] QList<TabBarItem*> items() const;
    void setItems(const QList<TabBarItem*>& items);
    [[nodiscard]] TabBarItem* selectedItem() const;
    void setSelectedItem(TabBarItem* item);
    void setDelegate(TabBarDelegate* delegate) { m_delegate = delegate; }
    // Colour of the selected tab; the others are grey.
    void setTintColor(const QColor& color);
    void setBarTintColor(const QColor& color);
    // The tab's button (tests tap it).
    [[nodiscard]] Button* buttonForItem(const TabBarItem* item) const;

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    void rebuild();
    void restyle();

    QList<QPointer<TabBarItem>> m_items;
    QList<Button*> m_buttons;
    QPointer<TabBarItem> m_selected;
    TabBarDelegate* m_delegate = nullptr;
    QColor m_tint = QColor(0, 122, 255);
    QColor m_barTint = QColor(247, 247, 247);
};

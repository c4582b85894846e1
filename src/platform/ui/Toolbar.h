#pragma once
// Toolbar: a bar of items (usually at the bottom of a screen). Items are
// laid out from the left, 12 points in from the edges and 10 apart;
// flexible spaces share what is left, fixed spaces take their width. Each
// titled or image item becomes a button running the item's action; a custom
// view is shown as it is.
//
// Ownership of items as for NavigationItem: items without a QObject parent
// are adopted and deleted when replaced.

#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class BarButtonItem;

class Toolbar : public View {
public:
    // Numbered as the platform numbered them.
    enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };
    static constexpr qreal kHeight = 44;

    explicit Toolbar(const RectF& frame = RectF(0, 0, 320, kHeight));
    ~Toolbar() override;

    [[nodiscard]] QList<BarButtonItem*> items() const;
    void setItems(const QList<BarButtonItem*>& items, bool animated = false);
    [[nodiscard]] BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle style);
    // Colour of item titles; invalid: by bar style.
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    // Colour of the bar; invalid: by bar style.
    [[nodiscard]] QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    [[nodiscard]] bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    // The button or custom view shown for an item (nullptr for spaces).
    [[nodiscard]] View* viewForItem(const BarButtonItem* item) const;

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    void rebuild();
    void releaseViews();
    [[nodiscard]] QColor itemColor(const BarButtonItem* item) const;

    QList<QPointer<BarButtonItem>> m_items;
    QList<QPointer<View>> m_views;  // parallel to m_items; nullptr for spaces
    BarStyle m_style = BarStyle::Default;
    QColor m_tint;
    QColor m_barTint;
    bool m_translucent = true;
};

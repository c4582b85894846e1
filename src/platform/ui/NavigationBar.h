#pragma once
// NavigationBar: the bar at the top of a navigation stack. It shows the top
// screen's navigation item: its left item or else a back button (titled
// after the screen below: its back item's title, else its title, else
// "返回"), its title view or title, and its right items.
//
// Bar buttons are built from the items each time the item changes; custom
// views and the title view are borrowed from their items.

#include "platform/ui/View.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QFont>

#include <functional>

class BarButtonItem;
class Button;
class Label;
class NavigationItem;

class NavigationBar : public View {
public:
    static constexpr qreal kHeight = 44;
    // The bar is lower when the screen is wider than tall.
    static constexpr qreal kLandscapeHeight = 32;
    [[nodiscard]] static qreal heightFor(const SizeF& screen)
    {
        return screen.width() > screen.height() ? kLandscapeHeight : kHeight;
    }

    explicit NavigationBar(const RectF& frame = RectF(0, 0, 320, kHeight));
    ~NavigationBar() override;

    // Shows `top`; `back` is the item of the screen below (nullptr: none).
    void showItems(NavigationItem* top, NavigationItem* back);
    [[nodiscard]] NavigationItem* topItem() const;
    [[nodiscard]] NavigationItem* backItem() const;

    // Colour of titles and bar button texts (white unless set).
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    // Colour of the bar itself (dark grey unless set).
    [[nodiscard]] QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    [[nodiscard]] bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    void setTitleFont(const QFont& font);

    // What the back button does (the navigation stack pops).
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }
    // The back button while one is shown, else nullptr (tests).
    [[nodiscard]] Button* backButton() const;
    // The button built for an item, or nullptr.
    [[nodiscard]] View* viewForItem(const BarButtonItem* item) const;
    // The title label (shown when the item has no title view).
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    void rebuild();
    // Hands the items' views back; those in `staying` (the views the bar
    // shows again at once) stay in place, so that a field among them goes
    // on being edited.
    void detachBorrowed(const QSet<const View*>& staying = {});
    View* makeItemView(BarButtonItem* item);

    QPointer<NavigationItem> m_top;
    QPointer<NavigationItem> m_back;
    QColor m_tint = Qt::white;
    QColor m_barTint;
    bool m_translucent = false;
    Label* m_titleLabel;
    QPointer<Button> m_backButton;
    QList<QPair<QPointer<BarButtonItem>, QPointer<View>>> m_leftViews;
    QList<QPair<QPointer<BarButtonItem>, QPointer<View>>> m_rightViews;
    QPointer<View> m_titleView;
    // The size the title view asks for, and the size the bar last gave it
    // (a shorter bar shrinks it; it grows back and is given back whole).
    SizeF m_titleNatural;
    SizeF m_titlePlaced;
    std::function<void()> m_backAction;
};

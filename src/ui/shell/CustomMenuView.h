#pragma once
// CustomMenuView: the slide-up more-menu of every market screen: a dark
// panel with curved corners holding a grid of icon buttons. It rests below
// the screen's bottom edge (menuHiddenPos) and slides up to menuShowPos.
// Every drawing rebuilds its buttons and icons from the current arrays. A
// tapped item reaches the CustomMenuOperation on a later pass of the run
// loop, so the button's highlight shows before the owner switches screens.
//
// WTCustomMenuView: a plain grid of text buttons (the detail screen's
// quick-trade choices), reporting taps at once.
//
// Main thread only.

#include "ui/shell/ViewBase.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>

class Button;
class CustomMenuView;

class CustomMenuOperation {
public:
    virtual ~CustomMenuOperation() = default;
    virtual void menuItemClick(CustomMenuView* menu, int index) = 0;
};

class CustomMenuView : public ViewBase {
public:
    CustomMenuView(const RectF& frame, ViewBaseController* controller);

    void attach(CustomMenuOperation* operation) { m_operation = operation; }
    [[nodiscard]] CustomMenuOperation* menuOperation() const { return m_operation; }
    // true: the layer's border keeps its colour (otherwise grey).
    void setHiddenBoder(bool show) { m_isShowBorder = show; }

    [[nodiscard]] QStringList menuItemsArray() const { return m_menuItemsArray; }
    void setMenuItemsArray(const QStringList& items) { m_menuItemsArray = items; }
    // Bundle image names parallel to the titles; empty: no icons.
    [[nodiscard]] QStringList menuItemsIcnArray() const { return m_menuItemsIcnArray; }
    void setMenuItemsIcnArray(const QStringList& icons) { m_menuItemsIcnArray = icons; }
    [[nodiscard]] QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }
    [[nodiscard]] int rowNum() const { return m_rowNum; }
    void setRowNum(int rows) { m_rowNum = rows; }
    [[nodiscard]] int colNum() const { return m_colNum; }
    void setColNum(int columns) { m_colNum = columns; }
    [[nodiscard]] SizeF btnSize() const { return m_btnSize; }
    void setBtnSize(const SizeF& size) { m_btnSize = size; }
    [[nodiscard]] PointF menuShowPos() const { return m_menuShowPos; }
    void setMenuShowPos(const PointF& pos) { m_menuShowPos = pos; }
    [[nodiscard]] PointF menuHiddenPos() const { return m_menuHiddenPos; }
    void setMenuHiddenPos(const PointF& pos) { m_menuHiddenPos = pos; }

    // Move the panel's top to the shown or hidden position (0.3 s, ease-in,
    // when animated); x and size stay. While shown, Escape slides it away
    // (the newer pop-ups over it take the key first).
    void showMenuView(bool animated);
    void removeMenuView(bool animated);

    // Shown by its host as the drop-down of a button (a K-line bar's 周期▲
    // or 除权), however it was opened: until droppedDownGone(), the keys are
    // its own (keynav::droppedDown), `current` ringed; Enter or Space
    // chooses the one ringed, as its tap does; Escape calls `close`. Gone
    // with the ring still in it (a choice by the keys, Escape), it leaves
    // the ring on `opener`.
    void droppedDown(View* opener, int current, std::function<void()> close);
    void droppedDownGone();
    [[nodiscard]] bool isDroppedDown() const { return m_dropDownOpen; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawFrame(GraphicsContext& context, const RectF& rect);
    void drawAxis(GraphicsContext& context, const RectF& rect);
    void drawContents(GraphicsContext& context, const RectF& rect);

    // The button's tap: menuItemAction() on the next pass of the run loop.
    void menuAcction(Button& button);
    void menuItemAction(Button& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTo(qreal y, bool animated);
    void reportItem(int index);
    // As a tap on the item: reported on the next pass of the run loop.
    void reportSoon(int index);
    void watchEscape(bool on);

    QStringList m_menuItemsArray;
    QStringList m_menuItemsIcnArray;
    QColor m_fillColor;
    int m_rowNum = 1;
    int m_colNum = 1;
    SizeF m_btnSize{70, 55};
    PointF m_menuShowPos;
    PointF m_menuHiddenPos;
    bool m_isShowBorder = false;
    bool m_watchingEscape = false;
    bool m_dropDownOpen = false;
    CustomMenuOperation* m_operation = nullptr;
};

class WTCustomMenuOperation {
public:
    virtual ~WTCustomMenuOperation() = default;
    // The button's tag is the item's index.
    virtual void WTmenuItemClick(Button* button) = 0;
};

class WTCustomMenuView : public ViewBase {
public:
    WTCustomMenuView(const RectF& frame, ViewBaseController* controller);

    void attach(WTCustomMenuOperation* operation) { m_operation = operation; }
    [[nodiscard]] QStringList menuItemsArray() const { return m_menuItemsArray; }
    void setMenuItemsArray(const QStringList& items) { m_menuItemsArray = items; }
    [[nodiscard]] int rowNum() const { return m_rowNum; }
    void setRowNum(int rows) { m_rowNum = rows; }
    [[nodiscard]] int colNum() const { return m_colNum; }
    void setColNum(int columns) { m_colNum = columns; }
    // The buttons of the last drawing.
    [[nodiscard]] QList<Button*> btnItemArray() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawAxis(GraphicsContext& context, const RectF& rect);
    void drawContents(GraphicsContext& context, const RectF& rect);
    void menuAcction(Button& button);

private:
    QStringList m_menuItemsArray;
    QList<QPointer<Button>> m_btnItemArray;
    int m_rowNum = 1;
    int m_colNum = 1;
    WTCustomMenuOperation* m_operation = nullptr;
};

#pragma once
// ScrollViewToolBar: the category bar at the bottom of the market list
// screens. One horizontally scrolling row of pill-shaped tabs (the
// categories of the list, titles given by the host) between a left and a
// right page button that move the row by one row width, wrapping around at
// both ends.
//
// A tapped tab goes to the operation as scrollToolBarItemClick() with the
// tab button (its tag is the tag base plus its index) and the bar type; the
// host then highlights it with setHighlightSelectedItem() and scrolls the row
// itself. The bar does not change its selection on its own.
//
// Layout happens when the bar is drawn: each drawing pass lays out the page
// buttons and the row for the bar's bounds and rebuilds the tabs, so the host
// configures the bar (tag base, tab width, titles) and calls setNeedsDisplay().
// setScrollBarFrame() rebuilds the tabs for the row's current frame at once.
//
// Geometry: with a row W points wide, a page is W wide and holds
// trunc(W / itemWidth) tabs; tab i starts at i * itemWidth. A tab width of 0,
// or a row narrower than one tab, has no whole tab per page: the tabs then
// lie side by side in a content as wide as all of them, and the row starts at
// its left end.
//
// The operation is not owned; taps do nothing without one. Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

class ScrollViewToolBarOperation;

class ScrollViewToolBar : public ViewBase {
public:
    static constexpr int kPrevPageTag = 2;
    static constexpr int kNextPageTag = 3;
    static constexpr qreal kDefaultPageBtnWidth = 31;  // points
    static constexpr int kDefaultDspBtnNum = 3;
    static constexpr int kFontSize = 14;  // tab titles, points
    // The market list screens' tabs: their width upright (kDefaultDspBtnNum
    // shown at once) and on the side (kLandscapeDspBtnNum shown).
    static constexpr int kPortraitItemWidth = 86;
    static constexpr int kLandscapeItemWidth = 110;
    static constexpr int kLandscapeDspBtnNum = 4;

    // Creates the page buttons (empty frames until the first drawing) and the
    // row, framed for the default page button width.
    ScrollViewToolBar(const RectF& frame, ViewBaseController* controller);
    ~ScrollViewToolBar() override;
    // A market list screen's category bar at `frame`, added to `parent`:
    // upright-width tabs and default page buttons, its taps going to
    // `operation`.
    static ScrollViewToolBar* addListBar(View* parent, const RectF& frame, ViewBaseController* controller,
                                         ScrollViewToolBarOperation* operation);

    void attach(ScrollViewToolBarOperation* operation) { m_operation = operation; }
    [[nodiscard]] ScrollViewToolBarOperation* barOperation() const { return m_operation; }

    // Replaces the titles; the tabs follow at setScrollBarFrame() or the next
    // drawing pass.
    void setScrollBarItems(const QStringList& items);
    [[nodiscard]] const QStringList& scrollItemArray() const { return m_scrollItemArray; }
    [[nodiscard]] int getCountOfItems() const { return int(m_scrollItemArray.size()); }
    // The tab buttons now shown, in order.
    [[nodiscard]] QList<Button*> btnItemArray() const;
    // Tab `index`, or nullptr when there is no such tab.
    [[nodiscard]] Button* itemButton(int index) const;

    void setItemWidthInBar(int width) { m_itemWidth = width; }
    [[nodiscard]] int getItemWidthInBar() const { return m_itemWidth; }
    [[nodiscard]] int itemWidth() const { return m_itemWidth; }
    void setItemWidth(int width) { m_itemWidth = width; }
    // Tab i gets tag `tag` + i.
    void setBarButtonTagBeginPos(int tag) { m_scrollBarBtnTag = tag; }
    [[nodiscard]] int scrollBarBtnTag() const { return m_scrollBarBtnTag; }
    void setScrollBarBtnTag(int tag) { m_scrollBarBtnTag = tag; }

    // Tabs meant to be visible at once; with autoCalcBtnWidth the page
    // buttons take half of what they leave of the bar's width each.
    [[nodiscard]] int dspBtnNum() const { return m_dspBtnNum; }
    void setDspBtnNum(int count) { m_dspBtnNum = count; }
    // The list screens' tab width and tabs shown for the orientation.
    void fitTabsToOrientation(bool landscape)
    {
        m_itemWidth = landscape ? kLandscapeItemWidth : kPortraitItemWidth;
        m_dspBtnNum = landscape ? kLandscapeDspBtnNum : kDefaultDspBtnNum;
    }
    [[nodiscard]] bool autoCalcBtnWidth() const { return m_autoCalcBtnWidth; }
    void setAutoCalcBtnWidth(bool automatic) { m_autoCalcBtnWidth = automatic; }
    // The page buttons' width: set by each drawing pass (computed, or 31
    // without autoCalcBtnWidth); never negative.
    [[nodiscard]] qreal pageBtnWidth() const { return m_pageBtnWidth; }
    void setPageBtnWidth(qreal width) { m_pageBtnWidth = width; }

    // The highlighted tab; -1 (or any index without a tab) highlights none.
    [[nodiscard]] int curSelIndex() const { return m_curSelIndex; }
    void setCurSelIndex(int index) { m_curSelIndex = index; }

    // Rebuilds the tabs for the row's frame, sets the row's content to whole
    // pages and scrolls it to the page of the highlighted tab.
    void setScrollBarFrame();
    // Restyles every tab with tab `index` highlighted; the row stays where it
    // is (hosts scroll it themselves).
    void setHighlightSelectedItem(int index);

    // Pass-throughs to the row.
    void setScrollBarContentsOffset(const PointF& offset, bool animated);
    [[nodiscard]] RectF getScrollBarFrame() const;
    [[nodiscard]] ScrollView* getScrollBarObject() const { return m_scrollBar.data(); }
    void setScrollBarPagingEnabled(bool enabled);

    void setPageBtnHidden(bool hidden);
    [[nodiscard]] Button* btnPrevPage() const { return m_btnPrevPage.data(); }
    [[nodiscard]] Button* btnNextPage() const { return m_btnNextPage.data(); }

    // Passed with every tab report.
    void setScrollBarType(int type) { m_barTypeIndex = type; }
    [[nodiscard]] int getScrollBarType() const { return m_barTypeIndex; }
    // Off: no tabs are built from the titles.
    void setItemContentsEnable(bool enabled) { m_isUseItemContents = enabled; }
    [[nodiscard]] bool getScrollBarStaus() const { return m_isEnableScrollToolBar; }
    [[nodiscard]] int getBtn1Index() const { return m_btn1Index; }
    [[nodiscard]] int getBtn2Index() const { return m_btn2Index; }

    // Control actions.
    // A tab: tells the operation.
    void scrollbarItemAction(Button& item);
    // A bar button: tells the operation its index (the second one for a
    // non-zero tag) unless that index is -1.
    void scrollBarBtnAction(Button& button);
    void scrollBarTouchDown(Button& button);
    // The page buttons: left (tag 2) one row width back, from the first page
    // to the last; right (tag 3) one forward, from the last page to the
    // first. Animated; the vertical offset stays.
    void pageAction(Button& button);

    // Rebuilds the bar: background, page buttons, row and tabs.
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    [[nodiscard]] Button* makePageButton(int tag, const QString& image);
    // Whole tabs per page of a row `rowWidth` wide; 0 when not even one fits.
    [[nodiscard]] int itemsPerPage(qreal rowWidth) const;
    void styleItem(Button& item, int index, bool highlighted, qreal rowHeight) const;
    void removeItemButtons();

    QPointer<Button> m_btnPrevPage;
    QPointer<Button> m_btnNextPage;
    QPointer<ScrollView> m_scrollBar;
    QStringList m_scrollItemArray;
    QList<QPointer<Button>> m_btnItemArray;
    ScrollViewToolBarOperation* m_operation = nullptr;
    int m_itemWidth = 0;
    int m_dspBtnNum = kDefaultDspBtnNum;
    bool m_autoCalcBtnWidth = true;
    qreal m_pageBtnWidth = kDefaultPageBtnWidth;
    int m_curSelIndex = -1;
    int m_scrollBarBtnTag = 0;
    int m_barTypeIndex = 0;
    bool m_isUseItemContents = true;
    bool m_isEnableScrollToolBar = false;
    int m_btn1Index = -1;
    int m_btn2Index = -1;
};

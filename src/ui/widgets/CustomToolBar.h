#pragma once
// CustomToolBar: a one-row accordion of button groups. Each group has a
// group button with its title and a row of item buttons; one group at a
// time is expanded: its items show in a horizontally scrolling strip, the
// group buttons of the groups before it stand at the left edge, those after
// it at the right edge. A group with more items than nScrollItemCount is
// paged: a left and a right page button beside its strip move it a strip
// width at a time, wrapping around at both ends. A tapped item becomes its
// group's selected item (drawn as a white pill).
//
// CustomToolBarPopMenu keeps all groups in one place: a switch button at the
// left edge shows the current group's title and "▲"; only the current
// group's strip shows. Tapping the switch button only tells the host, which
// shows its own group chooser and later expands the chosen group.
//
// Configuration: the host describes each group (addDicObject) and lists the
// groups' first item tags (addBeginTagObjectsFromArray), sets dspTotal and
// the sizes, then redraws: the bar rebuilds its buttons whenever it is
// drawn, restoring the described selection ("selIndex", which every later
// selection replaces) and expanding curGroupBtnIndex. Tag rules: group g's
// items carry tags 50 * g + j, its group button "BtnBeginTag", its page
// buttons "BtnBeginTag" + 1 and + 2.
//
// A strip narrower than one item (or an item width of 0) has one page.
//
// The operation is not owned. Main thread only.

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class Button;
class CustomToolBar;
class ScrollView;

class CustomToolBarOperation {
public:
    virtual ~CustomToolBarOperation() = default;
    // A group button was tapped and its group is expanding (the pop-menu
    // bar: the switch button was tapped and nothing else happened).
    virtual void groupBtnClick(CustomToolBar* toolBar, Button* sender) = 0;
    // An item was tapped and made the selected one; beginTag is its group's
    // first item tag (-1 without begin tags).
    virtual void customToolBarItemClick(CustomToolBar* toolBar, Button* sender, int beginTag) = 0;
};

class CustomToolBar : public View {
public:
    // Keys of a group description.
    static const QString kBtnTitle;      // QString: group button title
    static const QString kBtnBeginTag;   // int: group button tag
    static const QString kItemBeginTag;  // int: tag of item 0
    static const QString kScrollItems;   // QStringList: item titles
    static const QString kSelIndex;      // int, optional: item selected at layout
    static constexpr int kTagSpan = 50;  // item tags of one group

    explicit CustomToolBar(const RectF& frame);
    ~CustomToolBar() override;

    void attach(CustomToolBarOperation* operation) { m_operation = operation; }
    [[nodiscard]] CustomToolBarOperation* operation() const { return m_operation; }

    // ----- configuration (the host redraws afterwards)
    void addDicObject(const QVariantMap& description, int group);
    void addBeginTagObjectsFromArray(const QList<int>& tags);
    void setDspTotal(int total) { m_dspTotal = total; }
    [[nodiscard]] int dspTotal() const { return m_dspTotal; }
    void setFontsize(int size) { m_fontsize = size; }
    [[nodiscard]] int fontsize() const { return m_fontsize; }
    void setScrollItemCountInPage(int count) { m_nScrollItemCount = count; }
    [[nodiscard]] int nScrollItemCount() const { return m_nScrollItemCount; }
    void setScrollItemWidth(qreal width) { m_nScrollItemWidth = width; }
    [[nodiscard]] qreal nScrollItemWidth() const { return m_nScrollItemWidth; }
    // Kept for the host; every item is nScrollItemWidth wide.
    void setNoneScrollItemWidth(qreal width) { m_nNonScrollItemWidth = width; }
    [[nodiscard]] qreal nNonScrollItemWidth() const { return m_nNonScrollItemWidth; }
    void setGroupBtnWidth(qreal width) { m_nGroupBtnWidth = width; }
    [[nodiscard]] qreal nGroupBtnWidth() const { return m_nGroupBtnWidth; }
    void setFlipPageBtnWidth(qreal width) { m_nFlipPageBtnWidth = width; }
    [[nodiscard]] qreal nFlipPageBtnWidth() const { return m_nFlipPageBtnWidth; }
    void setHiddenBackgroundImg(bool hidden) { m_isHiddenBackgroundImg = hidden; }
    [[nodiscard]] bool isHiddenBackgroundImg() const { return m_isHiddenBackgroundImg; }
    // The group expanded at the end of each layout.
    void setGroupBtnIndex(int group) { m_curGroupBtnIndex = group; }
    [[nodiscard]] int curGroupBtnIndex() const { return m_curGroupBtnIndex; }
    void setHiddenToolBar(bool hidden) { setHidden(hidden); }

    // Empties the descriptions and every list.
    void clearData();
    // Takes the background, the containers and the strips out of the bar.
    void clearViews();

    // ----- state of the last layout
    [[nodiscard]] View* baseView() const { return m_baseView; }
    [[nodiscard]] ImageView* infoBGView() const { return m_infoBGView; }
    [[nodiscard]] const QList<View*>& subViewsArray() const { return m_subViewsArray; }
    [[nodiscard]] const QList<ScrollView*>& scrollViewsArray() const { return m_scrollViewsArray; }
    [[nodiscard]] const QList<int>& itemBeginTagArray() const { return m_itemBeginTagArray; }
    [[nodiscard]] const QList<Button*>& btnSelArray() const { return m_btnSelArray; }
    [[nodiscard]] const QList<int>& currentSelBtnArray() const { return m_currentSelBtnArray; }
    [[nodiscard]] const QList<bool>& scrollVStatusArray() const { return m_scrollVStatusArray; }
    [[nodiscard]] qreal itemWidth() const { return m_itemWidth; }
    // The group button, page button or item with the tag in group g's
    // container, or nullptr.
    [[nodiscard]] Button* buttonInGroup(int group, int tag) const;
    // The group button of the group expanded at the last layout, or nullptr.
    [[nodiscard]] Button* currentGroupButton() const;

    // ----- operations
    virtual void expandToolBar(int group, bool animate);
    void expandLeft(int group, bool animate);
    void expandRight(int group, bool animate);
    void setSelBtnStatus(int group, int btnIdx);
    // Scrolls a paged group's strip, without animation, to the page of the
    // item; an unpaged group is left alone.
    void setToolBarOffsetBtnIdx(int group, int btnIdx);
    // Sets the strip's offset to the page, paged or not.
    void setToolBarOffsetCurPage(int group, int curPage);

    // ----- button actions
    void grouBtnAction(Button& button);
    void btnItemAction(Button& button);
    void pageAction(Button& button);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawContents(const RectF& rect);

protected:
    // The variant's frames, in container coordinates, and its items per
    // page (0: none fits).
    virtual RectF containerFrame(int group, int groups, qreal W, qreal H) const;
    virtual RectF stripFrame(bool paged, int groups, qreal W, qreal H) const;
    virtual RectF leftPageFrame(qreal stripWidth, qreal H) const;
    virtual RectF rightPageFrame(qreal stripWidth, qreal H) const;
    virtual RectF itemFrame(int index, qreal w, qreal H) const;
    virtual int itemsPerPage(qreal stripWidth, qreal w) const;
    // Builds the group button and background of a container (the pop-menu
    // bar's containers have neither).
    virtual void decorateContainer(View* container, const QVariantMap& description, qreal H);
    [[nodiscard]] QVariantMap description(int group) const { return m_mToolBarItemDic.value(group); }
    // The start of the page that holds the item.
    [[nodiscard]] qreal pageOffsetForItem(int group, int index) const;
    void scrollToSelectedPage(int group, bool animate);
    [[nodiscard]] int containerCount() const { return int(m_subViewsArray.size()); }
    Button* makeButton(int tag, const QString& title, const RectF& frame);

    CustomToolBarOperation* m_operation = nullptr;

private:
    void styleItem(Button* item, bool selected) const;
    void moveContainers(const QList<std::pair<View*, qreal>>& moves, bool animate);

    View* m_baseView;
    QPointer<ImageView> m_infoBGView;
    QMap<int, QVariantMap> m_mToolBarItemDic;
    QList<View*> m_subViewsArray;
    QList<QPointer<View>> m_builtContainers;  // what clearViews discards, even after clearData
    QList<ScrollView*> m_scrollViewsArray;
    QList<int> m_itemBeginTagArray;
    QList<Button*> m_btnSelArray;
    QList<int> m_currentSelBtnArray;
    QList<bool> m_scrollVStatusArray;
    int m_nScrollItemCount = 5;
    qreal m_nScrollItemWidth = 60;
    qreal m_nNonScrollItemWidth = 50;
    qreal m_nGroupBtnWidth = 60;
    qreal m_nFlipPageBtnWidth = 30;
    int m_curGroupBtnIndex = 0;
    qreal m_itemWidth = 50;
    bool m_isHiddenBackgroundImg = false;
    int m_fontsize = 14;
    int m_dspTotal = 0;
};

class CustomToolBarPopMenu : public CustomToolBar {
public:
    explicit CustomToolBarPopMenu(const RectF& frame);

    [[nodiscard]] Button* switchBtn() const { return m_switchBtn; }
    // "<text>▲".
    void setSwitchBtnTitle(const QString& text);
    void switchBtnAction(Button& button);

    void expandToolBar(int group, bool animate) override;
    // Shows container g alone.
    void expandShow(int group, bool animate);

protected:
    RectF containerFrame(int group, int groups, qreal W, qreal H) const override;
    RectF stripFrame(bool paged, int groups, qreal W, qreal H) const override;
    RectF leftPageFrame(qreal stripWidth, qreal H) const override;
    RectF rightPageFrame(qreal stripWidth, qreal H) const override;
    RectF itemFrame(int index, qreal w, qreal H) const override;
    int itemsPerPage(qreal stripWidth, qreal w) const override;
    void decorateContainer(View* container, const QVariantMap& description, qreal H) override;

private:
    Button* m_switchBtn;
};

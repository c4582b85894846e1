#pragma once
// Tab strips: two to four equal tab buttons, 35 points high, over a
// background picture, with a thin line along the bottom, short separators
// between the tabs and a small marker that slides under the selected tab.
// The selected tab's title is gold, the others white. A tap selects the tab
// and hands the tapped button to the delegate (ButtonItemsOperation).
//
// Variants:
// - CMButtonItemsView: three fixed tabs (tags 0-2).
// - CMButtonItemsViewEx: "全部回答", "我的提问", "我要提问"; the third tab
//   is a picture button that neither moves the marker nor recolours.
// - CMButtonItemsViewWithThreeItem: three given titles (initButtoms).
// - CMButtonItemsViewWithFourItem: two text tabs and two picture tabs.
// - CMButtonItemsViewWithTwoItem: two given titles (tags 11 and 12); its
//   marker stays hidden and the selection shows in the title colours alone.
// - CMButtonItemsViewWithTwoItemIOS7: the same in a flat look.
//
// Positions follow the width of the screen's application frame, not the
// strip's own frame (which may be narrower or lower), until
// resetButtonsFrame() supplies a width.
//
// The delegate is not owned. Main thread only.

#include "ui/shell/ViewBase.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class Button;
class ImageView;

class ButtonItemsOperation {
public:
    virtual ~ButtonItemsOperation() = default;
    virtual void buttonItemsClick(Button* button) = 0;
};

class CMButtonItemsView : public ViewBase {
public:
    static constexpr qreal kHeight = 35;

    // Builds the three fixed tabs.
    CMButtonItemsView(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] const QList<Button*>& btnsArray() const { return m_btnsArray; }
    [[nodiscard]] ImageView* imgbgView() const { return m_imgbgView; }
    [[nodiscard]] View* backgroundView() const { return m_background; }
    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }
    [[nodiscard]] ButtonItemsOperation* delegate() const { return m_delegate; }
    void setDelegate(ButtonItemsOperation* delegate) { m_delegate = delegate; }

    // Retitles a tab; an index without a tab is ignored.
    void setTitle(const QString& title, int forSegmentAtIndex);
    // Moves the view to the rectangle in 0.3 s, ease in and out.
    void showBtnAnimation(View* view, const RectF& rect);
    virtual void btnAction(Button& button);

    // Title colours.
    [[nodiscard]] static QColor selectedColor();

protected:
    struct NoBuild {};
    CMButtonItemsView(const RectF& frame, ViewBaseController* controller, NoBuild);

    // The width positions follow.
    [[nodiscard]] qreal stripWidth() const { return m_width; }
    void setStripWidth(qreal width) { m_width = width; }
    // Builds background, tabs (k of W/k), marker under tab `markerAt`,
    // separators and bottom line.
    void buildStrip(const QStringList& titles, const QList<int>& tags, int markerAt);
    // The background under the tabs; an image view of "centerBtnsBg.png".
    virtual View* makeBackground(const RectF& frame);
    [[nodiscard]] RectF markerFrame(int index) const;
    // Every title white, then tab `index` gold (no tab: none).
    virtual void recolour(int index);
    // Moves the marker under tab `index` and recolours: the base's tap.
    void selectTab(int index);
    void reportTap(Button& button);
    [[nodiscard]] int indexOfTab(const Button* button) const { return int(m_btnsArray.indexOf(button)); }

    QList<Button*> m_btnsArray;
    ImageView* m_imgbgView = nullptr;
    View* m_background = nullptr;
    View* m_bottomLine = nullptr;
    QList<View*> m_separators;
    // Tabs from the left that move the marker and recolour when tapped.
    int m_markerTabs = 3;

private:
    void initButtoms();

    ButtonItemsOperation* m_delegate = nullptr;
    qreal m_width;
    int m_currentIndex = 0;
};

class CMButtonItemsViewEx : public CMButtonItemsView {
public:
    CMButtonItemsViewEx(const RectF& frame, ViewBaseController* controller);
};

class CMButtonItemsViewWithThreeItem : public CMButtonItemsView {
public:
    CMButtonItemsViewWithThreeItem(const RectF& frame, ViewBaseController* controller);
    void initButtoms(const QString& text1, const QString& text2, const QString& text3);
    [[nodiscard]] int selectedSegmentIndex() const { return m_selectedSegmentIndex; }
    void setSelectedSegmentIndex(int index);

private:
    int m_selectedSegmentIndex = 0;
};

class CMButtonItemsViewWithFourItem : public CMButtonItemsView {
public:
    CMButtonItemsViewWithFourItem(const RectF& frame, ViewBaseController* controller);
    [[nodiscard]] int selectedSegmentIndex() const { return m_selectedSegmentIndex; }
    void setSelectedSegmentIndex(int index);

protected:
    void recolour(int index) override;

private:
    int m_selectedSegmentIndex = 0;
};

class CMButtonItemsViewWithTwoItem : public CMButtonItemsView {
public:
    static constexpr int kBackgroundTag = 10;
    static constexpr int kFirstTabTag = 11;
    static constexpr int kSecondTabTag = 12;
    static constexpr int kMarkerTag = 13;
    static constexpr int kSeparatorTag = 14;
    static constexpr int kBottomLineTag = 15;

    CMButtonItemsViewWithTwoItem(const RectF& frame, ViewBaseController* controller);
    virtual void initButtoms(const QString& text1, const QString& text2);
    [[nodiscard]] int selectedSegmentIndex() const { return m_selectedSegmentIndex; }
    // 0 or 1 (when not the current index) selects that tab; -1 shows no
    // tab selected and keeps the indexes; anything else does nothing.
    void setSelectedSegmentIndex(int index);
    // Lays the strip out again for the rectangle's width.
    void resetButtonsFrame(const RectF& rect);
    void btnAction(Button& button) override;

protected:
    // The tags of the two tabs.
    [[nodiscard]] virtual QList<int> tabTags() const { return {kFirstTabTag, kSecondTabTag}; }

private:
    int m_selectedSegmentIndex = 0;
};

class CMButtonItemsViewWithTwoItemIOS7 : public CMButtonItemsViewWithTwoItem {
public:
    CMButtonItemsViewWithTwoItemIOS7(const RectF& frame, ViewBaseController* controller);
    void initButtoms(const QString& text1, const QString& text2) override;

protected:
    QList<int> tabTags() const override { return {0, 1}; }
    View* makeBackground(const RectF& frame) override;
    void recolour(int index) override;
};

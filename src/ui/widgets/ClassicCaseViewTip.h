#pragma once
// The help overlay: a full-screen black overlay with a short illustrated
// guide, either pages of pictures the user swipes through sideways (with a
// page control and a close button) or one long column of cases (title,
// text, picture) scrolled vertically. Swiping past the last page by more
// than 20 points, or pressing "关闭", slides the overlay out to the left and
// removes it.
//
// ClassicCaseViewTip is the overlay; ClassicCaseView draws the pages inside
// its scroll view and reports the content size it drew, on which the
// overlay opens on page (or case) showIndex. The creator fills the case
// view's arrays, sets the page count, adds the overlay to the window and
// redraws the case view. A removed overlay deletes itself.
//
// While it is up the overlay takes the keyboard, so that no key reaches the
// screen beneath it: Escape, Enter or Space close it as "关闭" does; the
// arrows and PageUp/PageDown turn the pages (past the last page they close
// it, as a swipe does) or step through the cases.
//
// Main thread only.

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class Button;
class ClassicCaseView;
class PageControl;

class ClassicCaseViewOperation {
public:
    virtual ~ClassicCaseViewOperation() = default;
    virtual void changeScrollViewContentSize(ClassicCaseView* caseView, const SizeF& size) = 0;
};

class ClassicCaseView : public View {
public:
    explicit ClassicCaseView(const RectF& frame);

    [[nodiscard]] bool isVertScroll() const { return m_isVertScroll; }
    void setIsVertScroll(bool vertical) { m_isVertScroll = vertical; }
    // Vertical mode: one title, text and picture per case (the titles
    // decide how many).
    void setTitleArray(const QStringList& titles) { m_titleArray = titles; }
    void setContentArray(const QStringList& texts) { m_contentArray = texts; }
    // Picture names, one per page or case.
    void setImgArray(const QStringList& names) { m_imgArray = names; }
    [[nodiscard]] const QStringList& imgArray() const { return m_imgArray; }
    // Where each page or case starts along the scroll direction; filled
    // by drawing.
    [[nodiscard]] const QList<int>& offsetArray() const { return m_offsetArray; }
    [[nodiscard]] int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    void setCaseViewDelegate(ClassicCaseViewOperation* delegate) { m_delegate = delegate; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QStringList m_titleArray;
    QStringList m_contentArray;
    QStringList m_imgArray;
    QList<int> m_offsetArray;
    ClassicCaseViewOperation* m_delegate = nullptr;
    int m_fontSize = 14;
    bool m_isVertScroll = false;
};

class ClassicCaseViewTip : public View, public ClassicCaseViewOperation, public ScrollViewDelegate {
public:
    static constexpr qreal kCloseOvershoot = 20;  // points past the last page that arm closing

    ClassicCaseViewTip(const RectF& frame, bool isVertical, int index);
    ~ClassicCaseViewTip() override;

    [[nodiscard]] ScrollView* scrollV() const { return m_scrollV; }
    [[nodiscard]] ClassicCaseView* caseView() const { return m_caseView; }
    [[nodiscard]] PageControl* pageCtrl() const { return m_pageCtrl; }
    [[nodiscard]] Button* closeBtn() const { return m_closeBtn; }
    [[nodiscard]] int showIndex() const { return m_showIndex; }
    [[nodiscard]] bool closeTipView() const { return m_closeTipView; }

    void changeScrollViewContentSize(ClassicCaseView* caseView, const SizeF& size) override;
    void scrollViewDidScroll(ScrollView& view) override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;
    void btnAction(Button& button);
    // Slides the overlay out to the left, then removeAction.
    void removeHelpTipView();
    // Shows the status bar again and removes (and deletes) the overlay.
    void removeAction();
    void showCaseView(int index) { Q_UNUSED(index); }
    // The page (or case) shown: the last whose start the scroll has reached.
    [[nodiscard]] int shownIndex() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(int key);
    void turnTo(int index);

    ScrollView* m_scrollV;
    ClassicCaseView* m_caseView;
    PageControl* m_pageCtrl = nullptr;
    Button* m_closeBtn;
    int m_showIndex;
    bool m_closeTipView = false;
    bool m_vertical;
    bool m_watchingKeys = false;
    bool m_closing = false;
};

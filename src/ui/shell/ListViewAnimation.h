#pragma once
// ListViewAnimation: the strip above or below the rows of a paged list that
// follows a pull beyond the rows' end: an arrow that turns when letting go
// would turn the page, a prompt line, a line naming the rows of the other
// page ("查看 31~60条(共 95条)") and a spinner while that page loads.
//
// The strip only shows what it is told; the page-turn state machine lives
// in its list (ScrollTableListViewBase). startPos is the 0-based first row
// of the page a release would load, endPos the row after its last,
// totalCount the list's length. Main thread only.

#include "platform/ui/Text.h"
#include "platform/ui/View.h"

class ActivityIndicatorView;
class Image;
class ImageView;
class Label;

// The alignment a number stands for in the lists' items and strips: 0 left,
// 1 centred, anything else right.
[[nodiscard]] inline TextAlignment alignmentOf(int value)
{
    switch (value) {
    case 0:
        return TextAlignment::Left;
    case 1:
        return TextAlignment::Center;
    default:
        return TextAlignment::Right;
    }
}

class ListViewAnimation : public View {
public:
    // Transparent; the two lines, the arrow and the spinner laid out from
    // the frame's width (x0 = 0.3 of it).
    explicit ListViewAnimation(const RectF& frame);

    [[nodiscard]] Label* topLabTxt() const { return m_topLabTxt; }
    [[nodiscard]] Label* bottomLabTxt() const { return m_bottomLabTxt; }
    [[nodiscard]] ImageView* arrowImag() const { return m_arrowImag; }
    [[nodiscard]] ActivityIndicatorView* activityV() const { return m_activityV; }

    // The rectangle whose width lays the contents out.
    [[nodiscard]] RectF rtScroll() const { return m_rtScroll; }
    void setRtScroll(const RectF& rect) { m_rtScroll = rect; }
    [[nodiscard]] int animationHeight() const { return m_animationHeight; }
    void setAnimationHeight(int height) { m_animationHeight = height; }
    [[nodiscard]] int arrowWidth() const { return m_arrowWidth; }
    void setArrowWidth(int width) { m_arrowWidth = width; }
    [[nodiscard]] int arrowHeight() const { return m_arrowHeight; }
    void setArrowHeight(int height) { m_arrowHeight = height; }
    [[nodiscard]] int activeHeight() const { return m_activeHeight; }
    void setActiveHeight(int height) { m_activeHeight = height; }
    [[nodiscard]] int startPos() const { return m_startPos; }
    void setStartPos(int pos) { m_startPos = pos; }
    [[nodiscard]] int endPos() const { return m_endPos; }
    void setEndPos(int pos) { m_endPos = pos; }
    [[nodiscard]] int totalCount() const { return m_totalCount; }
    void setTotalCount(int count) { m_totalCount = count; }

    // Lays the contents out again from rtScroll (x0 = 0.32 of its width).
    void resizeContentsView();

    // Loading: spinner on, arrow hidden, "正在下载数据..." over the range.
    void startRefreshAction();
    // Loading, for hosts that count pages: the lower line alone says
    // "正在下载数据..." (the numbers are not used).
    void startRefreshAction(int page, int pageCount);
    // At rest: spinner off, arrow shown, the pull prompt of the strip over
    // the range.
    void endRefreshAction(bool top);
    // At rest, for hosts that count rows: "下拉查看前n条数据" /
    // "上拉查看后n条数据" in the lower line, the upper line empty.
    void endRefreshAction(bool top, int pageCount);
    // The arrow turns half round in 0.3 s; with isChangeText the upper line
    // reads "松开立即刷新数据...".
    void changArrowAnimate(int unused, bool isChangeText);
    // The arrow turns back; with isChangeText the upper line shows the pull
    // prompt of the strip.
    void resetArrowAnimate(bool top, bool isChangeText);
    void resetAnimateView();

    void setArrowImage(const Image& image);
    void setTopLabelTxt(const QString& text);
    void setBottomLabelText(const QString& text);
    void setTopLabelTextColor(const QColor& color);
    void setBottomLabelTextColor(const QColor& color);
    void setTopLabelTextFont(const QFont& font);
    void setBottomLabelTextFont(const QFont& font);
    // Text-alignment numbering: 0 left, 1 centred, 2 right.
    void setTopLabeltextAligment(int alignment);
    void setBottomLabeltextAligment(int alignment);
    // New size, same x and bottom edge.
    void setTopLabelFrameSize(const SizeF& size);
    void setBottomLabelFrameSize(const SizeF& size);

    // The prompt of a strip at rest, and the range line.
    [[nodiscard]] static QString pullPrompt(bool top);
    [[nodiscard]] QString rangeText() const;

private:
    Label* m_topLabTxt;
    Label* m_bottomLabTxt;
    ImageView* m_arrowImag;
    ActivityIndicatorView* m_activityV;
    RectF m_rtScroll;
    int m_animationHeight = 49;
    int m_arrowWidth = 25;
    int m_arrowHeight = 40;
    int m_activeHeight = 16;
    int m_startPos = 0;
    int m_endPos = 0;
    int m_totalCount = 0;
};

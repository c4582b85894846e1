/*
 * Shows a paged list whose first column stays put while the others scroll sideways. Two tables
 * stand at full content height inside one vertical body scroller, and the title scroller and the
 * column scroller copy each other's sideways offset. reloadTitle() and reloadContents() lay
 * everything out from m_Fields and m_rows and do nothing without fields. A pull, wheel turn or key
 * that changes the page parks the body on a strip and asks for the rows; m_FlipPageType carries
 * this state: 0 idle, 1 loading from the top strip, 2 loading from the bottom strip, 4 returned to
 * the top.
 */
#include "ui/trade-framework/WTListView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ViewBase.h"
#include "ui/shell/WholeRowKeys.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTListViewAnimation.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/leftLabelCell.h"


#include <algorithm>
#include <cmath>

namespace {

const QString kRowCellId = QStringLiteral("Cell");
constexpr qreal kMarkerWidth = 10;
// Room each side of a scrolled column's text.
constexpr int kScrolledCellPadding = 4;

ScrollView* plainScroller()
{
    auto* scroller = new ScrollView();
    scroller->setBackgroundColor(clearColor());
    return scroller;
}

void styleTable(WTMYUITableView* table, WTListView* list)
{
    table->setBackgroundColor(clearColor());
    table->setSeparatorColor(palette::kListSeparator);
    table->setTableDelegate(list);
    table->setDataSource(list);
    table->setBounces(false);
    table->setAlwaysBounceHorizontal(false);
    table->setRowHeight(WTListView::kRowHeight);
    // Rows are coloured and taken through the row touch callbacks at the end of this class
    // instead.
    table->setAllowsSelection(false);
    table->attach(list);
}

// A cell's text in its column: a long one shrinks first, then loses its
// middle, so names that share a long beginning (a product series) stay
// apart rather than all ending in the same "…".
void fitCellText(Label* label)
{
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(11);
    label->setLineBreakMode(LineBreakMode::MiddleTruncation);
}

// A column's title: the column less a marker's width at each side, so that
// the column-scroll markers over the header's edges never stand on its text
// while the columns rest on a column's edge. A title wider than that
// shrinks.
RectF titleFrame(qreal x, qreal width, qreal height)
{
    // A column at 80 that is 80 wide gets a title at 90, 60 wide; a column narrower than two
    // markers gets width 0, not a negative one.
    return RectF(x + kMarkerWidth, 0, std::max<qreal>(0, width - 2 * kMarkerWidth), height);
}

} // namespace

// The cell of the scrolled columns: one label per column, kept with the
// cell and reused by its next row (making labels afresh for every row
// costs a widget each).
class WTListView::ScrolledRowCell : public WTMYUITableViewCell<TableViewCell> {
public:
    using WTMYUITableViewCell<TableViewCell>::WTMYUITableViewCell;

    Label* label(int index)
    {
        // Labels are added up to the index asked for and stay with the cell, so a label's index is
        // fixed: label 0 shows field 1, as field 0 is in the frozen table.
        while (m_labels.size() <= index) {
            auto* label = new Label();
            label->setBackgroundColor(clearColor());
            fitCellText(label);
            contentView()->addSubview(label);
            m_labels.append(label);
        }
        return m_labels.at(index);
    }
    void hideLabelsFrom(int index)
    {
        for (qsizetype i = index; i < m_labels.size(); ++i)
            m_labels.at(i)->setHidden(true);
    }
    [[nodiscard]] int shownLabels() const
    {
        int shown = 0;
        for (const Label* label : m_labels)
            shown += label->isHidden() ? 0 : 1;
        return shown;
    }

private:
    QList<Label*> m_labels;
};

QColor WTListView::highlightColor()
{
    return palette::kListHighlight;
}

QColor WTListView::headerBackgroundColor()
{
    return palette::kListHeaderBackground;
}

QColor WTListView::headerTextColor()
{
    return palette::kListHeaderText;
}

WTListView::WTListView(const RectF& frame, ViewController* controller)
    : WTViewBase(frame, controller),
      m_background(new WT_BG(RectF(0, 0, frame.width(), frame.height()))),
      m_LScrollV(plainScroller()),
      m_RScrollV(plainScroller()),
      m_LTableV(new WTMYUITableView()),
      m_RTableV(new WTMYUITableView()),
      m_TitleViewL(plainScroller()),
      m_TitleViewR(plainScroller()),
      m_Tips(new Label(RectF(0, 35, 320, 30))),
      m_WaitingV(nullptr),
      m_Name(new Label(RectF(0, 0, kColWidth, kTitleRowHeight))),
      m_fistRowSepView(new ImageView()),
      m_lastRowSepView(new ImageView()),
      m_topLVA(new WTListViewAnimation(RectF(0, -kPullHeight, frame.width(), kPullHeight))),
      m_bottomLVA(new WTListViewAnimation(RectF(0, frame.height() - kTitleRowHeight, frame.width(), kPullHeight)))
{
    const qreal W = frame.width();
    const qreal H = frame.height();
    m_rtList = RectF(0, 0, W, H);
    // Comes before the labels and strips below, whose fonts are built from fontsize().
    setFontsize(kFontSize);

    addSubview(m_background);

    m_Tips->setBackgroundColor(clearColor());
    m_Tips->setText(QStringLiteral("--无数据记录--"));
    m_Tips->setTextColor(palette::kCaptionText);
    m_Tips->setTextAlignment(TextAlignment::Center);
    m_Tips->setFont(Fonts::boldSystemFont(fontsize()));
    addSubview(m_Tips);
    m_Tips->setHidden(true);

    m_WaitingV = new Qnv_WaitingView(RectF(0, 0, W, H / 2));
    m_WaitingV->setBackgroundColor(clearColor());
    m_WaitingV->setUserInteractionEnabled(false);
    addSubview(m_WaitingV);
    m_WaitingV->setHidden(true);
    // Releases the body from the strip when the wait times out; endPageWait() ignores it when no
    // page is loading.
    m_WaitingV->setTimeoutHandler([this] { endPageWait(); });

    m_Name->setBackgroundColor(headerBackgroundColor());
    m_Name->setText(QStringLiteral("名称"));
    m_Name->setTextColor(headerTextColor());
    m_Name->setTextAlignment(TextAlignment::Center);
    m_Name->setFont(Fonts::boldSystemFont(fontsize()));
    m_Name->setAdjustsFontSizeToFitWidth(true);
    m_Name->setMinimumFontSize(10);

    for (ScrollView* header : {m_TitleViewL, m_TitleViewR}) {
        header->setShowsHorizontalScrollIndicator(false);
        header->setBounces(false);
    }
    m_TitleViewL->addSubview(m_Name);
    addSubview(m_TitleViewL);
    // The titles stand inside their columns: between them the header shows.
    m_TitleViewL->setBackgroundColor(headerBackgroundColor());
    m_TitleViewR->setBackgroundColor(headerBackgroundColor());
    m_TitleViewR->setDelegate(this);
    addSubview(m_TitleViewR);

    styleTable(m_LTableV, this);
    styleTable(m_RTableV, this);
    // Both tables are as tall as the page; the body scroller moves them, so
    // a drag on either belongs to the body.
    m_LTableV->setScrollEnabled(false);
    m_RTableV->setScrollEnabled(false);

    m_LScrollV->setAlwaysBounceVertical(false);
    m_LScrollV->setShowsVerticalScrollIndicator(true);
    m_LScrollV->setDirectionalLockEnabled(true);
    m_LScrollV->setDelegate(this);
    m_RScrollV->setBounces(false);
    m_RScrollV->setAlwaysBounceVertical(false);
    m_RScrollV->setDirectionalLockEnabled(true);
    m_RScrollV->setDelegate(this);

    m_topLVA->setArrowImage(Image::named(QStringLiteral("downArrow.png")));
    m_bottomLVA->setArrowImage(Image::named(QStringLiteral("upArrow.png")));
    for (WTListViewAnimation* strip : {m_topLVA, m_bottomLVA}) {
        strip->setHidden(true);
        strip->setTopLabelTextColor(palette::kStripText);
        strip->setBottomLabelTextColor(palette::kStripText);
        strip->setTopLabelTextFont(Fonts::boldSystemFont(fontsize() - 3));
        strip->setBottomLabelTextFont(Fonts::boldSystemFont(fontsize() - 4));
        strip->setTopLabeltextAligment(0);
        strip->setBottomLabeltextAligment(0);
    }

    // The column scroller and both strips are children of the body scroller, so they travel with
    // the rows. The strips lie just above and just below the content and come into view only when
    // the body is pulled past an end.
    m_LScrollV->addSubview(m_LTableV);
    m_RScrollV->addSubview(m_RTableV);
    m_LScrollV->addSubview(m_RScrollV);
    m_LScrollV->addSubview(m_topLVA);
    m_LScrollV->addSubview(m_bottomLVA);
    addSubview(m_LScrollV);

    // The desktop's arrow keys walk whole rows (both tables at once): the
    // ring frames the row as the list shows it, within the list's width.
    // Left and Right move the columns by one, as a drag on them does.
    wholerows::walkWholeRows(
        this, m_LTableV, m_RTableV, [this] { return int(m_rows.size()); },
        [this](int row) {
            const RectF rect = m_LTableV->rectForRowAtIndexPath(IndexPath{0, row});
            m_LScrollV->scrollRectToVisible(m_LTableV->convertRectToView(rect, m_LScrollV), false);
        },
        [this](int step) { return stepColumns(step); }, [this](int step) { return pageByKey(step > 0); },
        [this](int step) { return pageToEndByKey(step > 0); });
}

WTListView::~WTListView() = default;

void WTListView::initListHeader()
{
    buildListHeader();
    reloadTitle();
}

void WTListView::reset()
{
    m_rowidx = -1;
    m_colindex = 0;
    m_stockcount = 0;
    // Cleared before the offsets are set: with 1 or 2 still in place, holdBody() would pull the
    // body back to a strip, and reloadContents() would turn the value into 4. The rows themselves
    // are kept and drawn again.
    m_FlipPageType = 0;
    m_Tips->setHidden(true);
    m_pos = 0;
    m_LScrollV->setContentOffset(PointF(0, 0));
    m_RScrollV->setContentOffset(PointF(0, 0));
    reloadTitle();
    reloadContents();
}

void WTListView::clearViewData()
{
    // With no rows and a count of 0 the reload below also hides both strips. m_FlipPageType is
    // left alone, so a page wait in progress is ended by reloadContents().
    m_rows.clear();
    m_pos = 0;
    m_stockcount = 0;
    reloadTitle();
    reloadContents();
}

void WTListView::startOver()
{
    reset();
    clearViewData();
    buildListHeader();
}

void WTListView::viewWillDisappear()
{
    WTViewBase::viewWillDisappear();
}

void WTListView::setListHeaderState(int typeId, int direct)
{
    // Fields other than the one asked for go back to -1, so a typeId that no field has clears the
    // marks of the whole header.
    for (const WTFieldPtr& field : std::as_const(m_Fields))
        field->m_direct = field->index == typeId ? direct : -1;
}

int WTListView::getonecolWidth(const QString& text) const
{
    // A null text asks for the standard width. Otherwise the measured line plus 20 is cut to a
    // whole number and raised to kColWidth if it is smaller: a line of 130.6 gives 150, or
    // kColWidth where that is more.
    if (text.isNull())
        return kColWidth;
    const int width = int(TextDrawing::sizeOfLine(text, Fonts::systemFont(fontsize())).width() + 20);
    return std::max(width, kColWidth);
}

// ----- layout

int WTListView::frozenWidth() const
{
    return m_Fields.isEmpty() ? getonecolWidth() : m_Fields.first()->m_width;
}

int WTListView::scrolledWidth() const
{
    int sum = 0;
    for (qsizetype i = 1; i < m_Fields.size(); ++i)
        sum += m_Fields.at(i)->m_width;
    return sum;
}

int WTListView::scrolledExtent(int beyond) const
{
    // Widens the content so that the farthest sideways scroll rests on a column's edge. In a list
    // 320 wide with a frozen column of 80 and four more of 80, S is 320, 240 are visible and end
    // is 81; the first edge at or past 81 is 160, so the extent is 160 + 240 = 400 and the
    // farthest offset is 160. Header and body then get the same width for a beyond of 0 or 1,
    // which keeps their offsets in step.
    const int S = scrolledWidth();
    const int end = S + 1 - (int(frame().width()) - frozenWidth());
    // The columns fit with room to spare, so there is no farthest offset to align.
    if (end <= 0)
        return S + beyond;
    int edge = 0;
    for (qsizetype i = 1; i < m_Fields.size() && edge < end; ++i)
        edge += m_Fields.at(i)->m_width;
    return std::max(S + beyond, edge + S + 1 - end);
}

void WTListView::reloadTitle()
{
    if (m_Fields.isEmpty())
        return;
    const int w0 = frozenWidth();
    const int titleH = getTitleRowHeight();
    // Kept clear of the marker at the column's right edge like the other
    // titles, so a long one ("合约名称编码") never runs into it.
    m_Name->setFrame(titleFrame(0, w0, titleH));
    int x = 0;
    for (qsizetype i = 1; i < m_Fields.size(); ++i) {
        const int width = m_Fields.at(i)->m_width;
        // Field i has label i - 1, because the first field's title is m_Name. A label that is
        // missing or already destroyed is skipped, but its width still counts, so the later titles
        // stay over their columns.
        if (Label* label = m_FieldsLabel.value(i - 1).data())
            label->setFrame(titleFrame(x, width, titleH));
        x += width;
    }
    const qreal W = frame().width();
    // contentHeight() and reloadContents() work from this rectangle and not from the frame, so
    // after a change of size reloadTitle() has to run before them.
    m_rtList = RectF(0, 0, W, frame().height());
    m_TitleViewL->setFrame(RectF(0, 0, w0, titleH));
    m_TitleViewL->setContentSize(SizeF(w0, titleH));
    m_TitleViewR->setFrame(RectF(w0, 0, W - w0, titleH));
    m_TitleViewR->setContentSize(SizeF(scrolledExtent(0), titleH));
}

int WTListView::contentHeight() const
{
    // Rows that fill less than the page are padded to more than its height, so the body can still
    // scroll. With rows of 36 and 300 available, 5 rows give 180; k is 9 and the height becomes 10
    // * 36 + 2 = 362. Rows that reach 300 or more keep their own height.
    int contentH = int(m_rows.size()) * getRowHeight();
    const int avail = int(m_rtList.height() - getTitleRowHeight());
    if (contentH < avail) {
        const int k = int(std::ceil(double(avail) / getRowHeight()));
        contentH = (k + 1) * getRowHeight() + 2;
    }
    return contentH;
}

qreal WTListView::bottomHoldOffset() const
{
    // The offset at which the bottom strip is wholly in view. With content of 400, a view of 300
    // and a strip of 60 it is 160, where the rows alone would stop at 100.
    return m_LScrollV->contentSize().height() + kPullHeight - m_LScrollV->frame().height();
}

void WTListView::reloadContents()
{
    const int contentH = contentHeight();
    if (m_Fields.isEmpty())
        return;
    const qreal W = m_rtList.width();
    const qreal H = m_rtList.height();
    const int titleH = getTitleRowHeight();

    // The strips show only when there are more records than one page holds. A hidden strip also
    // turns off pulling, the wheel and PageUp/PageDown, since these check it before they turn a
    // page.
    if (m_stockcount > getCanShowRowCount()) {
        m_topLVA->setHidden(false);
        m_bottomLVA->setHidden(false);
        // Both start positions are set before the end positions, because calcEndPos() reads them
        // back from the strips.
        m_topLVA->setStartPos(calcStartPos(1));
        m_bottomLVA->setStartPos(calcStartPos(0));
        m_topLVA->setEndPos(calcEndPos(1));
        m_bottomLVA->setEndPos(calcEndPos(0));
        m_topLVA->setTotalCount(m_stockcount);
        m_bottomLVA->setTotalCount(m_stockcount);
        m_topLVA->endRefreshAction(true);
        m_bottomLVA->endRefreshAction(false);
    } else {
        m_topLVA->setHidden(true);
        m_bottomLVA->setHidden(true);
    }
    // A page that was waited for is shown from its first row. The state becomes 4 before the
    // offset is set, as holdBody() would otherwise send the body back to the strip. It stays 4 so
    // that leftover movement cannot carry the new rows away from the top, until a drag or the
    // deceleration ends.
    if (m_FlipPageType != 0) {
        m_FlipPageType = 4;
        m_LScrollV->setContentOffset(PointF(0, 0));
    }

    const int w0 = frozenWidth();
    // One point under the header and as tall as the space contentHeight() measures against, so its
    // padding always leaves something to scroll.
    m_LScrollV->setFrame(RectF(0, titleH - 1, W, H - titleH));
    m_LScrollV->setContentSize(SizeF(W, contentH));
    m_RScrollV->setFrame(RectF(w0, 0, W - w0, contentH));
    m_RScrollV->setContentSize(SizeF(scrolledExtent(1), contentH));
    m_LTableV->setFrame(RectF(0, 0, w0, contentH));
    // As wide as the columns reach, so the rows' lines run to the edge.
    m_RTableV->setFrame(RectF(0, 0, scrolledExtent(0), contentH));

    const Image separator = Image::named(QStringLiteral("BG_32H.png")).stretchable(0, 28);
    m_fistRowSepView->setImage(separator);
    m_lastRowSepView->setImage(separator);
    m_fistRowSepView->setFrame(RectF(0, 0, W, 1));
    m_lastRowSepView->setFrame(RectF(0, contentH, W, 1));
    // Over the tables; brought to the front rather than added again, which
    // would move the widgets.
    for (ImageView* line : {m_fistRowSepView, m_lastRowSepView}) {
        if (line->superview() == m_LScrollV)
            m_LScrollV->bringSubviewToFront(line);
        else
            m_LScrollV->addSubview(line);
    }

    // Set again on each reload because the bottom strip hangs below the content, whose height
    // changes with the number of rows.
    m_topLVA->setFrame(RectF(0, -kPullHeight, W, kPullHeight));
    m_bottomLVA->setFrame(RectF(0, contentH, W, kPullHeight));

    m_LTableV->reloadData();
    m_RTableV->reloadData();
}

void WTListView::addHeaderColItemInfo()
{
    if (m_Fields.isEmpty())
        return;
    m_Name->setTextColor(headerTextColor());
    m_Name->setText(m_Fields.first()->m_title);
    m_Name->setTextAlignment(alignmentOf(m_ONECOLALIGNMENT));

    // The labels of an earlier build go, so none shows through a shorter header.
    for (const QPointer<Label>& label : std::as_const(m_FieldsLabel)) {
        // A label may have been destroyed in the meantime, in which case its QPointer is null.
        if (label)
            label->discard();
    }
    m_FieldsLabel.clear();
    const int titleH = getTitleRowHeight();
    for (qsizetype i = 1; i < m_Fields.size(); ++i) {
        // A provisional place in steps of the standard width: field 3 starts at 2 * kColWidth.
        // reloadTitle() moves the labels to the real column widths, so it has to follow a header
        // build.
        auto* label = new Label(titleFrame(kColWidth * (i - 1), kColWidth, titleH));
        label->setFont(Fonts::boldSystemFont(fontsize()));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumFontSize(10);
        label->setTextAlignment(TextAlignment::Center);
        label->setText(m_Fields.at(i)->m_title);
        label->setTextColor(headerTextColor());
        label->setBackgroundColor(headerBackgroundColor());
        m_TitleViewR->addSubview(label);
        m_FieldsLabel.append(label);
    }

    // The column-scroll markers: at the frozen column's right edge and at
    // the list's right edge.
    auto marker = [&](QPointer<View>& slot, qreal x, const QString& image) {
        // A marker is made once and afterwards only moved. It is raised each time so that it stays
        // above the title scrollers it overlaps.
        if (!slot) {
            slot = new View();
            slot->setBackgroundColor(headerBackgroundColor());
            auto* arrow = new ImageView(RectF(0, 12, kMarkerWidth, 10));
            arrow->setImage(Image::named(image));
            slot->addSubview(arrow);
            addSubview(slot);
        }
        slot->setFrame(RectF(x, 2, kMarkerWidth, titleH - 3));
        bringSubviewToFront(slot);
    };
    marker(m_rightArrow, frame().width() - kMarkerWidth, QStringLiteral("right.png"));
    // The frozen column may be narrower or wider than the standard one; a
    // width not yet set counts as the standard one.
    const int frozen = frozenWidth();
    marker(m_leftArrow, frozen > 0 ? frozen : kColWidth, QStringLiteral("left.png"));
}

// ----- paging

int WTListView::calcStartPos(int direction) const
{
    // Paging wraps round at both ends. With 45 records and 20 to a page, down from 20 gives 40 and
    // down from 40 gives 0, as 60 is past the count. Up from 20 gives 0, and up from 0 goes to the
    // start listLastPageStart() gives. Up from 10 goes there too, since a start below 0 is not cut
    // to 0.
    const int n = getCanShowRowCount();
    if (direction != 0) {
        return m_pos - n >= 0 ? m_pos - n : listLastPageStart(m_stockcount, n);
    }
    return m_pos + n < m_stockcount ? m_pos + n : 0;
}

int WTListView::calcEndPos(int direction) const
{
    // Reads the start stored in the strip, so setStartPos() must have run for this page. With 45
    // records, a start of 40 and 20 to a page the end is 45, not 60.
    const WTListViewAnimation* strip = direction != 0 ? m_topLVA : m_bottomLVA;
    return std::min(strip->startPos() + getCanShowRowCount(), m_stockcount);
}

void WTListView::requestListData(int start, int num)
{
    Q_UNUSED(start);
    Q_UNUSED(num);
    // Queued requests are dropped before a new page is asked for, and the touched row is
    // forgotten, since its index refers to the rows about to be replaced. The range itself is not
    // used here.
    TradeDataEngine::Instance()->clearRequestQueue(true);
    m_rowidx = -1;
}

void WTListView::pageUp()
{
    turnToPage(calcStartPos(1));
}

void WTListView::pageDown()
{
    turnToPage(calcStartPos(0));
}

void WTListView::turnToPage(int start)
{
    requestListData(start, getCanShowRowCount());
}

bool WTListView::checkIsUpdateStatus() const
{
    return ViewBase::checkUpdateStatus(1);
}

// ----- scrolling

bool WTListView::stepColumns(int step)
{
    // The farthest offset the columns can reach. Under one point there is nothing to scroll and
    // the step is refused.
    const qreal end = m_RScrollV->contentSize().width() - m_RScrollV->bounds().width();
    if (end < 1)
        return false;
    // The step is cut at both ends, and the answer is true even when the offset stays as it was.
    const qreal x = std::clamp(m_RScrollV->contentOffset().x() + step * kColWidth, 0.0, end);
    m_RScrollV->setContentOffset(PointF(x, m_RScrollV->contentOffset().y()));
    return true;
}

// Sets an offset only when it differs. The title and column scrollers copy each other from
// scrollViewDidScroll(), and holdBody() moves the body from inside the same callback; without this
// test each move would set off another.
void WTListView::moveTo(ScrollView* view, const PointF& offset)
{
    if (view->contentOffset() != offset)
        view->setContentOffset(offset);
}

void WTListView::scrollViewDidScroll(ScrollView& view)
{
    // Only the sideways offset is copied between the two; each keeps its own vertical one.
    if (&view == m_TitleViewR) {
        moveTo(m_RScrollV, PointF(view.contentOffset().x(), m_RScrollV->contentOffset().y()));
        return;
    }
    if (&view == m_RScrollV) {
        moveTo(m_TitleViewR, PointF(view.contentOffset().x(), m_TitleViewR->contentOffset().y()));
        return;
    }
    if (&view != m_LScrollV)
        return;
    const qreal y = view.contentOffset().y();
    const qreal B = bottomHoldOffset();
    if (y > B) {
        m_bottomLVA->changArrowAnimate(0, true);
        if (m_FlipPageType == 2)
            m_bottomLVA->setTopLabelTxt(QStringLiteral("正在下载数据..."));
    } else if (m_FlipPageType != 2) {
        // While a page loads the body is held exactly at B, which does not count as past it. The
        // test for 2 keeps this branch from resetting a strip that still shows its loading text;
        // the top strip does the same with 1.
        m_bottomLVA->resetArrowAnimate(false, true);
    }
    if (y < -kPullHeight) {
        m_topLVA->changArrowAnimate(1, true);
        if (m_FlipPageType == 1)
            m_topLVA->setTopLabelTxt(QStringLiteral("正在下载数据..."));
    } else if (m_FlipPageType != 1) {
        m_topLVA->resetArrowAnimate(true, true);
    }
    holdBody();
}

void WTListView::holdBody()
{
    // Runs on each scroll of the body, so while a page loads neither a drag nor leftover movement
    // can take it off the strip. In state 0 the body moves freely.
    switch (m_FlipPageType) {
    case 1:
        moveTo(m_LScrollV, PointF(0, -kPullHeight));
        break;
    case 4:
        moveTo(m_LScrollV, PointF(0, 0));
        break;
    case 2:
        moveTo(m_LScrollV, PointF(0, bottomHoldOffset()));
        break;
    default:
        break;
    }
}

void WTListView::scrollViewDidEndDragging(ScrollView& view, bool willDecelerate)
{
    Q_UNUSED(willDecelerate);
    if (&view != m_LScrollV)
        return;
    const qreal y = view.contentOffset().y();
    // The pull has to go past the fully shown strip; a release exactly at it turns no page. A
    // release short of both ends returns the state to 0, which also lifts the hold at the top left
    // by a loaded page.
    if (y > bottomHoldOffset() && !m_bottomLVA->isHidden())
        flipPage(true);
    else if (y < -kPullHeight && !m_topLVA->isHidden())
        flipPage(false);
    else
        m_FlipPageType = 0;
}

// Brings the loading strip into view for keys and the wheel as well, where no drag has pulled it
// there. It sends nothing: the caller asks for the page straight afterwards.
void WTListView::holdForPage(bool down)
{
    if (down) {
        moveTo(m_LScrollV, PointF(0, bottomHoldOffset()));
        m_bottomLVA->startRefreshAction();
        m_FlipPageType = 2;
    } else {
        moveTo(m_LScrollV, PointF(0, -kPullHeight));
        m_topLVA->startRefreshAction();
        m_FlipPageType = 1;
    }
}

void WTListView::flipPage(bool down)
{
    holdForPage(down);
    down ? pageDown() : pageUp();
}

void WTListView::endPageWait()
{
    // Without a page loading there is no hold to release, and a late timeout must not throw the
    // reader back to the top.
    if (m_FlipPageType != 1 && m_FlipPageType != 2)
        return;
    // As when a page arrives, the rows shown kept.
    m_topLVA->endRefreshAction(true);
    // The state leaves 1 or 2 here, so row touches and page keys work again even though no page
    // came.
    m_bottomLVA->endRefreshAction(false);
    // Set before the offset, for with 1 or 2 holdBody() would put the body back on the strip.
    m_FlipPageType = 4;
    m_LScrollV->setContentOffset(PointF(0, 0));
}

bool WTListView::pageByKey(bool down)
{
    // PageUp/PageDown: the page the strip of that end offers, as a pull
    // there turns it; a key while one loads waits with it.
    if (m_FlipPageType == 1 || m_FlipPageType == 2)
        return true;
    // A hidden strip means the records fit on one page, so the key is reported as not used.
    if ((down ? m_bottomLVA : m_topLVA)->isHidden())
        return false;
    flipPage(down);
    return true;
}

bool WTListView::pageToEndByKey(bool last)
{
    if (m_FlipPageType == 1 || m_FlipPageType == 2)
        return true;
    const int n = getCanShowRowCount();
    if (n <= 0 || m_stockcount <= 0)
        return false;
    // The target need not be the neighbouring page, so the request goes through turnToPage()
    // directly and not through pageUp() or pageDown(). If the page shown already starts there,
    // nothing is sent.
    const int start = last ? listLastPageStart(m_stockcount, n) : 0;
    if (start == m_pos)
        return false;
    holdForPage(last);
    turnToPage(start);
    return true;
}

bool WTListView::wheelScrolled(const PointF& delta)
{
    // The rows could not scroll further that way: the wheel pulls past the
    // end as a drag does, one page per turn while none is loading.
    if (delta.y() == 0 || m_FlipPageType == 1 || m_FlipPageType == 2)
        return false;
    const bool down = delta.y() > 0;
    WTListViewAnimation* strip = down ? m_bottomLVA : m_topLVA;
    if (strip->isHidden())
        return false;
    // The end of the rows themselves, without the strip. The half point allows for fractional
    // offsets: with content of 400 and a view of 300 the end is 100, so a downward turn at 99.6
    // changes the page while one at 99 is left to ordinary scrolling.
    const qreal end = std::max<qreal>(0, m_LScrollV->contentSize().height() - m_LScrollV->frame().height());
    const qreal y = m_LScrollV->contentOffset().y();
    if (down ? y < end - 0.5 : y > 0.5)
        return false;
    flipPage(down);
    return true;
}

void WTListView::scrollViewDidEndDecelerating(ScrollView& view)
{
    if (&view != m_LScrollV)
        return;
    holdBody();
    // The hold at the top has served once the movement has died out; left at 4, holdBody() would
    // keep the body from scrolling.
    if (m_FlipPageType == 4)
        m_FlipPageType = 0;
}

// ----- cells

int WTListView::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    // Both tables get the same count, and the same row height below, which is what keeps the two
    // halves of a row level.
    return int(m_rows.size());
}

qreal WTListView::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return getRowHeight();
}

TableViewCell* WTListView::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = &table == m_LTableV ? frozenCell(table, indexPath.row) : scrolledCell(table, indexPath.row);
    cell->setBackgroundColor(clearColor());
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

TableViewCell* WTListView::frozenCell(TableView& table, int row)
{
    // Asked for by the identifier the cell carries: a cell of the page
    // before is taken back, not left in the queue while a new one is made.
    auto* cell = reusableCell(table, leftLabelCell::cellIdentifier(), [&]() -> leftLabelCell* {
        auto* made = new WTMYUITableViewCell<leftLabelCell>(RectF());
        // Done once, when the cell is made; a reused cell already has it.
        fitCellText(made->mLabelText());
        return made;
    });
    if (m_isMulti) {
        // A selector belongs to its row and not to the cell, so it is moved into whichever cell
        // now shows that row. A row without one is skipped.
        if (View* selector = multiArray.value(row).data()) {
            selector->setFrame(RectF(0, 8, 20, 20));
            cell->contentView()->addSubview(selector);
        }
    }
    const WTItemRowPtr rowData = row >= 0 ? m_rows.value(row) : nullptr;
    const WTITEM* item = rowData ? rowData->item(0) : nullptr;
    const int w0 = frozenWidth();
    const qreal h = getRowHeight();
    if (m_isDetailIfotype) {
        // The two lines overlap slightly: at a row height of 40 the subject takes 0 to 24 and the
        // detail 20 to 36.
        cell->setSubjectLabelFrame(RectF(0, 0, w0, 0.6 * h));
        cell->setDetailLabelFrame(RectF(0, 0.5 * h, w0, 0.4 * h));
    } else {
        cell->setSubjectLabelFrame(RectF(0, 0, w0, h));
    }
    cell->setSubjectText(item ? item->m_title : QString());
    cell->setSubjectInfoFont(Fonts::boldSystemFont(fontsize()));
    if (item)
        cell->setSubjectTextColor(item->m_cr);
    cell->setSubjectTextAlignment(alignmentOf(m_ONECOLALIGNMENT));
    return cell;
}

TableViewCell* WTListView::scrolledCell(TableView& table, int row)
{
    auto* cell = reusableCell(table, kRowCellId,
                              [&] { return new ScrolledRowCell(TableViewCell::Style::Default, kRowCellId); });
    const WTItemRowPtr rowData = row >= 0 ? m_rows.value(row) : nullptr;
    int shown = 0;
    int x = 0;
    const qreal h = getRowHeight();
    // Item 0 is shown by the frozen table, so this starts at 1, and it stops at the shorter of the
    // header and the row, so a short row leaves its last columns blank. A column of 80 that starts
    // at 80 gets its label at 84, 72 wide.
    for (qsizetype i = 1; rowData && i < m_Fields.size() && i < rowData->m_items.size(); ++i, ++shown) {
        const int width = m_Fields.at(i)->m_width;
        const WTITEM* item = rowData->item(int(i));
        Label* label = cell->label(shown);
        // A text shrunk to its column keeps clear of the next column's and
        // of the screen's edge.
        label->setFrame(RectF(x + kScrolledCellPadding, 0, std::max(0, width - 2 * kScrolledCellPadding), h));
        label->setTextAlignment(alignmentOf(m_ONECOLALIGNMENT));
        label->setFont(Fonts::boldSystemFont(fontsize()));
        label->setText(item->m_title);
        label->setTextColor(item->m_cr);
        label->setHidden(false);
        x += width;
    }
    // A reused cell shows none of the labels of its earlier row.
    cell->hideLabelsFrom(shown);
    return cell;
}

int WTListView::shownColumnLabels(int row) const
{
    // -1 says that the table gives no such cell for the row, as opposed to 0 for a cell that shows
    // no labels.
    const auto* cell = dynamic_cast<const ScrolledRowCell*>(m_RTableV->cellForRowAtIndexPath(IndexPath{0, row}));
    return cell ? cell->shownLabels() : -1;
}

// ----- row touches

void WTListView::setRowColour(int row, const QColor& colour)
{
    // Both tables are painted so that the two halves look like one row; a table without a cell for
    // the row is passed over.
    for (WTMYUITableView* table : {m_LTableV, m_RTableV}) {
        if (TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row}))
            cell->setBackgroundColor(colour);
    }
}

void WTListView::highlightRow(int row)
{
    // Goes through the whole page, so the highlight of an earlier touch disappears without having
    // to be remembered.
    for (int i = 0; i < m_rows.size(); ++i)
        setRowColour(i, i == row ? highlightColor() : clearColor());
}

void WTListView::clearHighlights()
{
    for (int i = 0; i < m_rows.size(); ++i)
        setRowColour(i, clearColor());
}

void WTListView::tableViewRowTouchBeginAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    highlightRow(indexPath.row);
}

void WTListView::tableViewRowTouchMoveAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    // Only the colour goes: the end of the touch does not look at it and can still take the row.
    clearHighlights();
}

int WTListView::takeTouchedRow(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    // Setting -1 first shows whether this touch took a row, even if it is the row taken before. If
    // the touch is refused, the earlier choice returns: with row 3 chosen, a touch on row 5 while
    // a page loads answers -1 and leaves m_rowidx at 3.
    const int before = m_rowidx;
    m_rowidx = -1;
    // The qualified name runs this class's own handler even in a subclass that overrides it, so an
    // override can call takeTouchedRow() without ending up in itself.
    WTListView::tableViewRowTouchEndAtIndexPath(tableView, indexPath);
    if (m_rowidx >= 0)
        return m_rowidx;
    m_rowidx = before;
    return -1;
}

void WTListView::tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    // Comes before the test below, so the highlight also goes when the touch is then ignored.
    setRowColour(indexPath.row, clearColor());
    // While a page loads the rows shown are about to be replaced, so an index taken now could
    // point at a different record afterwards.
    if (m_FlipPageType == 1 || m_FlipPageType == 2 || indexPath.row < 0)
        return;
    // A touch past the last row leaves the earlier m_rowidx as it was.
    if (indexPath.row < m_rows.size())
        m_rowidx = indexPath.row;
}

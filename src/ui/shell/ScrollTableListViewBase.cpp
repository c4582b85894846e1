// The grid list: construction, widths, body layout, cells, scrolling in
// step, touches and selection. The header is in ScrollTableListViewBaseHeader.cpp,
// paging and the pull strips in ScrollTableListViewBasePaging.cpp, titles,
// market hours and the commentary prompt in ScrollTableListViewBaseTitles.cpp.

#include "ui/shell/ScrollTableListViewBase.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/shell/Palette.h"
#include "ui/shell/RealInfoPrompt.h"
#include "ui/shell/SubviewSlot.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/shell/WholeRowKeys.h"
#include "ui/shell/hasDetailLabelCell.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace {

using ListNameCell = MYUITableViewCell<hasDetailLabelCell>;
using ListRowCell = MYUITableViewCell<TableViewCell>;

// The two tables hold different cell classes, so each has its own reuse id.
const QString kLeftCellId = QStringLiteral("Cell1");
const QString kRightCellId = QStringLiteral("Cell2");
// Labels the list adds to a right-hand cell carry tags above this.
constexpr int kCellLabelTagBase = 1000;

// Text colour of a cell line: its own, else the label's default.
QColor lineColor(const QColor& color)
{
    return color.isValid() ? color : palette::kPageText;
}

// The tip starts hidden; changeScrollTipStatus decides when it shows.
Label* newTipLabel(const QString& text, const RectF& frame)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setFont(Fonts::boldSystemFont(18));
    label->setTextColor(palette::kTipText);
    label->setBackgroundColor(clearColor());
    label->setHidden(true);
    return label;
}

// Stand-ins for the list's bundle images, drawn at double density.
QImage drawnImage(const QString& name)
{
    // The canvas has two pixels per point, so 25 x 40 points become 50 x 80 pixels. Each painter
    // scales by 2 to match, which lets the shapes below be given in points.
    const auto canvas = [](int width, int height) {
        QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    };
    const QColor grey = palette::kListGlyph;
    if (name == u"downArrow.png" || name == u"upArrow.png") {
        QImage image = canvas(25, 40);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        if (name == u"upArrow.png") {
            // Mirrors the down arrow: a point at y lands at 40 - y, so the tip at 34 moves to 6.
            // The shift must come before the flip, or the arrow would be drawn above the canvas.
            painter.translate(0, 40);
            painter.scale(1, -1);
        }
        painter.fillRect(RectF(10.5, 6, 4, 20), grey);
        QPainterPath head;
        head.moveTo(4, 24);
        head.lineTo(21, 24);
        head.lineTo(12.5, 34);
        head.closeSubpath();
        painter.fillPath(head, grey);
        return image;
    }
    if (name == u"fieldTag.png") {
        QImage image = canvas(15, 6);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        QPainterPath mark;
        mark.moveTo(0, 0);
        mark.lineTo(6, 0);
        mark.lineTo(3, 5);
        mark.closeSubpath();
        painter.fillPath(mark, palette::kSortMark);
        return image;
    }
    if (name == u"sepLine.png") {
        QImage image = canvas(2, 30);
        QPainter painter(&image);
        painter.scale(2, 2);
        painter.fillRect(RectF(0.5, 0, 1, 30), palette::kHeaderSeparator);
        return image;
    }
    // An unknown name yields a null image, not an error.
    return QImage();
}

} // namespace

// ----- construction -------------------------------------------------------------

ScrollTableListViewBase::ScrollTableListViewBase(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller),
      m_rtList(0, 0, frame.width(), frame.height()),
      m_LTableV(new MYUITableView()),
      m_RScrollV(new ScrollView()),
      m_RTableV(new MYUITableView()),
      m_topLVA(nullptr),
      m_bottomLVA(nullptr),
      m_titleToolBar(nullptr),
      m_TitleViewR(new ScrollView()),
      m_TitleViewL(new View()),
      m_leftTip(newTipLabel(QStringLiteral("«"), RectF(0, -1, 10, 10))),
      m_rightTip(newTipLabel(QStringLiteral("»"), RectF(frame.width() - 8, -1, 10, 10)))
{
    // Set before anything is measured, because the strip fonts, the name button's font and the
    // column widths below all derive from fontsize().
    setFontsize(15);
    setBackgroundColor(listBackgroundColor());
    // Clipping hides the bottom strip, which rests just below the view's lower edge.
    setClipsToBounds(true);
    const int titleHeight = getTitleRowHeight();

    // Both tables get the same data source, delegate and row height: together they show one list,
    // and a row lines up across them only while their heights and vertical offsets agree.
    for (MYUITableView* table : {m_LTableV, m_RTableV}) {
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->attach(this);
        table->setBackgroundColor(clearColor());
        table->setSeparatorColor(palette::kGridListSeparator);
        table->setAlwaysBounceVertical(true);
        table->setAlwaysBounceHorizontal(false);
        table->setRowHeight(getRowHeight());
        // Selection and highlight are the list's own (both tables at once).
        table->setAllowsSelection(false);
    }
    m_LTableV->setShowsVerticalScrollIndicator(false);

    m_RScrollV->setBackgroundColor(clearColor());
    m_RScrollV->setBounces(false);
    m_RScrollV->setAlwaysBounceVertical(false);
    m_RScrollV->setDirectionalLockEnabled(true);
    m_RScrollV->setDelegate(this);
    m_RScrollV->addSubview(m_RTableV);

    const auto makeStrip = [&](const RectF& rect, const QString& image) {
        auto* strip = new ListViewAnimation(rect);
        strip->setHidden(true);
        strip->setArrowImage(listImage(image));
        strip->setTopLabelTextColor(palette::kStripText);
        strip->setBottomLabelTextColor(palette::kStripText);
        strip->setTopLabelTextFont(UtilView::GetBoldSysFont2(fontsize() - 1));
        strip->setBottomLabelTextFont(UtilView::GetBoldSysFont2(fontsize() - 2));
        strip->setTopLabeltextAligment(0);
        strip->setBottomLabeltextAligment(0);
        return strip;
    };
    // The strip's lower edge meets the lower edge of the title row, so it rests behind the tool
    // bar until a pull brings it down.
    m_topLVA = makeStrip(RectF(0, titleHeight - kPullHeight, frame.width(), kPullHeight),
                         QStringLiteral("downArrow.png"));
    m_bottomLVA = makeStrip(RectF(0, frame.height(), frame.width(), kPullHeight),
                            QStringLiteral("upArrow.png"));

    m_titleToolBar = new Toolbar(RectF(0, 0, frame.width(), titleHeight));
    m_titleToolBar->setBarTintColor(palette::kToolbarBackground);

    m_TitleViewR->setShowsHorizontalScrollIndicator(false);
    m_TitleViewR->setBackgroundColor(clearColor());
    m_TitleViewR->setBounces(false);
    m_TitleViewR->setDelegate(this);
    m_TitleViewL->setBackgroundColor(clearColor());

    // The first column's title sits in the fixed left view, outside the scrolling header, and
    // carries tag 0. It starts 5 points in, and its width is cut by the same 5 so that it ends at
    // the column edge.
    Button* name = newTitleButton(m_TitleViewL);
    name->setFrame(RectF(5, 0, getonecolWidth(false) - 5, titleHeight));
    name->setTitle(QStringLiteral("名称"));
    name->setTitleColor(palette::kToolbarText);
    name->setTag(0);
    UtilView::setTitleFont(name, UtilView::GetBoldSysFont2(fontsize()));
    m_Name = name;

    // Bottom to top: the tool bar covers the top strip's resting place.
    for (View* view : {static_cast<View*>(m_LTableV), static_cast<View*>(m_RScrollV),
                       static_cast<View*>(m_topLVA), static_cast<View*>(m_bottomLVA),
                       static_cast<View*>(m_titleToolBar), static_cast<View*>(m_TitleViewR),
                       m_TitleViewL, static_cast<View*>(m_leftTip), static_cast<View*>(m_rightTip)})
        addSubview(view);

    // The desktop's arrow keys walk whole rows (both tables at once).
    // Left and Right are the categories' (the bar under the list): the
    // columns move by Shift+Left and Shift+Right.
    wholerows::walkWholeRows(
        this, m_LTableV, m_RTableV, [this] { return int(m_rows.size()); },
        [this](int row) { m_LTableV->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::None, false); },
        [this](int step) { return stepColumns(step); }, [this](int step) { return pageByKey(step > 0); }, {}, true);

    // Runs last, once the subviews exist. During construction virtual calls resolve to this class,
    // so a subclass's overrides of the hooks used here do not take part; a subclass that needs its
    // own header has to build it from its own constructor or later.
    initListHeader();
}

ScrollTableListViewBase::~ScrollTableListViewBase()
{
    // The subviews outlive this part of the object: nothing may call back.
    for (MYUITableView* table : {m_LTableV, m_RTableV}) {
        // All three links to a table are cut, since attach, the table delegate and the data source
        // are separate routes back to this object.
        table->attach(nullptr);
        table->setTableDelegate(nullptr);
        table->setDataSource(nullptr);
    }
    m_RScrollV->setDelegate(nullptr);
    m_TitleViewR->setDelegate(nullptr);
    // Closing also clears the alert's delegate, so an alert still on screen cannot report to a
    // destroyed list.
    RealInfoPrompt::close(m_popRealInfoAlert);
}

void ScrollTableListViewBase::initListHeader()
{
    buildListHeader();
    // The sort direction is written into the fields before reloadTitle, so that the titles are
    // refreshed from the new state.
    setListHeaderState(m_typeid, 0);
    reloadTitle();
}

QColor ScrollTableListViewBase::highlightColor()
{
    return palette::kListHighlight;
}

QColor ScrollTableListViewBase::listBackgroundColor()
{
    return palette::kGridListBackground;
}

Image ScrollTableListViewBase::listImage(const QString& name)
{
    const Image bundled = Image::named(name);
    if (!bundled.isNull())
        return bundled;
    static QHash<QString, Image> drawn;
    auto it = drawn.find(name);
    if (it == drawn.end())
        it = drawn.insert(name, Image(drawnImage(name), 2.0));
    return it.value();
}

Button* ScrollTableListViewBase::newTitleButton(View* parent)
{
    auto* button = new Button(Button::Type::Custom);
    button->setBackgroundColor(clearColor());
    // The title buttons share one handler, which tells them apart by the sender. The cast holds
    // because this target is added to a Button and nothing else.
    button->addTarget(Control::TouchUpInside, [this](Control& sender) {
        titleAction(static_cast<Button*>(&sender));
    });
    parent->addSubview(button);
    return button;
}

// ----- hooks and small operations ---------------------------------------------

void ScrollTableListViewBase::setcolcount()
{
    // The number of columns that share the width right of the first one; getcolWidth(-1) divides
    // by it. Row kind 102 gets 2, 202 gets 4 and the others 3.
    m_LISTVIEW_COLCOUNT = m_row == 102 ? 2 : m_row == 202 ? 4 : 3;
}

// The base version sends no request. It drops what is queued and forgets the selected row, which
// would otherwise point into the list being replaced; the arguments are there for subclasses.
void ScrollTableListViewBase::requestListData(int row, int typeId, int direction, int pos, int num)
{
    Q_UNUSED(row);
    Q_UNUSED(typeId);
    Q_UNUSED(direction);
    Q_UNUSED(pos);
    Q_UNUSED(num);
    NetDataComm::Instance()->clearRequestQueue(false);
    m_rowidx = -1;
}

void ScrollTableListViewBase::refresh(int row, int typeId, int direction, int pos, int num)
{
    Q_UNUSED(row);
    Q_UNUSED(typeId);
    Q_UNUSED(direction);
    Q_UNUSED(pos);
    Q_UNUSED(num);
}

int ScrollTableListViewBase::getCanShowRowCount() const
{
    return m_isDetailIfotype ? kDetailPageRows : kPageRows;
}

// Returns paging, sort and scroll state to the start but leaves m_rows and the header fields
// alone. Nothing is laid out here: m_isRecalContentSize makes the next reloadContents do it, and
// that call then reads the zeroed vertical offset set below.
void ScrollTableListViewBase::reset()
{
    m_rowidx = -1;
    m_stockcount = 0;
    m_FlipPageType = 0;
    m_typeid = 0;
    m_direct = 0;
    m_pos = 0;
    m_isHorz = false;
    m_isRecalContentSize = true;
    m_RScrollV->setContentOffset(PointF(0, 0));
    m_LTableV->setContentOffset(PointF(0, 0));
    m_RTableV->setContentOffset(PointF(0, 0));
}

void ScrollTableListViewBase::clearViewData()
{
    // The rows go first, so the reloads below already see the empty list.
    m_rows.clear();
    m_stockcount = 0;
    reloadTitle();
    reloadContents();
}

int ScrollTableListViewBase::getTitleRowHeight() const
{
    return m_isTitleTwoline ? kTitleRowHeightTwoLine : kTitleRowHeight;
}

int ScrollTableListViewBase::getRowHeight() const
{
    return m_isDetailIfotype ? kDetailRowHeight : kRowHeight;
}

void ScrollTableListViewBase::setFirstColTitle(const QString& title)
{
    if (m_Name)
        m_Name->setTitle(title);
}

// Marks the field whose index equals typeId with the direction and sets the others to -1, which
// also wipes the mark of the previous sort column. A typeId that matches no field leaves the
// header without a mark.
void ScrollTableListViewBase::setListHeaderState(int typeId, int direct)
{
    for (const FieldPtr& field : std::as_const(m_Fields))
        field->m_direct = field->index == typeId ? direct : -1;
}

// Despite the name this does not look at the selection: it returns the row at any index, and null
// outside the list, which cellForRow relies on.
ItemRowPtr ScrollTableListViewBase::getCurSelRow(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    return m_rows.at(index);
}

int ScrollTableListViewBase::getDspFieldCount(const QList<QVariant>& values)
{
    int count = 0;
    // Counts the values that convert to a non-zero integer. A value that cannot be converted reads
    // as 0, so 1, 0, "3" and "x" give 2.
    for (const QVariant& value : values)
        count += value.toInt() != 0;
    return count;
}

// Without a controller or a title view the title is dropped, not kept for later.
void ScrollTableListViewBase::setViewTitle(const QString& title)
{
    ViewBaseController* owner = ownerController();
    if (!owner || !owner->titleV())
        return;
    owner->titleV()->setTitleText(title, QString());
}

void ScrollTableListViewBase::setRScrollVProperty()
{
    m_RScrollV->setCanCancelContentTouches(true);
    m_RScrollV->setDelaysContentTouches(true);
    m_RScrollV->setExclusiveTouch(true);
}

void ScrollTableListViewBase::setHiddenTitle(bool hidden)
{
    m_TitleViewL->setHidden(hidden);
    m_TitleViewR->setHidden(hidden);
}

void ScrollTableListViewBase::setScrollTableListContentsOffset(const PointF& offset)
{
    // The header is not moved here; it follows through scrollViewDidScroll.
    m_RScrollV->setContentOffset(offset);
}

void ScrollTableListViewBase::changeScrollTipStatus(ScrollView* scrollView)
{
    if (!scrollView)
        return;
    const qreal x = scrollView->contentOffset().x();
    // How far the content can scroll. With 461 points of content in a 230-point view it is 231: at
    // 0 the right tip alone shows, at 100 both do, at 231 the left one alone. Content that just
    // fits gives 0 and shows neither.
    const qreal hiddenRight = scrollView->contentSize().width() - scrollView->frame().width();
    m_leftTip->setHidden(!(m_isShowScrollTip && x > 1e-7));
    m_rightTip->setHidden(!(m_isShowScrollTip && x < hiddenRight));
}

QList<View*> ScrollTableListViewBase::headerViews() const
{
    return liveViews(m_btnArray);
}

// ----- widths ---------------------------------------------------------------------

int ScrollTableListViewBase::getonecolWidth(bool dynamic) const
{
    // The widths below are multiples of one character's width, so they follow the font size. If fw
    // is 15, the plain upright case gives 5 * 15 + 15 = 90 and the horizontal one 172.5, cut to
    // 172.
    const int fw = UtilView::GetSysFontWidth(fontsize());
    if (dynamic) {
        // In dynamic mode the first field sets the width; the character-based values serve while
        // there are no fields yet.
        if (!m_Fields.isEmpty())
            return m_Fields.first()->m_width;
        return m_isHorz ? fw * 7 : fw * 4;
    }
    if (m_row == 202)
        return fw * 3;
    if (m_row == 102)
        return m_isHorz ? int(fw * 11.5) : fw * 6;
    return m_isHorz ? int(fw * 11.5) : fw * 5 + 15;
}

int ScrollTableListViewBase::getcolWidth(int column) const
{
    // Column -1 asks for the equal share that the fixed layout uses. With 320 points, a first
    // column of 90 and three columns it is (320 - 90 - 1) / 3, cut to 76. Horizontal mode adds one
    // more column.
    if (column == -1) {
        // A column count of 0 would divide by zero; one column is the least.
        const int shares = qMax(1, m_LISTVIEW_COLCOUNT + (m_isHorz ? 1 : 0));
        return int((bounds().width() - getonecolWidth(false) - 1) / shares);
    }
    if (column >= 0 && column < m_Fields.size())
        return m_Fields.at(column)->m_width;
    // Any other index outside the fields gets a default of four characters instead of reading past
    // the list.
    return UtilView::GetSysFontWidth(fontsize()) * 4;
}

int ScrollTableListViewBase::getAllTitleWidth() const
{
    if (m_Fields.isEmpty())
        return 0;
    // The first column is counted here, so a caller that wants the right-hand part has to subtract
    // it, as getRightContentWidth does.
    int width = getonecolWidth(true);
    for (int c = 1; c < m_Fields.size(); ++c)
        width += getcolWidth(c);
    return width;
}

// The x position of a column inside the right-hand area, where column 1 starts at 0 because column
// 0 lives in the left table. With widths 90, 60, 70 and 80, index 3 gives 60 + 70 = 130. An index
// past the end gives the sum of all right-hand columns.
int ScrollTableListViewBase::getAllTitleWidhtBeforeIndex(int index) const
{
    const int columns = int(m_Fields.size());
    if (columns < 2 || index < 2)
        return 0;
    int width = 0;
    for (int c = 1; c < index && c < columns; ++c)
        width += getcolWidth(c);
    return width;
}

int ScrollTableListViewBase::getRightContentWidth() const
{
    const int w0 = getonecolWidth(m_dynamicColoum);
    const int columns = int(m_Fields.size());
    int total = 0;
    // The fixed layout counts equal shares for the columns after the first; the dynamic one adds
    // up their own widths.
    if (columns > 0)
        total = m_dynamicColoum ? getAllTitleWidth() - getonecolWidth(true) : getcolWidth(-1) * (columns - 1);
    const int visible = int(m_rtList.width()) - w0;
    // Never narrower than the visible part. With a 320-point list, a first column of 90 and shares
    // of 76, seven fields give 6 * 76 = 456, plus 5 is 461; three fields give 152, which is raised
    // to 230, so there is nothing to scroll sideways.
    return total < visible ? visible : total + 5;
}

bool ScrollTableListViewBase::stepColumns(int step)
{
    // To the edge of the next (previous) column, as far as a drag goes.
    const qreal end = m_RScrollV->contentSize().width() - m_RScrollV->bounds().width();
    // False means that the columns fit and there is nothing to step through. Otherwise the result
    // is true, even when the list already stands at the end.
    if (end < 1)
        return false;
    const qreal x = m_RScrollV->contentOffset().x();
    // The fallbacks when the loop finds no suitable edge: the far end going forward, the start
    // going back.
    qreal target = step > 0 ? end : 0;
    qreal edge = 0;
    for (int c = 1; c < m_Fields.size(); ++c) {
        // The first edge beyond the offset wins; the half point keeps rounding from picking the
        // current edge again. With shares of 76 and an end of 231, a step from 0 goes to 76, and
        // from 228 the next edge, 304, is cut to 231.
        if (step > 0 && edge > x + 0.5) {
            target = std::min(edge, end);
            break;
        }
        // No break here: later edges overwrite the target until they reach the offset, which
        // leaves the nearest one before it. From 231 the edges 0, 76, 152 and 228 qualify, so the
        // step lands on 228.
        if (step < 0 && edge < x - 0.5)
            target = edge;
        edge += m_dynamicColoum ? getcolWidth(c) : getcolWidth(-1);
    }
    moveTo(m_RScrollV, PointF(target, m_RScrollV->contentOffset().y()));
    return true;
}

// ----- body ---------------------------------------------------------------------------

int ScrollTableListViewBase::bodyHeight() const
{
    return int(bounds().height() - getTitleRowHeight());
}

// Writes the offset only when it differs. The linked views move each other from
// scrollViewDidScroll, and this test ends the exchange once their offsets agree.
void ScrollTableListViewBase::moveTo(ScrollView* view, const PointF& offset)
{
    if (view && view->contentOffset() != offset)
        view->setContentOffset(offset);
}

void ScrollTableListViewBase::reloadContents()
{
    const int w0 = getonecolWidth(m_dynamicColoum);
    const int titleHeight = getTitleRowHeight();
    const int height = bodyHeight();
    const int width = getRightContentWidth();
    const int rowHeight = getRowHeight();
    // The row height depends on m_isDetailIfotype, which may have changed since the last load, so
    // both tables are told again before they are laid out.
    m_LTableV->setRowHeight(rowHeight);
    m_RTableV->setRowHeight(rowHeight);

    updatePullIndicators();

    // The body is laid out again on a page turn, when asked, and whenever it
    // no longer has the width of the columns (another header, another
    // width): it scrolls as far as the header above it, no further or less.
    const bool stale = m_RTableV->frame().width() != width || m_RScrollV->frame().width() != m_rtList.width() - w0;
    if (m_FlipPageType != 0 || m_isRecalContentSize || stale) {
        // The condition covers the whole expression before the question mark. A requested layout
        // or a mere change of width keeps the vertical position; a page turn without such a
        // request starts the new page at the top.
        const qreal y0 = m_isRecalContentSize || (stale && m_FlipPageType == 0) ? m_LTableV->contentOffset().y() : 0;
        m_isRecalContentSize = false;
        // 4 is neither of the two values that didSelectRow treats as loading, so rows can be
        // selected again from here on.
        m_FlipPageType = 4;
        m_RScrollV->setFrame(RectF(w0, titleHeight, m_rtList.width() - w0, height));
        m_LTableV->setFrame(RectF(0, titleHeight, w0, height));
        m_RTableV->setFrame(RectF(0, 0, width, height));
        m_RScrollV->setContentSize(SizeF(width, height));

        qreal leftY = y0;
        // The furthest the table can scroll. With 1000 points of rows in a body of 400 it is 600,
        // so a kept offset of 700 is pulled back to 600 and does not leave a gap under the last
        // row.
        const int leftEnd = int(m_LTableV->contentSize().height() - height);
        if (leftEnd > 0 && leftEnd < leftY)
            leftY = leftEnd;
        moveTo(m_LTableV, PointF(m_LTableV->contentOffset().x(), leftY));
        // Taken from the left table after its move, not from y0, so the right table follows where
        // the left one really stands.
        qreal rightY = m_LTableV->contentOffset().y();
        const int rightEnd = int(m_RTableV->contentSize().height() - height);
        if (rightEnd > 0 && rightEnd < rightY)
            rightY = rightEnd;
        moveTo(m_RTableV, PointF(m_RTableV->contentOffset().x(), rightY));
    }

    // The strips are placed again because the title height or the list's size may have changed.
    m_topLVA->setFrame(RectF(0, titleHeight - kPullHeight, m_rtList.width(), kPullHeight));
    m_bottomLVA->setFrame(RectF(0, bounds().height(), m_rtList.width(), kPullHeight));
    // The cells come last: their frames are worked out from the same column widths as the layout
    // above.
    refreshDisplay();
}

// Both tables reload together; refreshing one alone would pair a new name with old values in the
// same row.
void ScrollTableListViewBase::refreshDisplay()
{
    m_LTableV->reloadData();
    m_RTableV->reloadData();
}

// ----- cells --------------------------------------------------------------------------

int ScrollTableListViewBase::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return getTableRowCount();
}

qreal ScrollTableListViewBase::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    // The same value for both tables, so that equal offsets keep their rows side by side.
    return getRowHeight();
}

TableViewCell* ScrollTableListViewBase::emptyCell()
{
    auto* empty = new TableViewCell(TableViewCell::Style::Default, QString());
    empty->setSelectionStyle(TableViewCell::SelectionStyle::None);
    empty->setBackgroundColor(clearColor());
    return empty;
}

TableViewCell* ScrollTableListViewBase::cellForRow(TableView& table, const IndexPath& indexPath)
{
    // An index without a row behind it gets a blank cell, so the cell builders can rely on a
    // non-null row.
    const ItemRowPtr row = getCurSelRow(indexPath.row);
    if (!row)
        return emptyCell();
    return &table == m_LTableV ? leftCell(table, row) : rightCell(table, row);
}

TableViewCell* ScrollTableListViewBase::leftCell(TableView& table, const ItemRowPtr& row)
{
    auto* cell = reusableCell(table, kLeftCellId, [&] { return new ListNameCell(kLeftCellId); });
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(clearColor());

    const qreal rowHeight = getRowHeight();
    const int w0 = getonecolWidth(m_dynamicColoum);
    // Stands in when the row has no first item, so the code below can fill the cell without
    // testing for null. It is const and shared between calls.
    static const ITEM kNoCell;
    const ITEM* item = row->item(0);
    const ITEM& cellItem = item ? *item : kNoCell;
    const TextAlignment alignment = alignmentOf(cellItem.itemAlign);

    qreal subjectHeight = rowHeight;
    // The test is for a null subtitle, not an empty one: an empty string still gives the two-line
    // layout, and the detail list uses that layout whatever the subtitle.
    if (m_isDetailIfotype || !cellItem.m_subTitle.isNull()) {
        // In a row 50 points high the subtitle takes 25 to 45 and the title 0 to 30, so the two
        // boxes overlap by 5 points.
        cell->setDetailLabelFrame(RectF(1, rowHeight * 0.5, w0, rowHeight * 0.4));
        cell->setDetailText(cellItem.m_subTitle);
        cell->setDetailTextAlignment(alignment);
        cell->setDetailInfoFont(UtilView::GetBoldSysFont2(fontsize() - 1));
        cell->setDetailTextColor(lineColor(cellItem.m_subCr));
        subjectHeight = rowHeight * 0.6;
    } else {
        // A reused cell must not keep the second line of its previous row.
        cell->setDetailText(QString());
    }
    cell->setSubjectLabelFrame(RectF(1, 0, w0, subjectHeight));
    cell->setSubjectText(cellItem.m_title);
    cell->setSubjectInfoFont(UtilView::GetBoldSysFont2(fontsize() + 1));
    cell->setSubjectTextColor(lineColor(cellItem.m_cr));
    cell->setSubjectTextAlignment(alignment);
    return cell;
}

TableViewCell* ScrollTableListViewBase::rightCell(TableView& table, const ItemRowPtr& row)
{
    auto* cell = reusableCell(table, kRightCellId,
                              [&] { return new ListRowCell(TableViewCell::Style::Default, kRightCellId); });
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(clearColor());
    layoutRightColumns(cell, row);
    return cell;
}

void ScrollTableListViewBase::layoutRightColumns(TableViewCell* cell, const ItemRowPtr& row)
{
    // The labels of the row the cell showed before are reused by tag; the
    // ones this row does not need go. Other content stays.
    View* content = cell->contentView();
    // Starts with the list's own labels found in the cell. Labels still needed are taken out one
    // by one, so whatever remains at the end belongs to columns or second lines that this row
    // lacks.
    QHash<int, Label*> previous;
    for (View* view : content->subviews()) {
        // Views tagged 1000 or lower are not the list's and are left alone. A view above that
        // which is not a Label cannot be reused and goes at once.
        if (view->tag() <= kCellLabelTagBase)
            continue;
        if (auto* label = dynamic_cast<Label*>(view))
            previous.insert(view->tag(), label);
        else
            view->discard();
    }
    // Takes the label out of the map, which protects it from the clean-up at the end; a missing
    // one is created and joins the cell's content.
    const auto labelWithTag = [&](int tag) {
        Label* label = previous.take(tag);
        if (!label) {
            label = new Label();
            label->setTag(tag);
            label->setBackgroundColor(clearColor());
            content->addSubview(label);
        }
        return label;
    };

    const qreal rowHeight = getRowHeight();
    const int shared = getcolWidth(-1);
    // The shorter of header and row, so a row with fewer items than there are fields, or more, is
    // not read past its end or drawn without a column.
    const int columns = int(qMin(m_Fields.size(), row->m_items.size()));
    const QFont secondFont = UtilView::GetBoldSysFont2(fontsize() - 1);
    const QFont upperFont = UtilView::GetBoldSysFont2(fontsize() + 1);
    const QFont plainFont = UtilView::GetBoldSysFont2(fontsize());
    // Starts at 1 because the left table shows item 0.
    for (int c = 1; c < columns; ++c) {
        // In the fixed layout column 3 with shares of 76 starts at 76 * 2 = 152; this has to agree
        // with the widths counted in getRightContentWidth.
        const int x = m_dynamicColoum ? getAllTitleWidhtBeforeIndex(c) : shared * (c - 1);
        const int width = m_dynamicColoum ? getcolWidth(c) : shared;
        const ITEM& item = *row->m_items.at(c);
        const TextAlignment alignment = alignmentOf(item.itemAlign);
        // Two tags per column, even for the main line and odd for the second: column 3 uses 1006
        // and 1007, column 4 uses 1008 and 1009, so no two labels share a tag.
        Label* main = labelWithTag(kCellLabelTagBase + 2 * c);
        if (!item.m_subTitle.isNull()) {
            Label* second = labelWithTag(kCellLabelTagBase + 1 + 2 * c);
            second->setFrame(RectF(x, rowHeight * 0.5, width, rowHeight * 0.4));
            second->setFont(secondFont);
            second->setTextColor(lineColor(item.m_subCr));
            second->setTextAlignment(alignment);
            second->setText(item.m_subTitle);
            main->setFrame(RectF(x, 0, width, rowHeight * 0.6));
            main->setFont(upperFont);
        } else {
            // A reused label may come from a two-line row, so the one-line case sets frame and
            // font again as well.
            main->setFrame(RectF(x, 0, width, rowHeight));
            main->setFont(plainFont);
        }
        main->setTextAlignment(alignment);
        main->setText(item.m_title);
        main->setTextColor(lineColor(item.m_cr));
    }
    // This removes, for example, the second line of a column whose new item has no subtitle.
    for (Label* unused : std::as_const(previous))
        unused->discard();
}

// ----- scrolling in step ------------------------------------------------------------

void ScrollTableListViewBase::scrollViewDidScroll(ScrollView& view)
{
    // Marks the current touch as a scroll, which keeps its end from selecting a row.
    m_isScroll = true;
    // The views are tied in two pairs: the header and the right-hand scroll view share x, the two
    // tables share y. Each branch copies one coordinate and keeps the partner's other one.
    if (&view == m_TitleViewR) {
        moveTo(m_RScrollV, PointF(m_TitleViewR->contentOffset().x(), m_RScrollV->contentOffset().y()));
        changeScrollTipStatus(m_TitleViewR);
    } else if (&view == m_RTableV) {
        moveTo(m_LTableV, PointF(m_LTableV->contentOffset().x(), m_RTableV->contentOffset().y()));
    } else if (&view == m_LTableV) {
        moveTo(m_RTableV, PointF(m_RTableV->contentOffset().x(), m_LTableV->contentOffset().y()));
    } else if (&view == m_RScrollV) {
        moveTo(m_TitleViewR, PointF(m_RScrollV->contentOffset().x(), m_TitleViewR->contentOffset().y()));
        changeScrollTipStatus(m_RScrollV);
    }
    if (&view == m_LTableV || &view == m_RTableV)
        followPull(static_cast<TableView&>(view));
    // This also forgets the touched row, so the end of a drag finds no valid m_curIndexPath to
    // select.
    if (&view != m_RScrollV)
        removeHighlightRow(m_oldIndexPath);
}

void ScrollTableListViewBase::scrollViewDidEndDragging(ScrollView& view, bool willDecelerate)
{
    Q_UNUSED(willDecelerate);
    if (&view == m_LTableV || &view == m_RTableV)
        releasePull(static_cast<TableView&>(view));
    // Covers a drag that ended without any scrolling: it still counts as a tap on the row
    // remembered when the touch began.
    if (m_curIndexPath.isValid() && !m_isScroll)
        scheduleSelect(m_curIndexPath);
}

void ScrollTableListViewBase::scrollViewDidEndDecelerating(ScrollView& view)
{
    if (&view != m_LTableV && &view != m_RTableV)
        return;
    // Cleared once the table has come to rest, so the scroll does not carry over to a later touch.
    m_isScroll = false;
    endPullDeceleration();
}

// ----- touches, highlight and selection ---------------------------------------------

void ScrollTableListViewBase::tableViewRowTouchOriginBeginAtIndexPath(MYUITableView& tableView,
                                                                      const IndexPath& row)
{
    Q_UNUSED(tableView);
    // This is an index into the data, while m_oldIndexPath, set when the touch begins, is a
    // position among the visible cells. If rows 10 to 19 show, row 12 is slot 2; the two must not
    // be mixed up.
    m_curIndexPath = row;
}

void ScrollTableListViewBase::tableViewRowTouchBeginAtIndexPath(MYUITableView& tableView,
                                                                const IndexPath& slot)
{
    Q_UNUSED(tableView);
    // A new touch counts as a tap until a scroll is reported.
    m_isScroll = false;
    m_oldIndexPath = slot;
    highlightSlot(slot.row);
}

void ScrollTableListViewBase::tableViewRowTouchMoveAtIndexPath(MYUITableView& tableView,
                                                               const IndexPath& slot)
{
    Q_UNUSED(tableView);
    Q_UNUSED(slot);
}

void ScrollTableListViewBase::tableViewRowTouchEndAtOriginIndexPath(MYUITableView& tableView,
                                                                    const IndexPath& row)
{
    Q_UNUSED(tableView);
    // The flag must be read before it is cleared below, or a scroll would end as a selection.
    if (!m_isScroll)
        scheduleSelect(row);
    m_isScroll = false;
}

void ScrollTableListViewBase::tableViewRowTouchEndAtIndexPath(MYUITableView& tableView,
                                                              const IndexPath& slot)
{
    Q_UNUSED(tableView);
    // Takes the slot, not the data row, because the highlight is found among the visible cells.
    scheduleRemoveHighlight(slot);
}

void ScrollTableListViewBase::tableViewRowTouchCancelled(MYUITableView& tableView)
{
    Q_UNUSED(tableView);
    removeHighlightRow(m_oldIndexPath);
}

void ScrollTableListViewBase::highlightSlot(int slotRow)
{
    const QList<TableViewCell*> left = m_LTableV->visibleCells();
    const QList<TableViewCell*> right = m_RTableV->visibleCells();
    // Goes over all visible cells, not just the touched one, so a highlight left in another slot
    // is cleared in the same pass. A slot that matches none clears them all.
    for (int i = 0; i < left.size(); ++i) {
        const QColor color = i == slotRow ? highlightColor() : clearColor();
        left.at(i)->setBackgroundColor(color);
        // The right table may show fewer cells than the left one, so its index is checked
        // separately.
        if (i < right.size())
            right.at(i)->setBackgroundColor(color);
    }
}

void ScrollTableListViewBase::removeHighlightRow(const IndexPath& slot)
{
    const QList<TableViewCell*> left = m_LTableV->visibleCells();
    const QList<TableViewCell*> right = m_RTableV->visibleCells();
    // Cells may have left the screen since the touch, so the slot is checked against both tables
    // before it is used.
    if (slot.isValid() && !left.isEmpty() && !right.isEmpty() && slot.row < left.size()
        && slot.row < right.size()) {
        left.at(slot.row)->setBackgroundColor(clearColor());
        right.at(slot.row)->setBackgroundColor(clearColor());
    }
    // Both positions are forgotten even when no cell was repainted. The slot may be a reference to
    // m_oldIndexPath itself, as in scrollViewDidScroll, so it must not be read after these resets.
    m_curIndexPath = IndexPath();
    m_oldIndexPath = IndexPath();
}

void ScrollTableListViewBase::didSelectRow(const IndexPath& indexPath)
{
    // While m_FlipPageType is 1 or 2 a tap selects nothing, but the highlight is still removed at
    // the end.
    const bool loading = m_FlipPageType == 1 || m_FlipPageType == 2;
    if (!loading && indexPath.isValid() && indexPath.row < m_rows.size()) {
        const ItemRowPtr row = m_rows.at(indexPath.row);
        // Only a row with a non-zero pid passes its first title on to the engine's planename;
        // other rows leave the earlier name in place.
        if (row->pid != 0) {
            if (const ITEM* first = row->item(0))
                DataEngine::Instance()->planename = first->m_title;
        }
        // Set before the receiver is called, so it can already read the new selection from the
        // list.
        m_rowidx = indexPath.row;
        if (ViewOperation* receiver = operation()) {
            // The receiver may destroy this list while handling the click, for example by changing
            // screens. The guarded pointer turns null then, and no member may be touched
            // afterwards.
            const QPointer<ScrollTableListViewBase> self = this;
            receiver->onClicked(this, QVariant::fromValue(row));
            if (!self)
                return;
        }
    }
    if (m_oldIndexPath.isValid())
        removeHighlightRow(m_oldIndexPath);
}

void ScrollTableListViewBase::scheduleSelect(const IndexPath& row)
{
    // The lambda holds its own copy of the path. The argument may refer to m_curIndexPath, which
    // removeHighlightRow resets.
    runOnMain([this, row] { didSelectRow(row); }, this);
}

void ScrollTableListViewBase::scheduleRemoveHighlight(const IndexPath& slot)
{
    // Copied for the same reason: the stored slot may be reset before this runs.
    runOnMain([this, slot] { removeHighlightRow(slot); }, this);
}

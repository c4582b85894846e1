/*
 * Shows sections of rows and holds cells just for the rows that cross the visible rectangle.
 * reloadData() empties the shown cells into reuse queues, has buildModel() turn the answers of
 * data source and delegate into y positions, then lets tile() match cells to rows; scrolling runs
 * tile() alone. Touches come in from the cells as cellTouchBegan() and then cellTapped() or
 * cellTouchCancelled(), with m_pressed carrying the row between them. In editing mode the table
 * also filters the application's key presses, and m_deleting names the one row whose delete button
 * shows. Index paths are positions in the last loaded model, so a reload drops the selection and
 * the open delete button.
 */
#include "platform/ui/Overlays.h"
#include "platform/ui/TableView.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

// Heights of the title views built below; they count when the delegate gives no height of its own.
constexpr qreal kPlainTitleHeight = 22;
constexpr qreal kGroupedTitleHeight = 38;
// Space above a grouped section that has neither a header view nor a title.
constexpr qreal kGroupedGap = 18;

} // namespace

// Asks for no data yet: the first layout pass does the loading, so the data source and the
// delegate can be set after construction.
TableView::TableView(const RectF& frame, Style style) : ScrollView(frame), m_style(style)
{
    setBackgroundColor(style == Style::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
    setAlwaysBounceVertical(true);
    setNeedsLayout();
}

// This body runs before the base classes are torn down, so a table method reached during that
// teardown finds no data source or delegate to call.
TableView::~TableView()
{
    m_dataSource = nullptr;
    m_tableDelegate = nullptr;
}

// One object serves both roles: the table's own questions and the scroll view's callbacks.
void TableView::setTableDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    setDelegate(delegate);
}

// Shown cells are placed again to pick up the change; rows off screen get it when tile() places
// them. The colour and inset setters go through here for the same refresh.
void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    for (const auto& cell : m_visible) {
        if (cell)
            placeCell(cell, m_visible.key(cell));
    }
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    setSeparatorStyle(m_separatorStyle);
}

// Just the left inset is kept; the other three sides have no effect.
void TableView::setSeparatorInset(const EdgeInsets& inset)
{
    m_separatorInset = inset.left;
    setSeparatorStyle(m_separatorStyle);
}

View* TableView::tableHeaderView() const
{
    return m_headerView.data();
}

// The table takes the view over: replacing it discards the old one, so a caller must not go on
// using that. A loaded table reloads because the header's height shifts every section; before the
// first load buildModel() picks the view up anyway.
void TableView::setTableHeaderView(View* view)
{
    if (m_headerView == view)
        return;
    if (m_headerView)
        m_headerView->discard();
    m_headerView = view;
    if (view)
        addSubview(view);
    if (m_loaded)
        reloadData();
}

View* TableView::tableFooterView() const
{
    return m_footerView.data();
}

// Same ownership as the table header. Its y is not known here; buildModel() sets it once the last
// section has been measured.
void TableView::setTableFooterView(View* view)
{
    if (m_footerView == view)
        return;
    if (m_footerView)
        m_footerView->discard();
    m_footerView = view;
    if (view)
        addSubview(view);
    if (m_loaded)
        reloadData();
}

// The view returned has no parent yet; buildModel() adds it to the table and may give it another
// height.
View* TableView::makeTitleView(const QString& title, bool header) const
{
    const qreal width = frame().width();
    const bool grouped = m_style == Style::Grouped;
    const qreal height = grouped ? kGroupedTitleHeight : kPlainTitleHeight;
    auto* view = new View(RectF(0, 0, width, height));
    // A plain title: not an item of the keyboard's walk.
    view->setObjectName(QStringLiteral("qnv-title-header"));
    if (!grouped)
        view->setBackgroundColor(QColor(247, 247, 247));
    // A grouped label is 20 high and sits near its rows: in a header of 38 it runs from 14 to 34,
    // in a footer from 4 to 24. A plain label fills the whole height.
    auto* label = new Label(grouped ? RectF(15, header ? height - 24 : 4, width - 30, 20) : RectF(15, 0, width - 30, height));
    label->setText(title);
    label->setFont(grouped ? Fonts::systemFont(14) : Fonts::boldSystemFont(15));
    label->setTextColor(grouped ? QColor(109, 109, 114) : QColor(60, 60, 60));
    label->setAutoresizingMask(View::FlexibleWidth);
    view->addSubview(label);
    view->setAutoresizingMask(View::FlexibleWidth);
    return view;
}

// Walks down the content with y as the running position. For a plain section with a title and
// three rows of 44, starting at 0, the header takes 0 to 22, the row tops are 22, 66 and 110, and
// the section's bottom is 154.
void TableView::buildModel()
{
    // The old views must go before the list is cleared: they are subviews of the table and would
    // otherwise stay on screen with nothing left to find them by. A view from the delegate is
    // discarded here too, so it has to supply a fresh one at each load.
    for (Section& section : m_sections) {
        if (section.header)
            section.header->discard();
        if (section.footer)
            section.footer->discard();
    }
    m_sections.clear();
    const qreal width = frame().width();
    qreal y = 0;
    if (m_headerView) {
        const qreal h = m_headerView->frame().height();
        m_headerView->setFrame(RectF(0, 0, width, h));
        y += h;
    }
    // Without a data source there are no sections, which is why the loop can use m_dataSource
    // unchecked. A negative count is taken as none.
    const int sections = m_dataSource ? qMax(0, m_dataSource->numberOfSections(*this)) : 0;
    const bool grouped = m_style == Style::Grouped;
    for (int s = 0; s < sections; ++s) {
        Section section;
        section.top = y;
        const QString headerTitle = m_dataSource->titleForHeader(*this, s);
        const QString footerTitle = m_dataSource->titleForFooter(*this, s);
        View* header = m_tableDelegate ? m_tableDelegate->viewForHeader(*this, s) : nullptr;
        if (!header && !headerTitle.isEmpty())
            header = makeTitleView(headerTitle, true);
        View* footer = m_tableDelegate ? m_tableDelegate->viewForFooter(*this, s) : nullptr;
        if (!footer && !footerTitle.isEmpty())
            footer = makeTitleView(footerTitle, false);
        // A negative height means the delegate leaves it open: the view's own height is used, or
        // without a view the grouped gap or nothing. Zero is a real answer; it hides the view but
        // keeps it in the section.
        qreal hh = m_tableDelegate ? m_tableDelegate->heightForHeader(*this, s) : -1;
        if (hh < 0)
            hh = header ? header->frame().height() : (grouped ? kGroupedGap : 0);
        qreal fh = m_tableDelegate ? m_tableDelegate->heightForFooter(*this, s) : -1;
        if (fh < 0)
            fh = footer ? footer->frame().height() : 0;
        section.headerHeight = hh;
        section.footerHeight = fh;
        if (header) {
            addSubview(header);
            header->setFrame(RectF(0, y, width, hh));
            header->setHidden(hh <= 0);
            section.header = header;
        }
        y += hh;
        const int rows = qMax(0, m_dataSource->numberOfRows(*this, s));
        section.rowTops.reserve(rows);
        section.rowHeights.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            qreal h = m_tableDelegate ? m_tableDelegate->heightForRow(*this, {s, r}) : -1;
            if (h < 0)
                h = m_rowHeight;
            // rowTops and rowHeights run in parallel, and the tops never decrease because negative
            // heights were replaced above. The binary search in tile() depends on that order.
            section.rowTops.append(y);
            section.rowHeights.append(h);
            y += h;
        }
        if (footer) {
            addSubview(footer);
            footer->setFrame(RectF(0, y, width, fh));
            footer->setHidden(fh <= 0);
            section.footer = footer;
        }
        y += fh;
        // The bottom includes the footer; frameDidChange() finds the footer's top again as bottom
        // less footerHeight.
        section.bottom = y;
        m_sections.append(section);
    }
    if (m_footerView) {
        const qreal h = m_footerView->frame().height();
        m_footerView->setFrame(RectF(0, y, width, h));
        y += h;
    }
    setContentSize(SizeF(width, y));
}

// The order matters: the delete button closes while its path still fits the old model, the cells
// are queued before the model is rebuilt, and the offset is corrected before tile() reads it.
void TableView::reloadData()
{
    m_loaded = true;
    hideDeleteButton();
    m_selected = IndexPath();
    // The shown cells go back to the reuse queues but stay on screen: the
    // rows tiled again take them back (in the same order, so a row mostly
    // gets the cell it had) and only the ones left over are hidden. Hiding
    // and showing every cell on each reload costs more than the reload.
    QList<IndexPath> shown = m_visible.keys();
    std::sort(shown.begin(), shown.end());
    QList<QPointer<TableViewCell>> kept;
    // Queued from the last row to the first because dequeueReusableCell() takes from the end. Rows
    // 0, 1, 2 are queued as 2, 1, 0, so row 0, asked for first, gets its own cell back.
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        if (TableViewCell* cell = enqueue(*it, false))
            kept.append(cell);
    }
    buildModel();
    const PointF offset = contentOffset();
    const PointF maximum = maximumContentOffset();
    const PointF minimum = minimumContentOffset();
    // Shorter content can leave the offset past the end: with a maximum of 100, an offset of 600
    // comes back to 100. During a drag it is left alone, so the content does not jump under the
    // finger.
    if (!isDragging() && (offset.y() > maximum.y() || offset.y() < minimum.y()))
        setContentOffset(PointF(offset.x(), qBound(minimum.y(), offset.y(), maximum.y())));
    tile();
    // A cell that tile() did not take again has no key in m_visible, so key() gives an invalid
    // path. It stays in its reuse queue, now hidden.
    for (const QPointer<TableViewCell>& cell : std::as_const(kept)) {
        if (cell && !m_visible.key(cell).isValid())
            cell->setHidden(true);
    }
    keynav::itemsChanged(this);
}

// The paths are not used here or in the two methods below: each does a full reload, which also
// clears the selection.
void TableView::reloadRows(const QList<IndexPath>& indexPaths)
{
    Q_UNUSED(indexPaths);
    reloadData();
}

// The data source must already hold the new rows, since their count is asked for again at once.
void TableView::insertRows(const QList<IndexPath>& indexPaths)
{
    Q_UNUSED(indexPaths);
    reloadData();
}

// The rows must already be gone from the data source, for the same reason.
void TableView::deleteRows(const QList<IndexPath>& indexPaths)
{
    Q_UNUSED(indexPaths);
    reloadData();
}

// Answers from the last loaded model without asking the data source, so the two can differ until
// the next reload. A section out of range has 0 rows.
int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? int(m_sections[section].rowTops.size()) : 0;
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (!m_loaded)
        reloadData();
    else
        tile();
}

// Runs at each scroll step; rows that stay in view keep their cells, so the data source is asked
// just for those coming in.
void TableView::contentOffsetDidChange()
{
    tile();
}

// Before the first load there is nothing to adjust, as buildModel() takes the width of that
// moment. Row heights are not asked for again; a taller table just needs the further rows that
// tile() adds.
void TableView::frameDidChange(const RectF& oldFrame)
{
    ScrollView::frameDidChange(oldFrame);
    if (!m_loaded)
        return;
    if (oldFrame.width() != frame().width()) {
        // Widths follow the table; heights stay.
        for (Section& section : m_sections) {
            if (section.header)
                section.header->setFrame(RectF(0, section.top, frame().width(), section.headerHeight));
            if (section.footer)
                section.footer->setFrame(RectF(0, section.bottom - section.footerHeight, frame().width(),
                                               section.footerHeight));
        }
        setContentSize(SizeF(frame().width(), contentSize().height()));
    }
    tile();
}

void TableView::placeCell(TableViewCell* cell, const IndexPath& path)
{
    const RectF rect = rectForRowAtIndexPath(path);
    cell->m_table = this;
    // An invalid colour is how the cell is told to have no separator.
    const QColor separator = m_separatorStyle == SeparatorStyle::None ? QColor() : m_separatorColor;
    // A cell placed again with the same look keeps its drawing (a new size
    // redraws it anyway).
    if (cell->m_separatorColor != separator || cell->m_separatorInset != m_separatorInset) {
        cell->m_separatorColor = separator;
        cell->m_separatorInset = m_separatorInset;
        cell->setNeedsDisplay();
    }
    cell->setFrame(rect);
    // Comes after setFrame() because the mark and the grip are placed from the cell's bounds.
    updateGrip(cell, path);
}

// Finds the rows in view, queues the cells of rows that left, then fills the rows that have none.
// A row that already has a live cell is skipped, so calling this again without a change asks for
// no cells.
void TableView::tile()
{
    // The data source and delegate are called from in here and may scroll or lay out the table;
    // the flag stops such a call from entering again while m_visible is half updated.
    if (!m_loaded || m_tiling)
        return;
    m_tiling = true;
    const RectF visible(contentOffset(), frame().size());
    QList<IndexPath> wanted;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.bottom <= visible.top() || section.top >= visible.bottom())
            continue;
        // First row whose bottom lies below the visible top.
        const auto& tops = section.rowTops;
        // upper_bound gives the first top beyond the visible top, so the row before it is the
        // candidate. With tops 22, 66, 110 and a visible top of 70 it finds index 2, hence row 1,
        // which spans 66 to 110. Above the first row the result is -1 and becomes 0.
        auto it = std::upper_bound(tops.begin(), tops.end(), visible.top());
        int row = int(it - tops.begin()) - 1;
        if (row < 0)
            row = 0;
        for (; row < tops.size() && tops[row] < visible.bottom(); ++row) {
            // The candidate may already have ended: with one row from 0 to 44, a footer below it
            // and a visible top of 50, row 0 is found but is not wanted.
            if (tops[row] + section.rowHeights[row] > visible.top())
                wanted.append({s, row});
        }
    }
    const QList<IndexPath> shown = m_visible.keys();
    // Leaving rows go first, so their cells can be reused by the rows coming in below. An entry
    // whose cell has been deleted is removed too, and its row gets a new cell. The keys are a copy
    // because enqueue() changes the map.
    for (const IndexPath& path : shown) {
        if (!wanted.contains(path) || !m_visible.value(path))
            enqueue(path);
    }
    for (const IndexPath& path : wanted) {
        if (m_visible.value(path))
            continue;
        TableViewCell* cell = m_dataSource ? m_dataSource->cellForRow(*this, path) : nullptr;
        // A row must have some cell, so a blank one stands in. Its identifier is empty, which
        // makes enqueue() discard it later instead of queueing it.
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QString());
        // A cell from the reuse queue is normally still a subview; a new one is added here.
        if (cell->superview() != this)
            addSubview(cell);
        cell->setHidden(false);
        m_visible.insert(path, cell);
        // Cleared directly so that a reused cell does not bring along the selection of its former
        // row; the next call then sets it from the table's own selection.
        cell->m_selected = false;
        cell->setSelected(path == m_selected);
        placeCell(cell, path);
        // Told after the cell is recorded and placed, so the delegate can look it up, sees its
        // real size and can override its look. The layout that follows takes in what the delegate
        // changed.
        if (m_tableDelegate)
            m_tableDelegate->willDisplayCell(*this, *cell, path);
        cell->layoutIfNeeded();
    }
    // Newly added cells lie above older subviews, so headers and footers are brought back in front
    // of them.
    for (const Section& section : m_sections) {
        if (section.header)
            section.header->raise();
        if (section.footer)
            section.footer->raise();
    }
    // The keyboard's ring on a header (an accordion menu's, which a scroll
    // brought up after opening its section) stays in front of it.
    if (View* ring = keynav::ring(); ring && ring->superview() == this)
        ring->raise();
    m_tiling = false;
}

// Takes the cell out of m_visible and returns it if it went into a queue, otherwise null.
// reloadData() passes false for hide and hides the leftovers itself.
TableViewCell* TableView::enqueue(const IndexPath& path, bool hide)
{
    const QPointer<TableViewCell> cell = m_visible.take(path);
    if (!cell)
        return nullptr;
    if (path == m_deleting)
        hideDeleteButton();
    // Without an identifier no one could ask for the cell again, so it is not kept.
    if (cell->reuseIdentifier().isEmpty()) {
        cell->discard();
        return nullptr;
    }
    if (hide)
        cell->setHidden(true);
    cell->setHighlighted(false);
    m_reuse[cell->reuseIdentifier()].append(cell);
    return cell.data();
}

// The cell handed out is in neither m_reuse nor m_visible until tile() records it, so a data
// source should return it from the cellForRow() call in which it took it. Queued cells deleted in
// the meantime are skipped.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    auto it = m_reuse.find(identifier);
    if (it == m_reuse.end())
        return nullptr;
    while (!it->isEmpty()) {
        const QPointer<TableViewCell> cell = it->takeLast();
        if (cell) {
            cell->prepareForReuse();
            return cell.data();
        }
    }
    return nullptr;
}

// Null also for an existing row that is off screen; callers must check.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    return m_visible.value(indexPath).data();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> paths;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value())
            paths.append(it.key());
    }
    // The map's own order is not relied on; visibleCells() gets its top to bottom order from this
    // sort.
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> cells;
    for (const IndexPath& path : indexPathsForVisibleRows())
        cells.append(m_visible.value(path).data());
    return cells;
}

// A cell that is queued for reuse has no path, so a late event from it gives an invalid one, which
// the handlers below check for.
IndexPath TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return IndexPath();
}

// The point is in content coordinates. A row owns its top edge but not its bottom: with rows at 22
// and 66 of height 44, y 66 belongs to the second. Headers, footers and gaps give an invalid path.
IndexPath TableView::indexPathForRowAtPoint(const PointF& point) const
{
    if (point.x() < 0 || point.x() >= frame().width())
        return IndexPath();
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        for (int r = 0; r < section.rowTops.size(); ++r) {
            if (point.y() >= section.rowTops[r] && point.y() < section.rowTops[r] + section.rowHeights[r])
                return {s, r};
        }
    }
    return IndexPath();
}

// Works for rows off screen too, since it reads the model. An unknown row gives a null rectangle,
// which makes scrollToRowAtIndexPath() do nothing.
RectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return RectF();
    const Section& section = m_sections[indexPath.section];
    if (indexPath.row < 0 || indexPath.row >= section.rowTops.size())
        return RectF();
    return RectF(0, section.rowTops[indexPath.row], frame().width(), section.rowHeights[indexPath.row]);
}

RectF TableView::rectForSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return RectF();
    const Section& s = m_sections[section];
    return RectF(0, s.top, frame().width(), s.bottom - s.top);
}

View* TableView::headerViewForSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections[section].header.data() : nullptr;
}

// Does not tell the delegate, unlike a tap. If the row is off screen the path is just remembered,
// and tile() marks the cell when the row comes into view.
void TableView::selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position)
{
    if (m_selected.isValid() && m_selected != indexPath) {
        if (TableViewCell* old = cellForRowAtIndexPath(m_selected))
            old->setSelected(false, animated);
    }
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (indexPath.isValid() && position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated)
{
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
    if (m_selected == indexPath)
        m_selected = IndexPath();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const RectF rect = rectForRowAtIndexPath(indexPath);
    if (rect.isNull())
        return;
    const qreal h = frame().height();
    qreal y = contentOffset().y();
    // In a table 400 high, a row from 440 to 484 gives 440 for Top, 262 for Middle and 84 for
    // Bottom.
    switch (position) {
    case ScrollPosition::Top:
        y = rect.top();
        break;
    case ScrollPosition::Middle:
        y = rect.center().y() - h / 2;
        break;
    case ScrollPosition::Bottom:
        y = rect.bottom() - h;
        break;
    case ScrollPosition::None:
        scrollRectToVisible(rect, animated);
        return;
    }
    // Rows near either end cannot reach the wanted place without showing space beyond the content,
    // so the offset stops at the limit.
    y = qBound(minimumContentOffset().y(), y, maximumContentOffset().y());
    setContentOffset(PointF(contentOffset().x(), y), animated);
}

// The row is found from the point and kept in m_pressed for cellTapped() to compare. With a delete
// button open nothing is highlighted, because the coming tap will just close the button.
void TableView::cellTouchBegan(TableViewCell* cell, const PointF& point)
{
    Q_UNUSED(cell);
    m_pressed = indexPathForRowAtPoint(point);
    if (m_deleting.isValid())
        return;
    if (TableViewCell* pressed = cellForRowAtIndexPath(m_pressed); pressed && m_allowsSelection)
        pressed->setHighlighted(true);
}

void TableView::endPress(TableViewCell* cell)
{
    cell->setHighlighted(false);
    // A reload during the press may have given the row another cell, so the one there now is
    // cleared as well as the one touched.
    if (TableViewCell* pressed = cellForRowAtIndexPath(m_pressed))
        pressed->setHighlighted(false);
    m_pressed = IndexPath();
}

void TableView::cellTouchCancelled(TableViewCell* cell)
{
    endPress(cell);
}

void TableView::cellTapped(TableViewCell* cell, const PointF& point)
{
    // Copied first, because endPress() clears m_pressed.
    const IndexPath pressed = m_pressed;
    endPress(cell);
    if (m_deleting.isValid()) {
        hideDeleteButton();
        return;
    }
    IndexPath path = indexPathForRowAtPoint(point);
    // The touch has to end on the row where it began.
    if (!path.isValid() || path != pressed || !m_allowsSelection)
        return;
    // Delegate calls may delete the table, so self is checked before members are used again.
    const QPointer<TableView> self = this;
    if (m_tableDelegate) {
        // The delegate can name another row to select, or refuse with an invalid path.
        path = m_tableDelegate->willSelectRow(*this, path);
        if (!self || !path.isValid())
            return;
    }
    // The old row is deselected and reported before the new one is set. Tapping the row already
    // selected skips this but still reports didSelectRow() below.
    if (m_selected.isValid() && m_selected != path) {
        const IndexPath old = m_selected;
        deselectRow(old, false);
        if (m_tableDelegate)
            m_tableDelegate->didDeselectRow(*this, old);
        if (!self)
            return;
    }
    m_selected = path;
    if (TableViewCell* chosen = cellForRowAtIndexPath(path))
        chosen->setSelected(true);
    // Comes last, so nothing touches the table after a callback that may have deleted or reloaded
    // it.
    if (m_tableDelegate)
        m_tableDelegate->didSelectRow(*this, path);
}

// Needs just canEditRow(), so a swipe offers deletion outside editing mode too.
void TableView::cellSwiped(TableViewCell* cell)
{
    cell->setHighlighted(false);
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid() || !m_dataSource || !m_dataSource->canEditRow(*this, path))
        return;
    offerDeletion(cell, path);
}

void TableView::offerDeletion(TableViewCell* cell, const IndexPath& indexPath)
{
    // Closes any other row's button first, which keeps it to one open button at a time.
    hideDeleteButton();
    const QString title = m_tableDelegate ? m_tableDelegate->titleForDeleteConfirmationButton(*this, indexPath)
                                          : QStringLiteral("删除");
    cell->showDeleteButton(title);
    // Set before updateGrip(), which compares it with the row to decide how the mark is drawn.
    m_deleting = indexPath;
    updateGrip(cell, indexPath);  // the mark turns
    // Enter and Escape are the delete button's first (the filter installed
    // last hears the keys first), not the keyboard ring's press on the row.
    if (m_editing)
        appevents::putInFront(this);
}

void TableView::hideDeleteButton()
{
    if (!m_deleting.isValid())
        return;
    const IndexPath path = m_deleting;
    // Cleared before updateGrip() so that the mark is drawn closed. If the row has no cell on
    // screen, clearing the path is all there is to do.
    m_deleting = IndexPath();
    if (TableViewCell* cell = cellForRowAtIndexPath(path)) {
        cell->hideDeleteButton();
        updateGrip(cell, path);
    }
}

void TableView::deleteTapped(TableViewCell* cell)
{
    commitDeletion(indexPathForCell(cell));
}

void TableView::commitDeletion(const IndexPath& indexPath)
{
    // A copy: hiding the button clears m_deleting, which may be the argument.
    const IndexPath path = indexPath;
    hideDeleteButton();
    // The table removes nothing itself: the row stays until the data source has changed its data
    // and asked for a reload or deleteRows().
    if (path.isValid() && m_dataSource)
        m_dataSource->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
}

void TableView::accessoryTapped(TableViewCell* cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (path.isValid() && m_tableDelegate)
        m_tableDelegate->accessoryButtonTapped(*this, path);
}

// ----- moving rows

// The reorder grip of a movable row: three lines at the row's right end.
// It only draws; the cell follows a drag that begins over it.
class TableReorderGrip : public View {
public:
    // Also the width of the zone in which isGripPoint() accepts a drag, so what is drawn and what
    // can be held agree.
    static constexpr qreal kWidth = 40;

    static inline const QString kName = QStringLiteral("qnv-reorder-grip");

    TableReorderGrip() : View(RectF())
    {
        setObjectName(kName);
        setBackgroundColor(Qt::transparent);
        // Lets touches on the grip reach the cell, which does the dragging.
        setUserInteractionEnabled(false);
    }

    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        Q_UNUSED(rect);
        const RectF b = bounds();
        context.setFillColor(QColor(150, 150, 150));
        // Three lines, 2 high and 5 apart: in a row of 44 their tops are at 16, 21 and 26.
        for (int i = -1; i <= 1; ++i)
            context.fillRect(RectF(b.width() / 2 - 9, b.height() / 2 + i * 5 - 1, 18, 2));
    }
};

// The delete mark of a deletable row in editing mode: a red disc with a
// white bar at the row's left end, the bar upright while the row's delete
// button shows. It only draws; the cell takes the taps on it.
class TableDeleteMark : public View {
public:
    static constexpr qreal kWidth = 38;
    static constexpr qreal kDiameter = 22;

    static inline const QString kName = QStringLiteral("qnv-delete-mark");

    TableDeleteMark() : View(RectF())
    {
        setObjectName(kName);
        setBackgroundColor(Qt::transparent);
        setUserInteractionEnabled(false);
    }

    // updateGrip() calls this each time it shows the mark, so an unchanged state must not cause a
    // redraw.
    void setOpen(bool open)
    {
        if (open == m_open)
            return;
        m_open = open;
        setNeedsDisplay();
    }

    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        Q_UNUSED(rect);
        const RectF b = bounds();
        // In the mark's width of 38 the centre is at 21, so the disc of radius 11 reaches from 10
        // to 32.
        const QPointF centre(b.width() / 2 + 2, b.height() / 2);
        QPainter& p = context.painter();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 59, 48));
        p.drawEllipse(centre, kDiameter / 2, kDiameter / 2);
        p.setBrush(Qt::white);
        const QSizeF bar = m_open ? QSizeF(3, 12) : QSizeF(12, 3);
        p.drawRect(QRectF(centre.x() - bar.width() / 2, centre.y() - bar.height() / 2, bar.width(), bar.height()));
    }

private:
    bool m_open = false;
};

// The row must be editable, and a delegate, if there is one, must give it the Delete style.
// Without a delegate each editable row gets a mark.
bool TableView::showsDeleteMark(const IndexPath& indexPath)
{
    if (!m_editing || !m_dataSource || !indexPath.isValid() || !m_dataSource->canEditRow(*this, indexPath))
        return false;
    return !m_tableDelegate
        || m_tableDelegate->editingStyleForRow(*this, indexPath) == TableViewCellEditingStyle::Delete;
}

// Goes by the mark as it is on the cell now, without asking the data source; a hidden mark left
// from earlier use does not count.
bool TableView::isDeleteMarkPoint(const TableViewCell* cell, const PointF& pointInCell) const
{
    const auto* mark = cell->findChild<View*>(TableDeleteMark::kName, Qt::FindDirectChildrenOnly);
    return mark && !mark->isHidden() && mark->frame().contains(pointInCell);
}

// A second tap on the mark closes the button again.
void TableView::deleteMarkTapped(TableViewCell* cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!showsDeleteMark(path))
        return;
    if (m_deleting == path)
        hideDeleteButton();
    else
        offerDeletion(cell, path);
}

bool TableView::isGripPoint(const TableViewCell* cell, const PointF& pointInCell) const
{
    if (!m_editing || !m_dataSource)
        return false;
    const IndexPath path = indexPathForCell(cell);
    // In a cell 320 wide the zone begins at x 280. The cast is there because the data source takes
    // a table that is not const.
    return path.isValid() && pointInCell.x() >= cell->bounds().width() - TableReorderGrip::kWidth
        && m_dataSource->canMoveRow(const_cast<TableView&>(*this), path);
}

void TableView::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    // Done while m_editing is still true; the loop at the end then removes the marks and grips.
    if (!editing)
        hideDeleteButton();
    m_editing = editing;
    // The table listens to the application's events just while it is in editing mode.
    if (editing)
        appevents::putInFront(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
    // Covers the cells on screen; others get their mark and grip from placeCell() when they are
    // tiled.
    for (auto it = m_visible.constBegin(); it != m_visible.constEnd(); ++it) {
        if (it.value())
            updateGrip(it.value(), it.key());
    }
}

// Mark and grip are made the first time a cell needs them and afterwards hidden, not deleted, so a
// reused cell can show them again for its new row.
void TableView::updateGrip(TableViewCell* cell, const IndexPath& indexPath)
{
    // By name: the grip has no meta-object of its own.
    auto* mark = cell->findChild<TableDeleteMark*>(TableDeleteMark::kName, Qt::FindDirectChildrenOnly);
    if (showsDeleteMark(indexPath)) {
        if (!mark || mark->isHidden())
            cell->setNeedsLayout();  // the content moves right of the mark
        if (!mark) {
            mark = new TableDeleteMark();
            cell->addSubview(mark);
        }
        mark->setFrame(RectF(0, 0, TableDeleteMark::kWidth, cell->bounds().height()));
        mark->setOpen(m_deleting == indexPath);
        mark->setHidden(false);
        // Subviews added to the cell since then could otherwise cover the mark.
        cell->bringSubviewToFront(mark);
    } else if (mark && !mark->isHidden()) {
        mark->setHidden(true);
        cell->setNeedsLayout();
    }
    auto* grip = cell->findChild<View*>(TableReorderGrip::kName, Qt::FindDirectChildrenOnly);
    const bool movable = m_editing && m_dataSource && m_dataSource->canMoveRow(*this, indexPath);
    if (!movable) {
        if (grip && !grip->isHidden()) {
            grip->setHidden(true);
            cell->setNeedsLayout();
        }
        return;
    }
    if (!grip) {
        grip = new TableReorderGrip();
        cell->addSubview(grip);
    }
    const RectF b = cell->bounds();
    grip->setFrame(RectF(b.width() - TableReorderGrip::kWidth, 0, TableReorderGrip::kWidth, b.height()));
    grip->setHidden(false);
    cell->bringSubviewToFront(grip);
    cell->setNeedsLayout();  // the accessory moves left of the grip
}

void TableView::gripReleased(TableViewCell* cell, const PointF& pointInTable)
{
    const IndexPath from = indexPathForCell(cell);
    IndexPath to = indexPathForRowAtPoint(pointInTable);
    if (from.isValid() && !to.isValid() && numberOfRowsInSection(from.section) > 0) {
        // Past the ends: the first or the last row of the section.
        const RectF section = rectForSection(from.section);
        to = IndexPath{from.section, pointInTable.y() < section.top() ? 0 : numberOfRowsInSection(from.section) - 1};
    }
    // A refused move reloads, which puts the dragged cell back in its row; a successful one has
    // already reloaded.
    if (!from.isValid() || !to.isValid() || to.section != from.section || !moveRowAtIndexPath(from, to))
        reloadData();
}

// A row's place counted across the sections (the keyboard ring's items).
static int flatRow(const TableView& table, const IndexPath& indexPath)
{
    // With sections of 3 and 5 rows, section 1 row 2 becomes 2 + 3 = 5.
    int row = indexPath.row;
    for (int s = 0; s < indexPath.section && s < table.numberOfSections(); ++s)
        row += table.numberOfRowsInSection(s);
    return row;
}

// Moves within one section only, and returns false with nothing changed if a path is out of range
// or the row may not move. Equal paths succeed without a call to moveRow(), though the table still
// reloads.
bool TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to)
{
    if (!m_dataSource || from.section != to.section || from.section < 0 || from.section >= numberOfSections()
        || from.row < 0 || to.row < 0 || from.row >= numberOfRowsInSection(from.section)
        || to.row >= numberOfRowsInSection(to.section) || !m_dataSource->canMoveRow(*this, from))
        return false;
    const QPointer<TableView> self = this;
    if (from != to)
        m_dataSource->moveRow(*this, from, to);
    // The data source deleted the table during the move; the move itself was made, hence true.
    if (!self)
        return true;
    // The data source must have reordered its data by now. The reload clears the selection, so the
    // moved row is selected after it.
    reloadData();
    selectRow(to, false, ScrollPosition::None);
    scrollToRowAtIndexPath(to, ScrollPosition::None, false);
    // The ring follows the row if it was on this table; otherwise it stays where it is.
    if (keynav::selectedView() == this)
        keynav::select(this, flatRow(*this, to));
    return true;
}



bool TableView::handleMoveKey(int key, bool alt)
{
    const int sections = numberOfSections();
    if (sections == 0)
        return false;
    const int step = key == Qt::Key_Up ? -1 : 1;
    IndexPath current = indexPathForSelectedRow();
    if (!current.isValid()) {
        // With nothing selected either arrow starts at the first row, but there is no row for Alt
        // to move.
        if (alt || numberOfRowsInSection(0) == 0)
            return false;
        selectRow(IndexPath{0, 0}, false, ScrollPosition::None);
        keynav::select(this, 0);  // the ring shows the selection whatever the cells' look
        return true;
    }
    IndexPath next{current.section, current.row + step};
    if (alt) {
        if (next.row < 0 || next.row >= numberOfRowsInSection(current.section))
            return true;
        keynav::select(this, flatRow(*this, current));
        // The key counts as used even when the move is refused.
        return moveRowAtIndexPath(current, next) || true;
    }
    // The walk goes on into the next (previous) section with rows.
    while (next.row < 0 || next.row >= numberOfRowsInSection(next.section)) {
        next.section += step;
        if (next.section < 0 || next.section >= sections)
            return true;
        next.row = step > 0 ? 0 : numberOfRowsInSection(next.section) - 1;
    }
    // The open button belongs to the row being left, so it closes before the selection moves on.
    hideDeleteButton();
    selectRow(next, false, ScrollPosition::None);
    scrollToRowAtIndexPath(next, ScrollPosition::None, false);
    keynav::select(this, flatRow(*this, next));
    return true;
}

bool TableView::eventFilter(QObject* watched, QEvent* event)
{
    // The filter hears the whole application's keys, so they are used just when this table is
    // visible in the active window with no overlay or modal dialog above it.
    if (event->type() == QEvent::KeyPress && m_editing && isVisible() && window() && window()->isActiveWindow()
        && !overlays::up() && QApplication::activeModalWidget() == nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad keys carry this modifier; without the mask their Delete and Enter would not count
        // as unmodified.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier && handleDeleteKey(key->key()))
            return true;
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            && (mods == Qt::NoModifier || mods == Qt::AltModifier)) {
            // The arrow is swallowed whatever the result, so it does not also move the ring or
            // scroll.
            handleMoveKey(key->key(), mods == Qt::AltModifier);
            return true;
        }
    }
    return ScrollView::eventFilter(watched, event);
}

// Returns whether the key was used; false lets it travel on. Delete opens the button on the
// selected row and a second Delete closes it again; it is Enter that confirms.
bool TableView::handleDeleteKey(int key)
{
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_deleting.isValid() && m_deleting == m_selected) {
            hideDeleteButton();
            return true;
        }
        if (TableViewCell* cell = cellForRowAtIndexPath(m_selected); cell && showsDeleteMark(m_selected)) {
            offerDeletion(cell, m_selected);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no button open, Enter and Escape are left to others.
        if (!m_deleting.isValid())
            return false;
        commitDeletion(m_deleting);
        return true;
    case Qt::Key_Escape:
        if (!m_deleting.isValid())
            return false;
        hideDeleteButton();
        return true;
    default:
        return false;
    }
}

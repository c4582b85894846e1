#pragma once
// TableView: a vertically scrolling list of rows in sections, asking its
// data source for the counts and the cells and its delegate for heights,
// section headers and footers, and telling it about selection.
//
// Only the rows in view have cells. A cell that scrolls out goes to a reuse
// pool by its reuse identifier (cells without one are deleted), from which
// dequeueReusableCell() hands it out again; the table owns every cell the
// data source returns. Heights are asked for all rows on reloadData(), which
// the table also runs by itself before its first layout. Section headers
// scroll with the rows.
//
// Selection is single: a tap on a row (a touch that begins and ends on it,
// by the exact point under the pointer, without becoming a drag) asks
// willSelectRow (which may redirect or refuse it),
// deselects the previous row (didDeselectRow) and selects the new one
// (didSelectRow). selectRow()/deselectRow() change the selection without
// telling the delegate. reloadData() clears it.
//
// Rows the data source lets edit can be deleted by a leftward swipe, which
// shows a delete button ("删除" unless the delegate names it); tapping it
// calls commitEditingStyle. Inserting and deleting rows reloads the table.
// In editing mode such rows whose editing style is Delete show a delete
// mark at their left end (the content moves right of it): a tap on the mark
// shows the row's delete button, another hides it. From the keyboard, in
// editing mode, Delete (or Backspace) does the same for the selected row,
// Enter then presses the delete button and Escape hides it; Up and Down
// walk the rows across the sections.
//
// Moving rows: in editing mode, rows the data source lets move show a
// reorder grip at their right end; dragging the grip and letting go over
// another row moves the row there (moveRow, then a reload). From the
// keyboard, while the table is shown, Up and Down walk the selected row
// and Alt+Up / Alt+Down move it one place, the selection going along.

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>

class TableView;
class TableViewCell;

enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& table) { Q_UNUSED(table); return 1; }
    virtual int numberOfRows(TableView& table, int section) = 0;
    // A new or dequeued cell; the table takes it.
    virtual TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) = 0;
    virtual QString titleForHeader(TableView& table, int section) { Q_UNUSED(table); Q_UNUSED(section); return QString(); }
    virtual QString titleForFooter(TableView& table, int section) { Q_UNUSED(table); Q_UNUSED(section); return QString(); }
    virtual bool canEditRow(TableView& table, const IndexPath& indexPath) { Q_UNUSED(table); Q_UNUSED(indexPath); return false; }
    virtual void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, const IndexPath& indexPath)
    {
        Q_UNUSED(table);
        Q_UNUSED(style);
        Q_UNUSED(indexPath);
    }
    virtual bool canMoveRow(TableView& table, const IndexPath& indexPath) { Q_UNUSED(table); Q_UNUSED(indexPath); return false; }
    // The data source moves its row `from` to `to` (same section).
    virtual void moveRow(TableView& table, const IndexPath& from, const IndexPath& to)
    {
        Q_UNUSED(table);
        Q_UNUSED(from);
        Q_UNUSED(to);
    }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Heights below 0 mean "the table's default".
    static constexpr qreal kDefaultHeight = -1;
    virtual qreal heightForRow(TableView& table, const IndexPath& indexPath) { Q_UNUSED(table); Q_UNUSED(indexPath); return kDefaultHeight; }
    virtual qreal heightForHeader(TableView& table, int section) { Q_UNUSED(table); Q_UNUSED(section); return kDefaultHeight; }
    virtual qreal heightForFooter(TableView& table, int section) { Q_UNUSED(table); Q_UNUSED(section); return kDefaultHeight; }
    // A view of one's own for the section header or footer; the table takes it.
    virtual View* viewForHeader(TableView& table, int section) { Q_UNUSED(table); Q_UNUSED(section); return nullptr; }
    virtual View* viewForFooter(TableView& table, int section) { Q_UNUSED(table); Q_UNUSED(section); return nullptr; }
    virtual void willDisplayCell(TableView& table, TableViewCell& cell, const IndexPath& indexPath)
    {
        Q_UNUSED(table);
        Q_UNUSED(cell);
        Q_UNUSED(indexPath);
    }
    // The row to select instead, or an invalid path to select none.
    virtual IndexPath willSelectRow(TableView& table, const IndexPath& indexPath) { Q_UNUSED(table); return indexPath; }
    virtual void didSelectRow(TableView& table, const IndexPath& indexPath) { Q_UNUSED(table); Q_UNUSED(indexPath); }
    virtual void didDeselectRow(TableView& table, const IndexPath& indexPath) { Q_UNUSED(table); Q_UNUSED(indexPath); }
    virtual void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) { Q_UNUSED(table); Q_UNUSED(indexPath); }
    // What editing mode offers an editable row: Delete (its delete mark) by
    // default, None for no mark.
    virtual TableViewCellEditingStyle editingStyleForRow(TableView& table, const IndexPath& indexPath)
    {
        Q_UNUSED(table);
        Q_UNUSED(indexPath);
        return TableViewCellEditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButton(TableView& table, const IndexPath& indexPath)
    {
        Q_UNUSED(table);
        Q_UNUSED(indexPath);
        return QStringLiteral("删除");
    }
};

class TableView : public ScrollView {
public:
    enum class Style { Plain = 0, Grouped = 1 };
    enum class SeparatorStyle { None = 0, SingleLine = 1 };
    enum class ScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };

    explicit TableView(const RectF& frame = RectF(), Style style = Style::Plain);
    ~TableView() override;

    [[nodiscard]] Style style() const { return m_style; }
    [[nodiscard]] TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    // The delegate is also the scroll view's delegate.
    [[nodiscard]] TableViewDelegate* tableDelegate() const { return m_tableDelegate; }
    void setTableDelegate(TableViewDelegate* delegate);

    [[nodiscard]] qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    [[nodiscard]] SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    [[nodiscard]] QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    // Only the left inset is used.
    void setSeparatorInset(const EdgeInsets& inset);
    [[nodiscard]] bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    // Views above the first and below the last section; the table takes them.
    [[nodiscard]] View* tableHeaderView() const;
    void setTableHeaderView(View* view);
    [[nodiscard]] View* tableFooterView() const;
    void setTableFooterView(View* view);

    // Editing mode: movable rows show their reorder grip and the keyboard
    // moves them; deletable rows show their delete mark. Leaving it hides
    // a delete button shown.
    [[nodiscard]] bool isEditing() const { return m_editing; }
    void setEditing(bool editing);
    // Moves a row as a drag would: asks the data source, reloads, and
    // keeps the moved row selected. False when the move is refused.
    bool moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);
    // The row whose delete button shows; invalid when none does.
    [[nodiscard]] IndexPath indexPathForDeleteButton() const { return m_deleting; }

    void reloadData();
    void reloadRows(const QList<IndexPath>& indexPaths);
    void insertRows(const QList<IndexPath>& indexPaths);
    void deleteRows(const QList<IndexPath>& indexPaths);

    [[nodiscard]] int numberOfSections() const { return int(m_sections.size()); }
    [[nodiscard]] int numberOfRowsInSection(int section) const;
    // The cell of a row in view, else nullptr.
    [[nodiscard]] TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    // In row order.
    [[nodiscard]] QList<TableViewCell*> visibleCells() const;
    [[nodiscard]] QList<IndexPath> indexPathsForVisibleRows() const;
    [[nodiscard]] IndexPath indexPathForCell(const TableViewCell* cell) const;
    // A point in content coordinates.
    [[nodiscard]] IndexPath indexPathForRowAtPoint(const PointF& point) const;
    [[nodiscard]] RectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    [[nodiscard]] RectF rectForSection(int section) const;
    [[nodiscard]] View* headerViewForSection(int section) const;
    [[nodiscard]] TableViewCell* dequeueReusableCell(const QString& identifier);

    [[nodiscard]] IndexPath indexPathForSelectedRow() const { return m_selected; }
    void selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contentOffsetDidChange() override;
    void frameDidChange(const RectF& oldFrame) override;

private:
    friend class TableViewCell;
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        QList<qreal> rowTops;
        QList<qreal> rowHeights;
        qreal bottom = 0;
        QPointer<View> header;
        QPointer<View> footer;
    };

    void buildModel();
    void tile();
    void placeCell(TableViewCell* cell, const IndexPath& indexPath);
    // Takes a shown cell off its row into its reuse queue (hidden unless
    // `hide` is false); the cell, or null when it was dropped.
    TableViewCell* enqueue(const IndexPath& indexPath, bool hide = true);
    View* makeTitleView(const QString& title, bool header) const;
    // A touch on a cell, at a point in the table's content coordinates.
    // The row is the one under the point, whichever cell's widget took
    // the press: at a fractional offset neighbouring cells share a pixel
    // row, and the widget on top there may be the row next to the one the
    // pointer is on.
    void cellTouchBegan(TableViewCell* cell, const PointF& point);
    void cellTapped(TableViewCell* cell, const PointF& point);
    void cellTouchCancelled(TableViewCell* cell);
    // Takes the highlight off the cell and off the pressed row's.
    void endPress(TableViewCell* cell);
    void cellSwiped(TableViewCell* cell);
    void accessoryTapped(TableViewCell* cell);
    void deleteTapped(TableViewCell* cell);
    // Shows the delete button of an editable row's cell.
    void offerDeletion(TableViewCell* cell, const IndexPath& indexPath);
    void hideDeleteButton();
    // Commits the deletion of the row whose delete button shows.
    void commitDeletion(const IndexPath& indexPath);
    // The reorder grip and the delete mark as the editing mode and the row
    // ask.
    void updateGrip(TableViewCell* cell, const IndexPath& indexPath);
    [[nodiscard]] bool showsDeleteMark(const IndexPath& indexPath);
    // Whether a touch at the point falls on the cell's delete mark.
    [[nodiscard]] bool isDeleteMarkPoint(const TableViewCell* cell, const PointF& pointInCell) const;
    void deleteMarkTapped(TableViewCell* cell);
    bool handleDeleteKey(int key);
    void gripReleased(TableViewCell* cell, const PointF& pointInTable);
    // Whether a touch at the point begins a move of the cell's row.
    [[nodiscard]] bool isGripPoint(const TableViewCell* cell, const PointF& pointInCell) const;
    bool handleMoveKey(int key, bool alt);

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    qreal m_rowHeight = 44;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(200, 199, 204);
    qreal m_separatorInset = 15;
    bool m_allowsSelection = true;
    bool m_editing = false;
    bool m_loaded = false;
    bool m_tiling = false;
    QList<Section> m_sections;
    QPointer<View> m_headerView;
    QPointer<View> m_footerView;
    QHash<IndexPath, QPointer<TableViewCell>> m_visible;
    QHash<QString, QList<QPointer<TableViewCell>>> m_reuse;
    IndexPath m_selected;
    IndexPath m_deleting;
    IndexPath m_pressed;  // the row under a touch begun on a cell
};

#pragma once
// makeTable(): a table made the way the screens make theirs: at a frame,
// answering through one owner (its data source and its delegate), with the
// few looks the screens change, put on its parent. reusableCell(): a row's
// cell taken from the table's reuse queue, or made when none is queued.

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QtGui/QColor>

#include <optional>
#include <type_traits>

// What a new table changes of its look; what is left unset keeps the
// table's own default.
struct TableLook {
    TableView::Style style = TableView::Style::Plain;
    std::optional<qreal> rowHeight = std::nullopt;
    std::optional<QColor> background = std::nullopt;
    std::optional<QColor> separatorColor = std::nullopt;
    // false: no separator lines.
    bool separators = true;
    // The separator lines start at the left edge.
    bool flushSeparators = false;
    bool selectable = true;
};

// A new table at frame whose data source and delegate are owner, with the
// look, added to parent (unless it is null: the caller places the table).
template <typename Owner>
TableView* makeTable(View* parent, const RectF& frame, Owner* owner, const TableLook& look = {})
{
    auto* table = new TableView(frame, look.style);
    if (look.rowHeight)
        table->setRowHeight(*look.rowHeight);
    if (look.background)
        table->setBackgroundColor(*look.background);
    if (look.separatorColor)
        table->setSeparatorColor(*look.separatorColor);
    if (!look.separators)
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
    if (look.flushSeparators)
        table->setSeparatorInset(EdgeInsets());
    if (!look.selectable)
        table->setAllowsSelection(false);
    table->setDataSource(owner);
    table->setTableDelegate(owner);
    if (parent)
        parent->addSubview(table);
    return table;
}

// The cell for a row: the one the table queued for reuse under identifier
// when it is of the kind make() returns, otherwise a new one from make(),
// which dresses it once (what every row shares). A queued cell of another
// kind is let go.
template <typename Make, typename Cell = std::remove_pointer_t<std::invoke_result_t<Make&>>>
    requires std::is_base_of_v<TableViewCell, Cell>
Cell* reusableCell(TableView& table, const QString& identifier, Make&& make)
{
    if (TableViewCell* reused = table.dequeueReusableCell(identifier)) {
        if (auto* cell = dynamic_cast<Cell*>(reused))
            return cell;
        reused->deleteLater();
    }
    return make();
}

// A plain cell of the style, reused or new.
inline TableViewCell* reusableCell(TableView& table, const QString& identifier,
                                   TableViewCell::Style style = TableViewCell::Style::Default)
{
    return reusableCell(table, identifier, [&] { return new TableViewCell(style, identifier); });
}

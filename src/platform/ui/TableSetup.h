#pragma once
// makeTable(): a table made the way the screens make theirs: at a frame,
// answering through one owner (its data source and its delegate), with the
// few looks the screens change, put on its parent.

#include "platform/ui/TableView.h"

#include <QtGui/QColor>

#include <optional>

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

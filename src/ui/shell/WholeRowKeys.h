#pragma once
// The desktop's arrow keys on a list drawn as two tables side by side (the
// frozen first column and the columns that scroll sideways): they walk
// whole rows, both tables at once, and the ring frames the row across the
// list's width, wherever the columns are scrolled.

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <utility>

namespace wholerows {

// `frozen` gives the rows' places; `reveal` brings a row into view;
// `sideways`, when given, moves the scrolled columns by one (Left, Right,
// or only Shift+Left and Shift+Right when `sidewaysByShift`); `page` turns
// to the previous or next page (PageUp, PageDown); `ends` to the first or
// the last (Home, End).
inline void walkWholeRows(View* list, TableView* frozen, TableView* scrolled, std::function<int()> count,
                          std::function<void(int)> reveal, std::function<bool(int)> sideways = {},
                          std::function<bool(int)> page = {}, std::function<bool(int)> ends = {},
                          bool sidewaysByShift = false)
{
    for (TableView* table : {frozen, scrolled})
        keynav::setRole(table, keynav::Role::None);
    keynav::Items rows;
    rows.count = std::move(count);
    rows.rect = [list, frozen](int row) {
        RectF rect = frozen->convertRectToView(frozen->rectForRowAtIndexPath(IndexPath{0, row}), list);
        rect.setLeft(0);
        rect.setWidth(list->bounds().width());
        return rect;
    };
    rows.reveal = std::move(reveal);
    rows.sideways = std::move(sideways);
    rows.sidewaysByShift = sidewaysByShift;
    rows.page = std::move(page);
    rows.ends = std::move(ends);
    keynav::setItems(list, keynav::Role::List, std::move(rows));
}

} // namespace wholerows

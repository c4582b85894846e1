#pragma once
// The wrap-around page positions of the server-paged quote lists: where the
// page before or after the one at `pos` starts in a list of `total` rows
// shown `rows` at a time.

#include <QtCore/QtGlobal>

namespace listpaging {

// The first row of the page before the one at `pos`; from the first page,
// the last page of the list. Never negative: an empty list (or a page size
// of 0) stays at 0.
[[nodiscard]] inline int pageBack(int pos, int rows, int total)
{
    if (rows <= 0)
        return 0;
    int back = pos - rows;
    if (back < 0) {
        const int rest = total % rows;
        back = rest != 0 ? total - rest : total - rows;
    }
    return qMax(0, back);
}

// The first row of the page after the one at `pos`; from the last page, 0.
[[nodiscard]] inline int pageForward(int pos, int rows, int total)
{
    const int forward = pos + qMax(0, rows);
    return forward >= total ? 0 : qMax(0, forward);
}

// The page before `pos` when `back`, else the page after it.
[[nodiscard]] inline int pageTurn(bool back, int pos, int rows, int total)
{
    return back ? pageBack(pos, rows, total) : pageForward(pos, rows, total);
}

} // namespace listpaging

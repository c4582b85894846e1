#pragma once
// Builders the market quote lists share: a column of a given width, a cell
// from a record's text and colour getters, a quoted row's first cell, and
// the wrap-around page positions of the server-paged lists.
//
// Widths are in points; a list computes them as a factor of its character
// width (the font size in points), a fractional product truncated.

#include "ui/shell/FIELD.h"
#include "ui/shell/ITEM_ROW.h"
#include "ui/shell/ListPaging.h"

#include <QtGui/QColor>

#include <optional>

class StockList;
struct Color;

namespace listcells {

// factor x the character width of the font size, truncated toward zero.
[[nodiscard]] int charWidth(double factor, int fontSize);

// A white column: the title, its width, the server sort id (-1: not
// sortable) and the title alignment (0 left, 1 centred, 2 right).
[[nodiscard]] FieldPtr makeField(const QString& title, int width, int sortId = -1, int align = 2);

// The code without its two market letters; a code of two characters or
// fewer stays whole.
[[nodiscard]] QString codeWithoutMarket(const QString& code);

// Sets a cell's text and colour; a missing colour leaves the cell's default.
void setCell(ITEM* item, const QString& text, const QColor& color);
void setCell(ITEM* item, const QString& text, const Color& color);
void setCell(ITEM* item, const QString& text, const std::optional<Color>& color);
// The cell's second line and its colour.
void setSubCell(ITEM* item, const QString& text, const QColor& color);
void setSubCell(ITEM* item, const QString& text, const Color& color);

// Columns given as title, width in characters and sort id (-1: not sortable),
// added to a header in order.
struct ColumnSpec {
    const char16_t* title;
    double width;
    int sortId;
};
void addColumns(QList<FieldPtr>& fields, const ColumnSpec* columns, size_t count, int fontSize);
template <size_t N>
void addColumns(QList<FieldPtr>& fields, const ColumnSpec (&columns)[N], int fontSize)
{
    addColumns(fields, columns, N, fontSize);
}

// Cells 1-8 of a quote row: latest, change %, change, previous close,
// volume, the day's amount, high, low.
void quoteCells(StockList& stock, ITEM_ROW& row);
// Cells 1-7 of a capital-flow row for the period `kind`: net inflow, its
// share of the amount, inflow, outflow, amount, change and turnover.
void capitalFlowCells(StockList& stock, ITEM_ROW& row, int kind);

// A row of `columns` empty cells for a sorted-list record: its code, name,
// plate id, security type, the index in its source list, the news mark, and
// the first cell: left-aligned, the name (with "*" and in white when the
// security has news of its own, else in the record's name colour) over the
// code without its market letters in white.
[[nodiscard]] ItemRowPtr stockRow(const StockList& stock, int columns, int rowId);

// The page before or after `pos`: the shell's wrap-around rule.
using listpaging::pageBack;
using listpaging::pageForward;
using listpaging::pageTurn;

// The rows a request at `pos` asks for when the total matters: at most a
// page and at most the rows left after pos (a page while the total is not
// known, total 0 or less), never below 0.
[[nodiscard]] int clampedCount(int pos, int num, int rows, int total);

// "page / pages" of the page holding pos; null when the list fits one page.
[[nodiscard]] QString pageTitle(int pos, int rows, int total);

} // namespace listcells

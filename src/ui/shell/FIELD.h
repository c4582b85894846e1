#pragma once
// FIELD: one column of the market grid list's header (ScrollTableListViewBase).
//
// A plain value with public fields; the list and its concrete lists read and
// write them directly. Column 0 of every header is the frozen first column.
// FIELDs are shared (the column array and the column groups of the two-line
// header hold the same objects), hence FieldPtr.
//
// Sort state: m_direct is written by the list (setListHeaderState): the
// column whose sort-field id equals the list's gets the list's direction
// (0 descending, 1 ascending), every other column -1. Only 0 and 1 count as
// sorted: isSorted() tests m_direct, read as unsigned, below 2.

#include <QtCore/QString>
#include <QtGui/QColor>

#include <memory>

class FIELD {
public:
    QString m_title;        // column title
    QColor m_cr;            // title colour while not the sort column; invalid: none
    int fieldAlign = 2;     // title alignment while not sorted: 0 left, 1 centred, else right
    int m_width = 0;        // points; used with per-column widths
    int m_direct = 0;       // -1 not the sort column, 0 descending, 1 ascending
    int index = 0;          // server sort-field id; -1: not sortable
    QString m_category;     // caption of the column group (two-line header)

    [[nodiscard]] bool isSorted() const { return unsigned(m_direct) < 2u; }
};

using FieldPtr = std::shared_ptr<FIELD>;

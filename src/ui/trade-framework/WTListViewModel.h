#pragma once
// The model of the paged grid list (WTListView): one column (WTFIELD), one
// cell text (WTITEM) and one row (WTITEM_ROW). Column 0 is the frozen
// column. Cells are shared between a row and its copies, hence the shared
// pointers; a row built for a list has one cell per column.
//
// Plain values; main thread only.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <memory>

class WTFIELD {
public:
    QString m_title;    // header text
    QColor m_cr;        // column colour (for subclasses; the list does not read it)
    int m_width = 0;    // points
    int m_direct = -1;  // 0 or 1 for the sort column, -1 otherwise
    int index = -1;     // sort-field identifier; -1: cannot be sorted
};
using WTFieldPtr = std::shared_ptr<WTFIELD>;

class WTITEM {
public:
    QString m_title;  // the cell text
    QColor m_cr;      // its colour
};
using WTItemPtr = std::shared_ptr<WTITEM>;

class WTITEM_ROW;
using WTItemRowPtr = std::shared_ptr<WTITEM_ROW>;

class WTITEM_ROW {
public:
    // `count` empty cells; none for 0 or less.
    explicit WTITEM_ROW(int count = 0)
    {
        for (int i = 0; i < count; ++i)
            m_items.append(std::make_shared<WTITEM>());
    }
    WTITEM_ROW(const WTITEM_ROW&) = delete;
    WTITEM_ROW& operator=(const WTITEM_ROW&) = delete;

    // A row of as many cells with the same code, pid and stk_type, whose
    // cells are the very same objects as this row's.
    [[nodiscard]] WTItemRowPtr copy() const
    {
        auto row = std::make_shared<WTITEM_ROW>(0);
        row->code = code;
        row->pid = pid;
        row->stk_type = stk_type;
        row->m_items = m_items;
        return row;
    }

    // The cell of a column, or nullptr when the row has fewer cells.
    [[nodiscard]] WTITEM* item(int column) const
    {
        return column >= 0 && column < m_items.size() ? m_items.at(column).get() : nullptr;
    }

    QString code;
    int pid = 0;
    int stk_type = 0;
    int rowId = 0;
    bool bInfoMine = false;
    QList<WTItemPtr> m_items;
};

#pragma once
// ITEM_ROW: one row of the market grid list: the security or plate it
// stands for and its cells, column 0 first. A row built for a list has as
// many cells as the list has columns; the list never reads beyond the
// smaller of the two counts.
//
// Rows are owned by the list's row array and handed to the owner screen on
// a tap (onClicked with a QVariant holding an ItemRowPtr), hence shared.

#include "ui/shell/ITEM.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <memory>

class ITEM_ROW;
using ItemRowPtr = std::shared_ptr<ITEM_ROW>;

class ITEM_ROW {
public:
    // `count` fresh cells; none for 0 or less.
    explicit ITEM_ROW(int count = 0);
    ITEM_ROW(const ITEM_ROW&) = delete;
    ITEM_ROW& operator=(const ITEM_ROW&) = delete;

    // A new row with the same code, name, pid, stk_type and isDetailInfo
    // whose cells are the very same ITEM objects as this row's (shared, not
    // duplicated). rowId and bInfoMine are not copied (0 / false).
    [[nodiscard]] ItemRowPtr copy() const;

    QString code;               // "SH000001", or the plate's code
    QString name;
    int pid = 0;                // plate id: above 0 for a plate row
    int stk_type = 0;           // security type
    int rowId = 0;              // position handed to the detail screen
    bool bInfoMine = false;     // the security has an information mark
    bool isDetailInfo = false;  // set by the option list
    QList<ItemPtr> m_items;     // the cells

    // The cell of a column, or nullptr when the row has fewer cells.
    [[nodiscard]] ITEM* item(int column) const
    {
        return column >= 0 && column < m_items.size() ? m_items.at(column).get() : nullptr;
    }
};

Q_DECLARE_METATYPE(ItemRowPtr)

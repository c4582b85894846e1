#pragma once
// A one-section menu as a table of rows: each row's title (its text on
// screen) and what it does, an action of the menu's own kind. The menu
// shows the titles in table order and runs the action of the row tapped,
// found by its position, so that a row's text and its action stay
// together in one place.
//
// Plain values; main thread only.

#include "ui/trade-framework/WTViewControllerMgr.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <cstddef>

template <class Action>
struct MenuRow {
    const char16_t* title;
    Action action{};
};

// The titles of the rows, in table order.
template <class Action, std::size_t N>
QStringList menuTitles(const MenuRow<Action> (&rows)[N])
{
    QStringList titles;
    titles.reserve(qsizetype(N));
    for (const MenuRow<Action>& row : rows)
        titles.append(QString::fromUtf16(row.title));
    return titles;
}

// The action of the row at a position; null outside the table.
template <class Action, std::size_t N>
const Action* menuAction(const MenuRow<Action> (&rows)[N], qsizetype row)
{
    return row >= 0 && row < qsizetype(N) ? &rows[std::size_t(row)].action : nullptr;
}

// The action of the row with a title (rows whose titles come from
// elsewhere, such as a server's list); null for none.
template <class Action, std::size_t N>
const Action* menuActionOf(const MenuRow<Action> (&rows)[N], QStringView title)
{
    for (const MenuRow<Action>& row : rows) {
        if (title == QStringView(row.title))
            return &row.action;
    }
    return nullptr;
}

// The action of a row that opens a trading screen: its slot, with its
// argument (-1: none).
struct MenuSlot {
    int slot = 0;
    int arg = -1;
};

inline void openMenuSlot(const MenuSlot& target)
{
    WTViewControllerMgr::Instance()->switchCurView(target.slot, target.arg < 0 ? QVariant() : QVariant(target.arg));
}

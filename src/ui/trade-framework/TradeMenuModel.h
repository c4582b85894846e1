#pragma once
// The model of the trading menus: one row (SubListItem) and one collapsible
// section (TradeMenuCell) with its rows. The menus build them in code and
// keep them for their lifetime; a row's title is also the key of the
// menu's dispatch.
//
// Plain values; main thread only.

#include "platform/ui/IndexPath.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class SubListItem {
public:
    QString m_strTitle;  // the row text and the dispatch key
};

class TradeMenuCellBase {
public:
    int m_nID = 0;                        // section identifier (the menus use its position)
    QString m_strName;                    // section title
    QList<SubListItem> m_arraySubItems;  // the rows, in display order
};

class TradeMenuCell : public TradeMenuCellBase {
public:
    bool opened = false;   // the rows are shown
    bool showSub = false;  // the section has rows; the header shows its arrow only then
    // The rows taken away when the section last closed with rows on
    // screen; given back when it opens. None while not set.
    std::optional<QList<IndexPath>> indexPaths;
    QString imgName;  // image name handed to the header
};

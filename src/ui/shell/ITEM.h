#pragma once
// ITEM: one cell of a grid list row: a main text and an optional second
// line (a cell with a second line is drawn in two lines), each with its
// colour, and the alignment of both. An invalid colour keeps the label's
// default. Cells are shared between a row and its copies, hence ItemPtr.

#include <QtCore/QString>
#include <QtGui/QColor>

#include <memory>

class ITEM {
public:
    QString m_title;      // main text
    QString m_subTitle;   // second line; null: one line
    QColor m_cr;          // main text colour; invalid: default
    QColor m_subCr;       // second line colour; invalid: default
    int itemAlign = 2;    // 0 left, 1 centred, 2 right
};

using ItemPtr = std::shared_ptr<ITEM>;

#pragma once
// ColorConstant: the ten named colours of the trading side and the
// components of a colour.
//
//   clrTM (fully transparent), clrWndTitle, clrWndText, clrListItem,
//   BombPanelBk, clrBlackText, clrBombSelectBk, clrRealInfoTitleTopBk,
//   clrRealInfoTitleBottomBk, clrPriceFill2
//
// One shared object (Instance), made on first use. Main thread only.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QColor>

class ColorConstant {
public:
    static ColorConstant* Instance();

    // The colour of the name; an invalid colour for a name not in the table.
    [[nodiscard]] QColor getColorWith(const QString& name) const;
    [[nodiscard]] const QHash<QString, QColor>& m_colors() const { return m_table; }

    // The colour's red, green, blue and alpha (0..1), whatever colour model
    // it was made in (a grey gives three equal components).
    static void getCGColorFloat(const QColor& color, float* red, float* green, float* blue, float* alpha);

private:
    ColorConstant();
    QHash<QString, QColor> m_table;
};

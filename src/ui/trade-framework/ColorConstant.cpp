/*
 * Fills a name-to-colour table once from the palette, looks colours up by exact name and splits a
 * colour into float components.
 */
#include "ui/trade-framework/ColorConstant.h"

#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"

ColorConstant* ColorConstant::Instance()
{
    static ColorConstant constants;
    return &constants;
}

ColorConstant::ColorConstant()
{
    struct Named {
        const char* name;
        QColor color;
    };
    static constexpr Named kColors[] = {
        {"clrTM", palette::kNamedClear},
        {"clrWndTitle", palette::kWindowTitle},
        {"clrWndText", palette::kWindowText},
        {"clrListItem", palette::kListItemBackground},
        {"BombPanelBk", palette::kPopupPanelBackground},
        {"clrBlackText", palette::kPopupPanelText},
        {"clrBombSelectBk", palette::kPopupChosenBackground},
        {"clrRealInfoTitleTopBk", palette::kRealInfoTitleTop},
        {"clrRealInfoTitleBottomBk", palette::kRealInfoTitleBottom},
        {"clrPriceFill2", palette::kPriceFill},
    };
    // The names are the lookup keys, case included; a name entered twice would keep the later
    // colour.
    for (const Named& c : kColors)
        m_table.insert(QString::fromLatin1(c.name), c.color);
}

QColor ColorConstant::getColorWith(const QString& name) const
{
    return m_table.value(name);
}

void ColorConstant::getCGColorFloat(const QColor& color, float* red, float* green, float* blue, float* alpha)
{
    // An invalid colour, such as getColorWith() gives for an unknown name, is read as
    // clearColor(). Any output pointer may be null, and that component is then skipped.
    const QColor rgba = color.isValid() ? color.toRgb() : clearColor();
    if (red)
        *red = rgba.redF();
    if (green)
        *green = rgba.greenF();
    if (blue)
        *blue = rgba.blueF();
    if (alpha)
        *alpha = rgba.alphaF();
}

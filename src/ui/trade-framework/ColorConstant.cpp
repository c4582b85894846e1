#include "ui/trade-framework/ColorConstant.h"

ColorConstant* ColorConstant::Instance()
{
    static ColorConstant constants;
    return &constants;
}

ColorConstant::ColorConstant()
{
    struct Named {
        const char* name;
        float red, green, blue, alpha;
    };
    static constexpr Named kColors[] = {
        {"clrTM", 1.0f, 1.0f, 0.32f, 0.0f},
        {"clrWndTitle", 0.37f, 0.0f, 0.0f, 1.0f},
        {"clrWndText", 1.0f, 1.0f, 0.0f, 1.0f},
        {"clrListItem", 0.15f, 0.15f, 0.15f, 1.0f},
        {"BombPanelBk", 1.0f, 1.0f, 0.9f, 1.0f},
        {"clrBlackText", 0.0f, 0.0f, 0.0f, 1.0f},
        {"clrBombSelectBk", 0.35f, 0.35f, 1.0f, 1.0f},
        {"clrRealInfoTitleTopBk", 0.75f, 0.81f, 0.99f, 1.0f},
        {"clrRealInfoTitleBottomBk", 0.19f, 0.19f, 0.78f, 1.0f},
        {"clrPriceFill2", 0.576f, 0.576f, 0.576f, 0.25f},
    };
    for (const Named& c : kColors)
        m_table.insert(QString::fromLatin1(c.name), QColor::fromRgbF(c.red, c.green, c.blue, c.alpha));
}

QColor ColorConstant::getColorWith(const QString& name) const
{
    return m_table.value(name);
}

void ColorConstant::getCGColorFloat(const QColor& color, float* red, float* green, float* blue, float* alpha)
{
    const QColor rgba = color.isValid() ? color.toRgb() : QColor::fromRgbF(0, 0, 0, 0);
    if (red)
        *red = rgba.redF();
    if (green)
        *green = rgba.greenF();
    if (blue)
        *blue = rgba.blueF();
    if (alpha)
        *alpha = rgba.alphaF();
}

/*
 * Converts between the plain float Color and QColor; colours built from float components also pass
 * through toQColor, so clamping happens in one place.
 */
#include "platform/ui/UiColor.h"

#include <QtCore/QtGlobal>

namespace {

float clamp01(float v)
{
    // NaN compares false both ways and ends up as 0.
    return v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
}

} // namespace

QColor toQColor(const Color& color)
{
    return QColor::fromRgbF(clamp01(color.red), clamp01(color.green), clamp01(color.blue),
                            clamp01(color.alpha));
}

Color fromQColor(const QColor& color)
{
    // A QColor may hold another model, such as HSV, so it is brought to RGB before its components
    // are read.
    const QColor rgb = color.toRgb();
    return Color{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor colorWithRGBA(qreal red, qreal green, qreal blue, qreal alpha)
{
    return toQColor(Color{float(red), float(green), float(blue), float(alpha)});
}

QColor colorWithWhite(qreal white, qreal alpha)
{
    return colorWithRGBA(white, white, white, alpha);
}

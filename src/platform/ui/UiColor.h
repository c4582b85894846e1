#pragma once
// Colours of the view layer are QColor. The formatting toolbox and the
// records use util's plain Color (components 0..1); these turn one into the
// other.

#include "util/Color.h"

#include <QtGui/QColor>

// Components outside 0..1 are clamped.
[[nodiscard]] QColor toQColor(const Color& color);
[[nodiscard]] Color fromQColor(const QColor& color);
// A colour from float components 0..1, as the platform's colour constructor
// took them.
[[nodiscard]] QColor colorWithRGBA(qreal red, qreal green, qreal blue, qreal alpha = 1.0);
// Grey of the given white level 0..1.
[[nodiscard]] QColor colorWithWhite(qreal white, qreal alpha = 1.0);
// The transparent colour ("clear colour"); views treat it as no background.
[[nodiscard]] inline QColor clearColor()
{
    return QColor(0, 0, 0, 0);
}

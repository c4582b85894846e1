#pragma once
// How far apart two colours stand for reading text on one another: the
// relative luminance of sRGB colours and the contrast ratio of two (WCAG 2).

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

// The relative luminance of a colour (sRGB), 0 black to 1 white.
[[nodiscard]] inline qreal relativeLuminance(const QColor& color)
{
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
[[nodiscard]] inline qreal contrastRatio(const QColor& a, const QColor& b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

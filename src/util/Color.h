#pragma once
// A plain RGBA colour, components in 0..1. The formatting toolbox and the
// records hand colours around in this form so that they need no GUI module;
// the view layer turns one into a QColor when it paints.

struct Color {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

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

// The colours the quote records use for their texts.
namespace colors {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kDimYellow{1.0f, 1.0f, 0.0f, 0.85f};
inline constexpr Color kLightYellow{1.0f, 1.0f, 0.32f, 1.0f};
// The code column's yellow.
inline constexpr Color kCodeYellow = kLightYellow;
inline constexpr Color kOrange{0.996f, 0.533f, 0.0f, 1.0f};
} // namespace colors

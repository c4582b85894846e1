#pragma once
// Fonts of the view layer.
//
// The phone's "Helvetica" faces and its system font both map to Nimbus Sans
// (URW's metric-compatible Helvetica, Debian fonts-urw-base35); characters
// that Nimbus Sans lacks (Chinese) fall back to WenQuanYi Micro Hei
// (fonts-wqy-microhei). registerApplicationFonts() loads these files into the
// application's own font database, so that text measures and renders the same
// on every machine whatever its font configuration.
//
// Sizes are points (= device-independent pixels): a 16-point font is 16
// pixels per em, independent of the screen's DPI. Sizes are rounded to whole
// points; below 1 counts as 1. Hinting is off, so glyph advances are the
// font's own and do not change with the scale factor.
//
// Main thread only (fonts need the QGuiApplication).

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>

class Fonts {
public:
    Fonts() = delete;

    static const QString kLatinFamily;  // "Nimbus Sans"
    static const QString kCjkFamily;    // "WenQuanYi Micro Hei"

    // Loads the font files (once) and installs the family substitutions
    // ("Helvetica", "Helvetica Neue", "Arial" -> Nimbus Sans, CJK families ->
    // WenQuanYi Micro Hei) and the application's default font. Returns false,
    // with one warning per missing file, when a file was not found; whatever
    // was found stays registered. The folders searched are those of
    // QNV_FONT_DIRS (colon-separated) and then the Debian font folders.
    static bool registerApplicationFonts();
    // The two halves of registerApplicationFonts(), for a launch whose first
    // frame draws Latin text only: the Nimbus Sans faces with the family
    // substitutions and the default font, and the WenQuanYi file, whose large
    // character map makes it the costliest to read. Text laid out or drawn
    // before the second half falls back to the system's fonts for Chinese.
    static bool registerLatinFonts();
    static bool registerCjkFonts();
    [[nodiscard]] static bool areApplicationFontsRegistered();

    // A font by the platform's face name: "Helvetica", "Helvetica-Bold",
    // "Helvetica-Oblique", "Helvetica-BoldOblique" (any name containing
    // "Bold" is bold, "Oblique" or "Italic" italic; every name maps to
    // Nimbus Sans).
    [[nodiscard]] static QFont fontWithName(const QString& name, qreal size);
    [[nodiscard]] static QFont systemFont(qreal size);
    [[nodiscard]] static QFont boldSystemFont(qreal size);
    [[nodiscard]] static QFont italicSystemFont(qreal size);
    // The same face at another size.
    [[nodiscard]] static QFont withSize(const QFont& font, qreal size);

    // Metrics as the platform's font object reported them, in points.
    [[nodiscard]] static qreal pointSize(const QFont& font);
    [[nodiscard]] static qreal ascender(const QFont& font);
    // Negative: the distance below the baseline, as the platform gave it.
    [[nodiscard]] static qreal descender(const QFont& font);
    [[nodiscard]] static qreal capHeight(const QFont& font);
    [[nodiscard]] static qreal xHeight(const QFont& font);
    // Distance between the baselines of two lines.
    [[nodiscard]] static qreal lineHeight(const QFont& font);
};

#pragma once
// UtilView: the view half of the utility toolbox (the number, date and file
// half is util's Util, which stays free of widgets): the default fonts and
// their measurements, small label, cell and button helpers, the status bar
// frame, the keyboard frame of a keyboard notification and the rotation of
// an interface orientation. Class operations only, no state; main thread.

#include "platform/ui/Geometry.h"
#include "platform/ui/Text.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QTransform>

class Button;
class Label;
class TableViewCell;
class TextField;
class View;

class UtilView {
public:
    UtilView() = delete;

    // ----- fonts. "Helvetica" faces (Nimbus Sans here); sizes in points.
    [[nodiscard]] static QFont GetSysFont();           // 16
    [[nodiscard]] static QFont GetSysFont2(int size);
    [[nodiscard]] static QFont GetBoldSysFont();       // 16
    [[nodiscard]] static QFont GetBoldSysFont2(int size);
    // x-height + cap height, truncated: of GetSysFont(), and of the system
    // font at `size`.
    [[nodiscard]] static int GetSysFontHeight();
    [[nodiscard]] static int GetSysFontHeight2(int size);
    // The point size, which layout code takes as one character's width.
    [[nodiscard]] static int GetSysFontWidth();
    [[nodiscard]] static int GetSysFontWidth(int size);
    // The text's length times GetSysFontWidth().
    [[nodiscard]] static int GetNSStringWidth(const QString& text);
    // The text wrapped by words within the frame's width, unlimited height;
    // a zero size for a null or empty text.
    [[nodiscard]] static SizeF getDspStringSize(const QString& text, const QFont& font,
                                                const RectF& curFrame);
    // Pads a multi-line label's text with line breaks so that it sits at
    // the top (0), middle (1) or bottom (2) of its lines; sets the label's
    // bounds to the size.
    static void setVerticalAlignment(Label* label, int alignType, int fontSize,
                                     const SizeF& rectSize);

    // ----- small view helpers
    // A new label (the caller owns it) with the system font of that size,
    // the alignment, the frame and a clear background; no text.
    [[nodiscard]] static Label* UILabelWithText(int fontSize, TextAlignment alignment,
                                                const RectF& frame);
    // The same, left-aligned, in the text colour.
    [[nodiscard]] static Label* UILabelWithText(int fontSize, const QColor& TextClr,
                                                const RectF& frame);
    // A new selected-background view of the cell's frame in the colour.
    static void setTableViewCellSelectColor(TableViewCell* cell, const QColor& selectColor);
    static void setTitleFont(Button* button, const QFont& font);
    static void setTitleFont(Label* label, const QFont& font);
    static void setTextString(Label* label, const QString& text);
    static void setTextString(TextField* field, const QString& text);
    static void setTextString(TableViewCell* cell, const QString& text);
    static void setTextColor(Label* label, const QColor& color);
    static void setTextColor(TextField* field, const QColor& color);
    static void setTextAlignment(Label* label, TextAlignment alignment);
    static void setTextAlignment(TextField* field, TextAlignment alignment);
    [[nodiscard]] static QString getTitleByButton(const Button* button);
    [[nodiscard]] static QString getTextByCell(TableViewCell* cell);
    [[nodiscard]] static QString getTextByCell(const TextField* field);

    // The status bar's frame; a zero rectangle without an application.
    [[nodiscard]] static RectF getStatusBarFrame();
    // The begin frame of a keyboard notification's user info (a zero
    // rectangle when it has none).
    [[nodiscard]] static RectF getKeyboardRect(const QVariantMap& userInfo);
    // Resets the view's transform and answers the rotation of the
    // interface orientation: pi for 2 (upside down), pi/2 for 3 (landscape
    // left), -pi/2 for 4 (landscape right), none otherwise.
    [[nodiscard]] static QTransform transformForOrientation(View* view, int orientation);
    [[nodiscard]] static bool isValidLatitude(double latitude, double andLongitude);
};

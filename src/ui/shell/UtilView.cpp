/*
 * Gives screens stateless helpers for fonts, text measuring, labels, cells and geometry. The font
 * getters feed the measuring functions, which truncate to whole numbers for layout code. The
 * setters and getters on labels, fields, buttons and cells accept a null pointer: a setter then
 * does nothing and a getter answers a null string. That lets callers pass a lookup result straight
 * in.
 */
#include "ui/shell/UtilView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/View.h"

#include <QtCore/QtMath>
#include <QtWidgets/QApplication>

#include <cmath>

namespace {

// The string is built on the first call and lives until the program ends, so returning a reference
// is fine.
const QString& helvetica()
{
    static const QString name = QStringLiteral("Helvetica");
    return name;
}

const QString& helveticaBold()
{
    static const QString name = QStringLiteral("Helvetica-Bold");
    return name;
}

// The sum is truncated, not its parts: an x-height of 8.4 and a cap height of 11.5 give 19.9,
// hence 19.
int lineBoxOf(const QFont& font)
{
    return int(Fonts::xHeight(font) + Fonts::capHeight(font));
}

} // namespace

QFont UtilView::GetSysFont()
{
    return Fonts::fontWithName(helvetica(), 16);
}

QFont UtilView::GetSysFont2(int size)
{
    return Fonts::fontWithName(helvetica(), size);
}

QFont UtilView::GetBoldSysFont()
{
    return Fonts::fontWithName(helveticaBold(), 16);
}

QFont UtilView::GetBoldSysFont2(int size)
{
    return Fonts::fontWithName(helveticaBold(), size);
}

int UtilView::GetSysFontHeight()
{
    return lineBoxOf(GetSysFont());
}

// Measures the system font, whereas GetSysFontHeight() measures the Helvetica face, so the two can
// differ at the same size.
int UtilView::GetSysFontHeight2(int size)
{
    return lineBoxOf(Fonts::systemFont(size));
}

int UtilView::GetSysFontWidth()
{
    return int(Fonts::pointSize(GetSysFont()));
}

int UtilView::GetSysFontWidth(int size)
{
    return int(Fonts::pointSize(Fonts::systemFont(size)));
}

// An estimate that counts UTF-16 units and measures no glyph: five characters at 16 points give
// 80, whether they are narrow or wide.
int UtilView::GetNSStringWidth(const QString& text)
{
    return int(text.size()) * GetSysFontWidth();
}

SizeF UtilView::getDspStringSize(const QString& text, const QFont& font, const RectF& curFrame)
{
    if (text.isEmpty())
        return SizeF(0, 0);
    // Only the frame's width limits the text; the height of 0 stands for no limit, and the frame's
    // position plays no part.
    return TextDrawing::sizeOfText(text, font, SizeF(curFrame.width(), 0),
                                   LineBreakMode::WordWrap);
}

// Works on the text the label holds at the call. The added line breaks stay in that text, so a
// second call measures and pads the padded text.
void UtilView::setVerticalAlignment(Label* label, int alignType, int fontSize,
                                    const SizeF& rectSize)
{
    if (!label)
        return;
    const QString text = label->text();
    const SizeF textSize = TextDrawing::sizeOfText(text, Fonts::fontWithName(helvetica(), fontSize),
                                                   rectSize, label->lineBreakMode());
    // The bounds are set before the early returns below, so a label that needs no padding is
    // resized too.
    label->setBounds(RectF(PointF(0, 0), rectSize));
    const qreal lineHeight =
        TextDrawing::sizeOfLine(text, Fonts::fontWithName(helvetica(), 14)).height();
    // An empty text has no line to measure; there is nothing to pad then.
    if (lineHeight <= 0)
        return;
    // n is the number of whole lines left free. With a line height of 16, four lines and a text 16
    // high, n is (64 - 16) / 16 = 3. A label with 0 lines gives a negative n and is left unpadded.
    const int n = int((lineHeight * label->numberOfLines() - textSize.height()) / lineHeight);
    if (n < 2 || alignType < 0 || alignType > 2)
        return;
    // Runs n - 1 times, so n = 3 adds two breaks after the text for type 0 and two before it for
    // type 2. The text is read afresh in each pass because the previous one changed it.
    for (int i = 0; i < n - 1; ++i) {
        const QString current = label->text();
        if (alignType == 0)
            label->setText(current + u'\n');
        else if (alignType == 1)
            label->setText(u'\n' + current + u'\n');
        else
            label->setText(u'\n' + current);
    }
}

Label* UtilView::UILabelWithText(int fontSize, TextAlignment alignment, const RectF& frame)
{
    auto* label = new Label(frame);
    label->setTextAlignment(alignment);
    label->setFont(Fonts::systemFont(fontSize));
    label->setBackgroundColor(clearColor());
    return label;
}

Label* UtilView::UILabelWithText(int fontSize, const QColor& TextClr, const RectF& frame)
{
    Label* label = UILabelWithText(fontSize, TextAlignment::Left, frame);
    label->setTextColor(TextClr);
    return label;
}

// Builds a new background on every call, sized from the cell's frame at that moment, so the cell
// should have its frame first.
void UtilView::setTableViewCellSelectColor(TableViewCell* cell, const QColor& selectColor)
{
    if (!cell)
        return;
    auto* background = new View(cell->frame());
    background->setBackgroundColor(selectColor);
    cell->setSelectedBackgroundView(background);
}

void UtilView::setTitleFont(Button* button, const QFont& font)
{
    if (button && button->titleLabel())
        button->titleLabel()->setFont(font);
}

void UtilView::setTitleFont(Label* label, const QFont& font)
{
    if (label)
        label->setFont(font);
}

void UtilView::setTextString(Label* label, const QString& text)
{
    if (label)
        label->setText(text);
}

void UtilView::setTextString(TextField* field, const QString& text)
{
    if (field)
        field->setText(text);
}

void UtilView::setTextString(TableViewCell* cell, const QString& text)
{
    if (cell)
        cell->textLabel()->setText(text);
}

void UtilView::setTextColor(Label* label, const QColor& color)
{
    if (label)
        label->setTextColor(color);
}

void UtilView::setTextColor(TextField* field, const QColor& color)
{
    if (field)
        field->setTextColor(color);
}

void UtilView::setTextAlignment(Label* label, TextAlignment alignment)
{
    if (label)
        label->setTextAlignment(alignment);
}

void UtilView::setTextAlignment(TextField* field, TextAlignment alignment)
{
    if (field)
        field->setTextAlignment(alignment);
}

QString UtilView::getTitleByButton(const Button* button)
{
    return button ? button->currentTitle() : QString();
}

QString UtilView::getTextByCell(TableViewCell* cell)
{
    return cell ? cell->textLabel()->text() : QString();
}

QString UtilView::getTextByCell(const TextField* field)
{
    return field ? field->text() : QString();
}

RectF UtilView::getStatusBarFrame()
{
    // The cast fails both when no application object exists and when it is a plain
    // QCoreApplication, so code running without widgets gets an empty rectangle.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return RectF();
    return Application::shared().statusBarFrame();
}

RectF UtilView::getKeyboardRect(const QVariantMap& userInfo)
{
    return userInfo.value(Keyboard::kFrameBeginKey).toRectF();
}

// The rotation is returned and not applied. The view is put back to the identity first, so that a
// rotation the caller then sets does not add to an earlier one.
QTransform UtilView::transformForOrientation(View* view, int orientation)
{
    if (view)
        view->setTransform(QTransform());
    QTransform rotation;
    switch (orientation) {
    case 2:
        rotation.rotateRadians(M_PI);
        break;
    case 3:
        rotation.rotateRadians(M_PI / 2);
        break;
    case 4:
        rotation.rotateRadians(-M_PI / 2);
        break;
    default:
        break;
    }
    return rotation;
}

// Both limits are inclusive, so 90 and -180 pass. A NaN fails, since every comparison with it is
// false.
bool UtilView::isValidLatitude(double latitude, double andLongitude)
{
    return std::fabs(latitude) <= 90 && std::fabs(andLongitude) <= 180;
}

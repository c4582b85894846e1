#pragma once
// What the quote-repurchase and agreed-repurchase hosts share: the date
// strip's labels and fields, the date picker under the screen and the two
// forms of a date.
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QString>

#include <functional>

class CustomDatePicker;
class CustomDatePickerDelegate;
class Label;
class TextField;
class View;

namespace repurchase {

// A strip label: white bold 14 on clear, shrinking to fit; added to the parent.
Label* stripLabel(View* parent, const QString& text, const RectF& frame);
// A date or form field: black centred text in a rounded border; added.
TextField* stripField(View* parent, const RectF& frame, const QString& text);
// A field the customer does not type in: a tap on it runs open.
TextField* pickedField(View* parent, const RectF& frame, const QString& text, std::function<void()> open);
// The picker, resting under the panel's visible height (less the bars).
CustomDatePicker* makePicker(View* panel, CustomDatePickerDelegate* delegate);
// Slides the picker up showing the date (yyyyMMdd).
void showPicker(CustomDatePicker* picker, const QString& date);
// yyyyMMdd -> yyyy-MM-dd, and back.
[[nodiscard]] QString dashedDate(const QString& compact);
[[nodiscard]] QString compactDate(const QString& dashed);

} // namespace repurchase

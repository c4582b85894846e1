#pragma once
// What the quote-repurchase and agreed-repurchase hosts share: the date
// strip's labels and fields, the date picker under the screen and the two
// forms of a date; and the agreement rows of the NEEQ confirmation forms.
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

class CustomDatePicker;
class CustomDatePickerDelegate;
class Label;
class TextField;
class TextFieldDelegate;
class View;
class WTListView;
class WTStockListView;
class WTViewBaseController;
class WTViewOperation;

namespace repurchase {

// The engine's text of a refused repurchase order, taken (a later refusal
// without a text does not show it again); a general text when it has none.
[[nodiscard]] QString takeRefusal();

// A strip label: white bold 14 on clear, shrinking to fit; added to the parent.
Label* stripLabel(View* parent, const QString& text, const RectF& frame);
// A date or form field: black centred text in a rounded border; added.
TextField* stripField(View* parent, const RectF& frame, const QString& text);
// A caption and its field of the NEEQ confirmation forms (seat, holder,
// agreement number): the code characters on the number pad, at most what
// the request carries; added to the parent.
TextField* neeqAgreementRow(View* parent, const QString& caption, qreal y, TextFieldDelegate* delegate);
// A field the customer does not type in: a tap on it runs open.
TextField* pickedField(View* parent, const RectF& frame, const QString& text, std::function<void()> open);
// The host's list on the panel: the host's list view, the operation of its
// rows, its header unsorted and its first page asked.
void showHostList(WTViewBaseController& host, WTViewOperation* operation, WTStockListView* list, View* panel);
// The panel of this appearance in the host's view (root), in place of the
// previous appearance's (current), which leaves and goes.
void replacePanel(QPointer<View>& current, View* panel, View* root);
// The picker, resting under the panel's visible height (less the bars).
CustomDatePicker* makePicker(View* panel, CustomDatePickerDelegate* delegate);
// Slides the picker up showing the date (yyyyMMdd); the field it fills
// stays clear of it.
void showPicker(CustomDatePicker* picker, const QString& date, View* field);
// yyyyMMdd -> yyyy-MM-dd, and back.
[[nodiscard]] QString dashedDate(const QString& compact);
[[nodiscard]] QString compactDate(const QString& dashed);
// A picked date (yyyyMMdd) kept in the screen's slot and shown in its
// field (when the field is there).
void keepDate(QString& slot, TextField* field, const QString& date);

} // namespace repurchase

/*
 * Supplies the repurchase screens with labels, fields, a date picker, panel replacement and date
 * texts. Dates are kept as eight characters without dashes and gain dashes on the way to the
 * picker, which makePicker places low on the panel and showPicker slides up. The views made here
 * are already added to the parent passed in, so callers only place and fill them.
 */
#include "ui/trade-repurchase/RepurchaseSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/CustomDatePicker.h"
#include "ui/trade-framework/WTListView.h"
#include "ui/trade-framework/WTMYUITableView.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-kit/WTStockListView.h"


namespace repurchase {

// The text is copied before the engine's own is cleared, so a second call for the same refusal
// gives the general text.
QString takeRefusal()
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    const QString text = engine->Str21009;
    engine->Str21009.clear();
    return text.isEmpty() ? QStringLiteral("  委托失败，请稍后再试。") : text;
}

namespace {
// The status and navigation bars over a screen's view.
constexpr qreal kBars = 62;
} // namespace

Label* stripLabel(View* parent, const QString& text, const RectF& frame)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setBackgroundColor(clearColor());
    label->setFont(Fonts::boldSystemFont(14));
    label->setTextColor(palette::kFormText);
    label->setAdjustsFontSizeToFitWidth(true);
    parent->addSubview(label);
    return label;
}

TextField* stripField(View* parent, const RectF& frame, const QString& text)
{
    TextField* field = tradekit::makeFormField(parent, frame, {.fontSize = 14});
    field->setText(text);
    return field;
}

TextField* neeqAgreementRow(View* parent, const QString& caption, qreal y, TextFieldDelegate* delegate)
{
    tradekit::makeLabel(parent, caption, RectF(5, y, 70, 30), 15);
    return tradekit::makeFormField(parent, RectF(80, y, 220, 30),
                                   {.input = tradekit::FieldInput::Code,
                                    .keyboard = KeyboardType::NumberPad,
                                    .shrinks = false,
                                    .maxLength = tradekit::kFieldBytes},
                                   delegate);
}

// The button is added after the disabled field with the same frame, so it lies on top and takes
// the tap. It is a separate child of the parent: moving or hiding the returned field leaves the
// button where it is. The function is called unchecked, so it must not be empty, and what it
// captures must live as long as the button.
TextField* pickedField(View* parent, const RectF& frame, const QString& text, std::function<void()> open)
{
    TextField* field = stripField(parent, frame, text);
    field->setEnabled(false);
    auto* tap = new Button(Button::Type::Custom, frame);
    tap->addTarget(Control::TouchUpInside, [open = std::move(open)](Control&) { open(); });
    parent->addSubview(tap);
    return field;
}

void showHostList(WTViewBaseController& host, WTViewOperation* operation, WTStockListView* list, View* panel)
{
    host.setBView(list);
    list->setListHeaderState(0, 0);
    // Attached before the first page is asked, so no request goes out without the operation.
    list->attachOperation(operation);
    list->requestListData(0, list->getCanShowRowCount());
    panel->addSubview(list);
}

void replacePanel(QPointer<View>& current, View* panel, View* root)
{
    // The old panel leaves the view at once, but deleteLater lets a call that came from it finish
    // first. Passing the current panel again keeps it.
    if (current && current != panel) {
        current->removeFromSuperview();
        current->deleteLater();
    }
    current = panel;
    root->addSubview(panel);
}

CustomDatePicker* makePicker(View* panel, CustomDatePickerDelegate* delegate)
{
    // A panel 480 high puts the picker's top at 480 - 62 = 418, where its slide starts.
    auto* picker = new CustomDatePicker(
        RectF(0, panel->bounds().height() - kBars, panel->bounds().width(), CustomDatePicker::kHeight),
        DatePicker::Mode::Date);
    picker->setDelegate(delegate);
    panel->addSubview(picker);
    return picker;
}

void showPicker(CustomDatePicker* picker, const QString& date, View* field)
{
    // A picker already up is left alone, so its date and field stay as they were.
    if (!picker || picker->isShown())
        return;
    picker->setSelectedDate(dashedDate(date));
    picker->setFilledView(field);
    const qreal edge = picker->restingEdge();
    View::animate(CustomDatePicker::kSlideSeconds, [picker, edge] {
        // Only the top moves: an edge of 418 and a height of 200 bring it to 218.
        picker->setFrame(RectF(0, edge - picker->frame().height(), picker->frame().width(), picker->frame().height()));
    });
}

// Only the length is tested: 12345678 becomes 1234-56-78, and a text of another length gives an
// empty string.
QString dashedDate(const QString& compact)
{
    return compact.size() == 8 ? compact.left(4) + u'-' + compact.mid(4, 2) + u'-' + compact.mid(6) : QString();
}

// The copy is needed because remove changes the string in place. Dashes go first and the cut to
// eight follows, so 1234-56-78 gives 12345678 and not a text cut short by its dashes.
QString compactDate(const QString& dashed)
{
    return QString(dashed).remove(u'-').left(8);
}

void keepDate(QString& slot, TextField* field, const QString& date)
{
    slot = date;
    if (field)
        field->setText(date);
}

} // namespace repurchase

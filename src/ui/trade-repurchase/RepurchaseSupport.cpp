#include "ui/trade-repurchase/RepurchaseSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "ui/trade-framework/CustomDatePicker.h"

namespace repurchase {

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
    label->setTextColor(Qt::white);
    label->setAdjustsFontSizeToFitWidth(true);
    parent->addSubview(label);
    return label;
}

TextField* stripField(View* parent, const RectF& frame, const QString& text)
{
    auto* field = new TextField(frame);
    field->setContentVerticalAlignment(Control::VerticalAlignment::Center);
    field->setFont(Fonts::systemFont(14));
    field->setTextColor(colorWithRGBA(0, 0, 0));
    field->setTextAlignment(TextAlignment::Center);
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setAdjustsFontSizeToFitWidth(true);
    field->setText(text);
    parent->addSubview(field);
    return field;
}

TextField* pickedField(View* parent, const RectF& frame, const QString& text, std::function<void()> open)
{
    TextField* field = stripField(parent, frame, text);
    field->setEnabled(false);
    auto* tap = new Button(Button::Type::Custom, frame);
    tap->addTarget(Control::TouchUpInside, [open = std::move(open)](Control&) { open(); });
    parent->addSubview(tap);
    return field;
}

CustomDatePicker* makePicker(View* panel, CustomDatePickerDelegate* delegate)
{
    auto* picker = new CustomDatePicker(
        RectF(0, panel->bounds().height() - kBars, panel->bounds().width(), CustomDatePicker::kHeight),
        DatePicker::Mode::Date);
    picker->setDelegate(delegate);
    panel->addSubview(picker);
    return picker;
}

void showPicker(CustomDatePicker* picker, const QString& date)
{
    if (!picker || picker->isShown())
        return;
    picker->setSelectedDate(dashedDate(date));
    const qreal edge = picker->restingEdge();
    View::animate(CustomDatePicker::kSlideSeconds, [picker, edge] {
        picker->setFrame(RectF(0, edge - picker->frame().height(), picker->frame().width(), picker->frame().height()));
    });
}

QString dashedDate(const QString& compact)
{
    return compact.size() == 8 ? compact.left(4) + u'-' + compact.mid(4, 2) + u'-' + compact.mid(6) : QString();
}

QString compactDate(const QString& dashed)
{
    return QString(dashed).remove(u'-').left(8);
}

} // namespace repurchase

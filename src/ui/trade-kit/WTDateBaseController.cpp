/*
 * Builds a date-range form and guards the query it starts. loadSelfView creates two read-only date
 * fields, each covered by a button, and a picker parked below the view. A tap goes to selectDate,
 * which notes the chosen field and slides the picker up; the picker reports back through
 * getSelectedDate, which writes the date into that field. The confirm button runs doQuery, which
 * compares both dates and passes a valid range on to queryData. The tag of the tapped button, 0
 * for begin and 1 for end, links these steps through m_selectedDateType.
 */
#include "ui/trade-kit/WTDateBaseController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeHelper.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-kit/FormField.h"

namespace {

Label* dateLabel(const QString& text, const RectF& frame)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setBackgroundColor(clearColor());
    label->setFont(Fonts::boldSystemFont(14));
    label->setTextColor(palette::kFormText);
    return label;
}

TextField* dateField(View* parent, const RectF& frame, const QString& text)
{
    // The field cannot be typed into, so its text comes from the code here or from the picker, and
    // doQuery can rely on its form.
    TextField* field = tradekit::makeFormField(parent, frame, {.editable = false, .shrinks = false, .fontSize = 14});
    field->setText(text);
    return field;
}

} // namespace

WTDateBaseController::WTDateBaseController() = default;

// The captions are only stored here; loadSelfView copies them into the labels when it builds the
// view.
WTDateBaseController::WTDateBaseController(const QString& beginCaption, const QString& endCaption)
    : m_beginCaption(beginCaption), m_endCaption(endCaption)
{
}

TextField* WTDateBaseController::beginDate() const
{
    return m_beginDate.data();
}

TextField* WTDateBaseController::endDate() const
{
    return m_endDate.data();
}

CustomDatePicker* WTDateBaseController::datePicker() const
{
    return m_datePicker.data();
}

Button* WTDateBaseController::confirmButton() const
{
    return m_confirm.data();
}

WT_BG* WTDateBaseController::panel() const
{
    return m_panel.data();
}

// Drops the dashes, so "2024-01-05" is returned as "20240105", the form doQuery compares. Without
// a field the result is empty.
QString WTDateBaseController::getBeginDate() const
{
    return m_beginDate ? m_beginDate->text().remove(u'-') : QString();
}

QString WTDateBaseController::getEndDate() const
{
    return m_endDate ? m_endDate->text().remove(u'-') : QString();
}

void WTDateBaseController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* container = new View(RectF(0, 0, app.width(), app.height() - 44));
    container->setBackgroundColor(palette::kPageBackground);

    auto* panel = new WT_BG(RectF(0, 0, 320, 90));
    container->addSubview(panel);
    m_panel = panel;

    TradeHelper* helper = TradeHelper::Instance();
    panel->addSubview(dateLabel(m_beginCaption, RectF(10, 10, 70, 30)));
    // The initial range comes from the helper, with offset -30 for the begin date and 0 for the
    // end date.
    m_beginDate = dateField(panel, RectF(80, 10, 150, 30), helper->getIntervalDate(-30));
    // The button takes the field's frame and is added after it, so it lies on top and receives the
    // touch in the field's place.
    auto* beginButton = new Button(Button::Type::Custom, m_beginDate->frame());
    // selectDate and getSelectedDate tell the fields apart by this number, so the tags must stay
    // in step with their checks.
    beginButton->setTag(0);
    beginButton->addTarget(Control::TouchUpInside, [this](Control& sender) { selectDate(static_cast<Button&>(sender)); });
    panel->addSubview(beginButton);

    panel->addSubview(dateLabel(m_endCaption, RectF(10, 50, 70, 30)));
    m_endDate = dateField(panel, RectF(80, 50, 150, 30), helper->getIntervalDate(0));
    auto* endButton = new Button(Button::Type::Custom, m_endDate->frame());
    endButton->setTag(1);
    endButton->addTarget(Control::TouchUpInside, [this](Control& sender) { selectDate(static_cast<Button&>(sender)); });
    panel->addSubview(endButton);

    // Starts at x 240, clear of the date fields, which end at 230. It belongs to the container,
    // not the panel, and is added later so that it shows above it.
    auto* confirm = new Button(Button::Type::Custom, RectF(240, 50, 70, 32));
    confirm->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")), Button::Normal);
    confirm->setTitle(QStringLiteral("确定"), Button::Normal);
    confirm->titleLabel()->setFont(Fonts::boldSystemFont(15));
    confirm->addTarget(Control::TouchUpInside, [this](Control&) { doQuery(); });
    container->addSubview(confirm);
    RisingPanel::markSubmit(confirm);
    m_confirm = confirm;

    // The picker rests just below the visible area of the screen's view.
    auto* picker = new CustomDatePicker(RectF(0, container->bounds().height(), Screen::main().bounds().width(),
                                              CustomDatePicker::kHeight),
                                        DatePicker::Mode::Date);
    // Without the delegate, picked dates would not reach getSelectedDate.
    picker->setDelegate(this);
    // Added last so that the picker covers the form's other views when it slides up.
    container->addSubview(picker);
    m_datePicker = picker;

    setView(container);
}

void WTDateBaseController::selectDate(Button& sender)
{
    // Stored before the check below, so a tap while the picker is already up still decides which
    // field the next picked date goes to.
    m_selectedDateType = sender.tag();
    CustomDatePicker* picker = m_datePicker.data();
    // Only a picker lying exactly at its resting edge is raised; one that is up or on its way is
    // left where it is.
    if (!picker || picker->frame().top() != picker->restingEdge())
        return;
    TextField* field = m_selectedDateType == 0 ? m_beginDate.data() : m_endDate.data();
    picker->setFilledView(field);
    const qreal edge = picker->restingEdge();
    View::animate(CustomDatePicker::kSlideSeconds, [picker, edge] {
        // The new top is the resting edge less the picker's height: with an edge of 416 and a
        // height of 260 it moves to 156, its bottom on the edge.
        picker->setFrame(RectF(0, edge - picker->frame().height(), Screen::main().bounds().width(),
                               picker->frame().height()));
    });
    // The picker opens on the date the field already shows.
    if (field)
        picker->setSelectedDate(field->text());
}

// The date goes to the field chosen by the last tap; a type other than 0 or 1, or a missing field,
// leaves both texts unchanged.
void WTDateBaseController::getSelectedDate(CustomDatePicker& picker, const QString& date)
{
    Q_UNUSED(picker);
    if (m_selectedDateType == 0 && m_beginDate)
        m_beginDate->setText(date);
    else if (m_selectedDateType == 1 && m_endDate)
        m_endDate->setText(date);
}

void WTDateBaseController::doQuery()
{
    // Comparing text gives date order because the year comes first and the parts have fixed
    // widths: "20240105" is greater than "20231231", so that range is refused. Equal dates pass,
    // which allows a query for a single day.
    if (getBeginDate().compare(getEndDate()) > 0) {
        auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("开始日期不能大于结束日期"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
        // Returning here keeps a reversed range from reaching queryData; the fields keep their
        // dates for the customer to correct.
        return;
    }
    queryData();
}

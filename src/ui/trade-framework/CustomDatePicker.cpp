/*
 * Puts a date or time wheel under a two-button bar and treats the view's own frame as its state.
 * Moving the top edge above restingEdge() shows the picker, and frameDidChange then lifts the form
 * and takes the application's keys. The buttons, Enter and Escape all end in hidePickView, which
 * slides the frame back down and, for the confirming button, hands the chosen text to the
 * delegate.
 */
#include "ui/trade-framework/CustomDatePicker.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "ui/shell/Palette.h"
#include "util/Util.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <algorithm>
#include <limits>

namespace {

// The tag is what hidePickView goes by: 1 reports the date, 0 only closes.
Button* toolButton(const QString& title, const RectF& frame, int tag)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setTitle(title, Button::Normal);
    button->setTitleColor(palette::kPickerBarText, Button::Normal);
    button->titleLabel()->setFont(Fonts::systemFont(16));
    button->setTag(tag);
    return button;
}

} // namespace

CustomDatePicker::CustomDatePicker(const RectF& frame, DatePicker::Mode mode)
    : View(frame),
      m_picker(new DatePicker(RectF(0, 40, 320, frame.height() - 40))),
      m_cancel(toolButton(QStringLiteral("取消"), RectF(5, 5, 58, 30), 0)),
      m_confirm(toolButton(QStringLiteral("确定"), RectF(260, 5, 58, 30), 1))
{
    auto* toolbar = new View(RectF(0, 0, 320, 40));
    toolbar->setBackgroundColor(palette::kPickerBarBackground);
    addSubview(toolbar);
    for (Button* button : {m_cancel, m_confirm}) {
        button->addTarget(Control::TouchUpInside, [this](Control& sender) {
            hidePickView(static_cast<Button&>(sender));
        });
        toolbar->addSubview(button);
    }
    m_picker->setDatePickerMode(mode);
    // Trading dates and times are the exchange's.
    m_picker->setTimeZone(Util::exchangeTimeZone());
    m_picker->setBackgroundColor(palette::kPickerBackground);
    addSubview(m_picker);
}

CustomDatePicker::~CustomDatePicker()
{
    // The form must not stay lifted when the picker is destroyed while shown. Qt drops a destroyed
    // object's event filter by itself.
    RisingPanel::fall(this);
}

qreal CustomDatePicker::restingEdge() const
{
    View* area = superview();
    if (!area)
        return Screen::main().height();
    // The part of the area that shows: an area taller than the screen's
    // view (a panel of the screen's height under the bars) ends where its
    // ancestors cut it.
    qreal edge = area->bounds().height();
    // Each ancestor's bottom is converted to the area's own coordinates before the minimum is
    // taken: an area 480 high, placed 44 down in a view 480 high, ends at 436.
    for (View* above = area->superview(); above; above = above->superview())
        edge = std::min(edge, above->convertRectToView(above->bounds(), area).bottom());
    return edge;
}

QString CustomDatePicker::selectedDateText() const
{
    // Every mode but Date gives the time of day: 9:07 on 5 March 2024 reads 2024-03-05 in date
    // mode and 09:07 otherwise.
    const QDateTime chosen = m_picker->date();
    return m_picker->datePickerMode() == DatePicker::Mode::Date ? chosen.toString(QStringLiteral("yyyy-MM-dd"))
                                                                : chosen.toString(QStringLiteral("HH:mm"));
}

void CustomDatePicker::frameDidChange(const RectF& oldFrame)
{
    View::frameDidChange(oldFrame);
    // Lifting needs both a field to keep clear and a window to measure in; in every other case the
    // form goes back down.
    if (isShown() && m_filled && window())
        RisingPanel::rise(this, convertRectToView(bounds(), nullptr), {m_filled.data()}, this);
    else
        RisingPanel::fall(this);
    // While shown the picker takes the desktop's keys; it rises with the
    // day (the minute) chosen for the arrows, the part most often changed.
    if (isShown() != m_takesKeys) {
        // The flag limits this block to the change between shown and hidden. Run on each frame
        // change, it would throw away the section chosen with the arrows.
        m_takesKeys = isShown();
        if (m_takesKeys)
            m_picker->chooseSection(std::numeric_limits<int>::max());
        if (QCoreApplication* app = QCoreApplication::instance()) {
            if (m_takesKeys)
                appevents::putInFront(this);
            else
                app->removeEventFilter(this);
        }
    }
}

bool CustomDatePicker::eventFilter(QObject* watched, QEvent* event)
{
    // The picker's own calendar pop-up, while open, keeps its keys, as an
    // alert over the picker does.
    if (event->type() == QEvent::KeyPress && isShown() && window() && !overlays::up()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            hidePickView(key == Qt::Key_Escape ? *m_cancel : *m_confirm);
            return true;
        }
        if (m_picker->takeArrow(key))
            return true;
    }
    return View::eventFilter(watched, event);
}

void CustomDatePicker::hidePickView(Button& sender)
{
    // The top edge lands exactly on restingEdge(), so isShown() turns false and frameDidChange
    // lets the form and the keys go.
    const RectF hidden(0, restingEdge(), Screen::main().bounds().width(), kHeight);
    View::animate(kSlideSeconds, [this, hidden] { setFrame(hidden); });
    if (sender.tag() == 1 && m_delegate)
        m_delegate->getSelectedDate(*this, selectedDateText());
}

void CustomDatePicker::setSelectedDate(const QString& date)
{
    if (date.isEmpty())
        return;
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // The time of day stays as it was. A text that is no real date, such as 2024-02-30, leaves the
    // picker unchanged.
    if (day.isValid())
        m_picker->setDate(QDateTime(day, m_picker->date().time(), Util::exchangeTimeZone()));
}

#include "platform/ui/DatePicker.h"

#include "platform/Clock.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Screen.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <limits>

#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtGui/QPalette>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateTimeEdit>

namespace {

// Keeps the calendar's pop-up inside the window of the picker: the editor
// places it below itself against the whole screen, which a phone-sized
// window does not cover.
class CalendarPlacer : public QObject {
public:
    CalendarPlacer(QCalendarWidget* calendar, QWidget* editor) : QObject(calendar), m_editor(editor) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* calendar = static_cast<QWidget*>(watched);
            QWidget* popup = calendar->window();
            if (popup != calendar && m_editor) {
                if (Screen::main().isLetterboxed())
                    placeUnderShownEditor(popup);
                keepInside(popup, m_editor->window()->geometry());
            }
        }
        return false;
    }

private:
    // A portrait screen in the landscape window shows letterboxed: scaled
    // to the window's height and centred, while its widgets keep their
    // portrait places. The editor places the calendar under where the
    // editor lies, not where it shows: it goes under the shown editor.
    void placeUnderShownEditor(QWidget* popup) const
    {
        QWidget* host = m_editor->window();
        const qreal scale = host->height() / Screen::main().bounds().height();
        const qreal left = (host->width() - Screen::kWidth * scale) / 2;
        const QPoint editor = m_editor->mapTo(host, QPoint(0, m_editor->height()));
        const QPoint shown = host->mapToGlobal(QPointF(left + editor.x() * scale, editor.y() * scale).toPoint());
        popup->move(popup->pos() + shown - popup->frameGeometry().topLeft());
    }

    static void keepInside(QWidget* popup, const QRect& area)
    {
        const QRect frame = popup->frameGeometry();
        const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
        const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
        if (x != frame.x() || y != frame.y())
            popup->move(popup->pos() + QPoint(x - frame.x(), y - frame.y()));
    }

    QPointer<QWidget> m_editor;
};

// Black figures on white in every state; a day that cannot be chosen lies
// on light grey (the calendar's window colour), never on the
// application's dark ground.
QPalette calendarPalette()
{
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(0xe4, 0xe4, 0xe4));
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, QColor(0xf0, 0xf0, 0xf0));
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Button, QColor(0xf0, 0xf0, 0xf0));
        palette.setColor(group, QPalette::Highlight, QColor(0x33, 0x88, 0xdd));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa0, 0xa0, 0xa0));
    return palette;
}

} // namespace

DatePicker::DatePicker(const RectF& frame) : Control(frame), m_edit(new QDateTimeEdit(this))
{
    setBackgroundColor(Qt::white);
    m_edit->setFont(Fonts::systemFont(20));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setTimeSpec(Qt::UTC);
    m_edit->setDateTime(wallTime(Clock::currentDateTime()));
    QObject::connect(m_edit, &QDateTimeEdit::dateTimeChanged, m_edit, [this](const QDateTime&) {
        if (!m_setting)
            sendActionsForControlEvents(ValueChanged);
    });
    m_edit->show();
    setDatePickerMode(Mode::DateAndTime);

    // The calendar of the date modes: Chinese month and day names, a size
    // that fits the phone's width, and its own light colours.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    m_edit->setLocale(chinese);
    auto* calendar = new QCalendarWidget(m_edit);
    calendar->setLocale(chinese);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setFont(Fonts::systemFont(13));
    calendar->setPalette(calendarPalette());
    calendar->setAutoFillBackground(true);
    calendar->installEventFilter(new CalendarPlacer(calendar, m_edit));
    m_edit->setCalendarWidget(calendar);
}

void DatePicker::setDatePickerMode(Mode mode)
{
    m_mode = mode;
    switch (mode) {
    case Mode::Date:
        m_edit->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
        m_edit->setCalendarPopup(true);
        break;
    case Mode::Time:
    case Mode::CountDownTimer:
        m_edit->setDisplayFormat(QStringLiteral("HH:mm"));
        m_edit->setCalendarPopup(false);
        break;
    case Mode::DateAndTime:
        m_edit->setDisplayFormat(QStringLiteral("yyyy年MM月dd日 HH:mm"));
        m_edit->setCalendarPopup(true);
        break;
    }
    // The arrows turn the last part (the day, the minute) until Left
    // chooses another: the one most often changed.
    chooseSection(std::numeric_limits<int>::max());
}

QDateTime DatePicker::wallTime(const QDateTime& moment) const
{
    const QDateTime there = m_zone ? moment.toTimeZone(*m_zone) : moment.toLocalTime();
    return QDateTime(there.date(), there.time(), Qt::UTC);
}

QDateTime DatePicker::date() const
{
    const QDateTime wall = m_edit->dateTime();
    return m_zone ? QDateTime(wall.date(), wall.time(), *m_zone) : QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

void DatePicker::setDate(const QDateTime& date, bool animated)
{
    Q_UNUSED(animated);
    if (!date.isValid())
        return;
    m_setting = true;
    m_edit->setDateTime(wallTime(date));
    m_setting = false;
}

void DatePicker::applyLimits()
{
    m_setting = true;
    if (m_minimum.isValid())
        m_edit->setMinimumDateTime(wallTime(m_minimum));
    else
        m_edit->clearMinimumDateTime();
    if (m_maximum.isValid())
        m_edit->setMaximumDateTime(wallTime(m_maximum));
    else
        m_edit->clearMaximumDateTime();
    m_setting = false;
}

void DatePicker::setMinimumDate(const QDateTime& date)
{
    m_minimum = date;
    applyLimits();
}

void DatePicker::setMaximumDate(const QDateTime& date)
{
    m_maximum = date;
    applyLimits();
}

void DatePicker::setTimeZone(const QTimeZone& zone)
{
    if (!zone.isValid())
        return;
    const QDateTime shown = date();
    m_zone = zone;
    applyLimits();
    setDate(shown);
}

void DatePicker::chooseSection(int index)
{
    const int last = m_edit->sectionCount() - 1;
    if (last < 0)
        return;
    m_edit->setCurrentSectionIndex(std::clamp(index, 0, last));
}

int DatePicker::chosenSection() const
{
    return m_edit->currentSectionIndex();
}

bool DatePicker::takeArrow(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        chooseSection(chosenSection() + (key == Qt::Key_Right ? 1 : -1));
        // Marked (as a step marks it) while the keys are in use.
        m_edit->setSelectedSection(m_edit->currentSection());
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A step past the limits stays at the limit.
        m_edit->stepBy(key == Qt::Key_Up ? 1 : -1);
        return true;
    default:
        return false;
    }
}

void DatePicker::layoutSubviews()
{
    const QPointF origin = contentOriginInWidget();
    const int h = 44;
    m_edit->setGeometry(QRect(int(origin.x() + 10), int(origin.y() + (bounds().height() - h) / 2),
                              int(bounds().width() - 20), h));
}

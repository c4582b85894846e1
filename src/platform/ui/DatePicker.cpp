#include "platform/ui/DatePicker.h"

#include "platform/Clock.h"
#include "platform/ui/Fonts.h"

#include <QtWidgets/QDateTimeEdit>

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

void DatePicker::layoutSubviews()
{
    const QPointF origin = contentOriginInWidget();
    const int h = 44;
    m_edit->setGeometry(QRect(int(origin.x() + 10), int(origin.y() + (bounds().height() - h) / 2),
                              int(bounds().width() - 20), h));
}

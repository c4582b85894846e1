#include "platform/ui/DatePicker.h"

#include "platform/Clock.h"
#include "platform/ui/Fonts.h"

#include <QtWidgets/QDateTimeEdit>

DatePicker::DatePicker(const RectF& frame) : Control(frame), m_edit(new QDateTimeEdit(this))
{
    setBackgroundColor(Qt::white);
    m_edit->setFont(Fonts::systemFont(20));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setDateTime(Clock::currentDateTime());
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

QDateTime DatePicker::date() const
{
    return m_edit->dateTime();
}

void DatePicker::setDate(const QDateTime& date, bool animated)
{
    Q_UNUSED(animated);
    m_setting = true;
    m_edit->setDateTime(date);
    m_setting = false;
}

void DatePicker::setMinimumDate(const QDateTime& date)
{
    m_setting = true;
    m_edit->setMinimumDateTime(date);
    m_setting = false;
}

void DatePicker::setMaximumDate(const QDateTime& date)
{
    m_setting = true;
    m_edit->setMaximumDateTime(date);
    m_setting = false;
}

void DatePicker::layoutSubviews()
{
    const QPointF origin = contentOriginInWidget();
    const int h = 44;
    m_edit->setGeometry(QRect(int(origin.x() + 10), int(origin.y() + (bounds().height() - h) / 2),
                              int(bounds().width() - 20), h));
}

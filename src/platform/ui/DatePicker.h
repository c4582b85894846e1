#pragma once
// DatePicker: picks a date, a time or both (on QDateTimeEdit; the date
// modes open a calendar). A change the user makes sends ValueChanged;
// setDate() does not.
//
// The picker shows the calendar and clock of its time zone: the system's,
// or the one setTimeZone() gives (a trading date is the exchange's
// whatever the desktop's zone). Moments handed in are shown as that
// zone's date and time, and date() gives the picked one in that zone.


#include "platform/ui/Control.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <optional>

class QDateTimeEdit;

class DatePicker : public Control {
public:
    // Numbered as the platform numbered them.
    enum class Mode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

    explicit DatePicker(const RectF& frame = RectF(0, 0, 320, 216));

    [[nodiscard]] Mode datePickerMode() const { return m_mode; }
    void setDatePickerMode(Mode mode);
    [[nodiscard]] QDateTime date() const;
    void setDate(const QDateTime& date, bool animated = false);
    void setMinimumDate(const QDateTime& date);
    void setMaximumDate(const QDateTime& date);
    void setTimeZone(const QTimeZone& zone);
    [[nodiscard]] QDateTimeEdit* editor() const { return m_edit; }

    // The desktop's arrows on the picker, as a wheel takes them: Left and
    // Right choose the part turned (year, month, day; hour, minute), Up and
    // Down turn it a step (sending ValueChanged). True for an arrow.
    bool takeArrow(int key);
    // Chooses the part the arrows turn (clamped to the parts shown).
    void chooseSection(int index);
    [[nodiscard]] int chosenSection() const;

    void layoutSubviews() override;

private:
    // A moment as the wall time of the picker's zone, which the editor
    // keeps as UTC (a wall time there never falls in a daylight-saving gap).
    [[nodiscard]] QDateTime wallTime(const QDateTime& moment) const;
    void applyLimits();

    QDateTimeEdit* m_edit;
    std::optional<QTimeZone> m_zone;  // none: the system's local time
    QDateTime m_minimum;
    QDateTime m_maximum;
    Mode m_mode = Mode::DateAndTime;
    bool m_setting = false;
};

#pragma once
// DatePicker: picks a date, a time or both (on QDateTimeEdit; the date
// modes open a calendar). A change the user makes sends ValueChanged;
// setDate() does not.

#include "platform/ui/Control.h"

#include <QtCore/QDateTime>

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
    [[nodiscard]] QDateTimeEdit* editor() const { return m_edit; }

    void layoutSubviews() override;

private:
    QDateTimeEdit* m_edit;
    Mode m_mode = Mode::DateAndTime;
    bool m_setting = false;
};

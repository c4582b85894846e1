#pragma once
// CustomDatePicker: a date (or time) wheel under a black tool bar with
// "取消" and "确定", sliding in from below the visible area and out again.
// "确定" reports the chosen date to the delegate as yyyy-MM-dd (date mode)
// or HH:mm; "取消" only slides the picker away. While it is shown, the
// desktop's Enter presses "确定" and Escape "取消"; Left and Right choose
// the year, month or day (the day when it rises), Up and Down turn it.
//
// The picker rests hidden with its top edge at the bottom of the area it
// lies in (the part of its superview that shows; the screen's height while
// it has none) and shown with its bottom edge there. Shown, it keeps the field it fills
// (setFilledView) and the form's submit button above itself (RisingPanel);
// hidden, the form is back where it was.
//
// Main thread only; the delegate is not owned.

#include "platform/ui/DatePicker.h"
#include "platform/ui/View.h"

#include <QtCore/QPointer>

class Button;
class CustomDatePicker;

class CustomDatePickerDelegate {
public:
    virtual ~CustomDatePickerDelegate() = default;
    virtual void getSelectedDate(CustomDatePicker& picker, const QString& date) = 0;
};

class CustomDatePicker : public View {
public:
    static constexpr qreal kHeight = 280;
    static constexpr double kSlideSeconds = 0.5;

    CustomDatePicker(const RectF& frame, DatePicker::Mode mode);
    ~CustomDatePicker() override;

    [[nodiscard]] DatePicker* picker() const { return m_picker; }
    [[nodiscard]] Button* cancelButton() const { return m_cancel; }
    [[nodiscard]] Button* confirmButton() const { return m_confirm; }
    [[nodiscard]] CustomDatePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(CustomDatePickerDelegate* delegate) { m_delegate = delegate; }
    // The field the picker fills, kept clear of it while it is shown.
    [[nodiscard]] View* filledView() const { return m_filled.data(); }
    void setFilledView(View* field) { m_filled = field; }

    // Slides the picker away; for the button tagged 1 ("确定") reports the date.
    void hidePickView(Button& sender);
    // Shows the date of a yyyy-MM-dd text; nothing for an empty one.
    void setSelectedDate(const QString& date);
    // The chosen date as the delegate gets it.
    [[nodiscard]] QString selectedDateText() const;

    // The bottom of the shown area the picker slides in.
    [[nodiscard]] qreal restingEdge() const;
    [[nodiscard]] bool isShown() const { return frame().top() < restingEdge(); }

protected:
    void frameDidChange(const RectF& oldFrame) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DatePicker* m_picker;
    Button* m_cancel;
    Button* m_confirm;
    CustomDatePickerDelegate* m_delegate = nullptr;
    QPointer<View> m_filled;
    bool m_takesKeys = false;  // shown: the application's keys pass its filter
};

#pragma once
// FormKeys: the desktop keyboard on an order form while the form is on
// screen. Tab and Shift+Tab walk the form's fields in their order (those
// shown and enabled, round the ends); Return or Enter while no field is
// being edited presses the form's submit action (in a field Return only
// ends the editing); Escape runs the form's escape action (closing an open
// drop-down list) when it has one. Keys meant for an open pop-up (an alert,
// a sheet) are left to the pop-up.
//
// The form calls setActive(true) when it appears and setActive(false) when
// it goes; the keys are read through an application event filter only in
// between. Main thread only.

#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>

class TextField;

namespace tradekit {

class FormKeys : public QObject {
public:
    // fields: the form's fields in walking order; submit: its submit button's
    // action; escape: closes what an Escape closes, true when it did.
    FormKeys(std::function<QList<TextField*>()> fields, std::function<void()> submit,
             std::function<bool()> escape = nullptr);
    ~FormKeys() override;

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

    // Moves the editing to the next (or previous) field; false when the form
    // has no field to go to.
    bool walk(bool backwards);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QList<TextField*>()> m_fields;
    std::function<void()> m_submit;
    std::function<bool()> m_escape;
    bool m_active = false;
};

} // namespace tradekit

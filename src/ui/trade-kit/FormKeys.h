#pragma once
// FormKeys: Return or Enter on an order form while no field is being
// edited, or in the form's last field, presses the form's submit action, as
// the phone's button would (in the last field it ends the editing first;
// in a field before it Return only ends the editing, and a field whose own
// Return confirms keeps its key). Keys meant for an open pop-up (an alert,
// a sheet) are left to the pop-up; Tab and Escape are the fields' and the
// lists' own keys.
//
// The form calls setActive(true) when it appears and setActive(false) when
// it goes; the keys are read through an application event filter only in
// between. A form that cannot hear its going passes `shown`: the keys are
// left alone while it says false. Main thread only.

#include <QtCore/QObject>

#include <functional>

namespace tradekit {

class FormKeys : public QObject {
public:
    // submit: the form's submit button's action.
    explicit FormKeys(std::function<void()> submit, std::function<bool()> shown = {});
    ~FormKeys() override;

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_submit;
    std::function<bool()> m_shown;
    bool m_active = false;
};

} // namespace tradekit

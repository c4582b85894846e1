#pragma once
// PickerActionView: the panel that slides up from the bottom of a view
// over a grey dimming background, holding the appointment forms' tool bar
// and picker. States: hidden -> shown (showInView) -> dismissing (dismiss)
// -> hidden (didDismissPickerView); a second show while shown, or a
// dismiss while hidden, is ignored. While shown it keeps the field it
// fills (setFilledView) and the form's submit button above itself
// (RisingPanel); the form is back in place once it goes.
//
// Main thread only.

#include "platform/ui/View.h"

#include <QtCore/QPointer>

class PickerActionView : public View {
public:
    static constexpr double kDuration = 0.3;
    static constexpr qreal kDimAlpha = 0.6;

    explicit PickerActionView(const RectF& frame);
    ~PickerActionView() override;

    [[nodiscard]] View* pickerAddView() const { return m_pickerAddView.data(); }
    void setPickerAddView(View* view) { m_pickerAddView = view; }
    [[nodiscard]] View* backgroundView() const { return m_backgroundView.data(); }
    [[nodiscard]] View* parentView() const { return m_parentView.data(); }
    [[nodiscard]] bool isShown() const { return m_isShown; }
    // The field the panel's choice fills; set before showInView.
    [[nodiscard]] View* filledView() const { return m_filled.data(); }
    void setFilledView(View* field) { m_filled = field; }

    void showInView(View* parent);
    void dismiss();
    void didDismissPickerView();

private:
    QPointer<View> m_pickerAddView;
    QPointer<View> m_backgroundView;
    QPointer<View> m_parentView;
    QPointer<View> m_filled;
    bool m_isShown = false;
    bool m_dismissing = false;
};

#pragma once
// PickerActionView: the panel that slides up from the bottom of a view
// over a grey dimming background, holding the appointment forms' tool bar
// and picker. States: hidden -> shown (showInView) -> dismissing (dismiss)
// -> hidden (didDismissPickerView); a second show while shown, or a
// dismiss while hidden, is ignored.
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

    void showInView(View* parent);
    void dismiss();
    void didDismissPickerView();

private:
    QPointer<View> m_pickerAddView;
    QPointer<View> m_backgroundView;
    QPointer<View> m_parentView;
    bool m_isShown = false;
    bool m_dismissing = false;
};

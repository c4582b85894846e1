#pragma once
// IconBadgeButton: an icon button with a small red count badge at the top
// edge, centred at 0.9 of its width (the unread-message icon of the home
// screen). It stands in for the market widgets' count badge button until
// that lands; the home screen only uses setBageValue() and bageValue().
//
// Main thread only.

#include "platform/ui/Button.h"

class Label;

class IconBadgeButton : public Button {
public:
    explicit IconBadgeButton(const RectF& frame);

    // The badge text; empty hides the badge. The badge grows with the text.
    void setBageValue(const QString& value);
    [[nodiscard]] QString bageValue() const;
    [[nodiscard]] Label* bageView() const { return m_badge; }

private:
    void placeBadge();

    Label* m_badge;
};

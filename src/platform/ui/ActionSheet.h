#pragma once
// ActionSheet: a choice of buttons sliding up from the bottom of the screen.
// Buttons are numbered: the destructive button (when given) is 0, the other
// buttons follow in order, the cancel button (when given) comes last;
// addButtonWithTitle() appends. A tap outside the sheet picks the cancel
// button when there is one.
//
// A tap on a button calls clickedButtonAtIndex, willDismissWithButtonIndex,
// didDismissWithButtonIndex. Ownership as for AlertView.
//
// A sheet that fills a field of a form (setFilledView) keeps that field and
// the form's submit button above itself while it is up (RisingPanel), so
// the value stays in sight; the form returns when the sheet goes.

#include "platform/ui/ButtonPopup.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class ActionSheet;
class Label;

class ActionSheetDelegate : public ButtonPopupDelegate<ActionSheet> {
public:
    virtual void willPresentActionSheet(ActionSheet& sheet) { Q_UNUSED(sheet); }
    virtual void didPresentActionSheet(ActionSheet& sheet) { Q_UNUSED(sheet); }
};

class ActionSheet : public ButtonPopup<ActionSheet, ActionSheetDelegate> {
public:
    // Numbered as the platform numbered them.
    enum class Style { Automatic = -1, Default = 0, BlackTranslucent = 2, BlackOpaque = 1 };

    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles = {});
    ~ActionSheet() override;

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] Style actionSheetStyle() const { return m_style; }
    void setActionSheetStyle(Style style) { m_style = style; }

    int addButtonWithTitle(const QString& title);
    [[nodiscard]] QString buttonTitleAtIndex(int index) const;
    [[nodiscard]] int numberOfButtons() const { return int(m_titles.size()); }
    [[nodiscard]] int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index);
    [[nodiscard]] int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int index);
    [[nodiscard]] int firstOtherButtonIndex() const;
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }

    // Shows the sheet at the bottom of the view's window (the key window
    // when the view has none).
    void showInView(View* view);
    [[nodiscard]] bool isSheetVisible() const { return isShowing(); }
    // The field the sheet's choice fills; set before showInView.
    [[nodiscard]] View* filledView() const { return m_filled.data(); }
    void setFilledView(View* field) { m_filled = field; }

protected:
    // Escape: the cancel button; on a sheet without one, its only button.
    [[nodiscard]] int escapeButtonIndex() const override;
    // Enter: the one button besides the cancel button, when there is one.
    [[nodiscard]] int enterButtonIndex() const override;

private:
    void build(const RectF& window);
    void prepareToPresent(PopupWindow& window) override;
    void animateIn(const std::function<void(bool)>& done) override;
    void animateOut(const std::function<void(bool)>& done) override;
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    void dismissalWillBegin() override;

    QString m_title;
    QStringList m_titles;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    Style m_style = Style::Automatic;
    Label* m_titleLabel;
    QPointer<View> m_filled;
};

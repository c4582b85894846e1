#pragma once
// AlertController: an alert or action sheet as a screen. Its view fills the
// window, dims it, and shows a panel with the title, the message and one
// button per action (centred for an alert, at the bottom for a sheet).
// Present it with presentViewController(), or make it a window's root; the
// owner may add its own views to view().
//
// Tapping an action dismisses the controller (when presented) and then runs
// the action's handler. A sheet that fills a field of the screen under it
// (setFilledView) keeps that field and the screen's submit button above
// its panel while shown (RisingPanel).

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <functional>

class Button;
class Label;

class AlertController : public ViewController {
public:
    enum class Style { ActionSheet, Alert };
    enum class ActionStyle { Default, Cancel, Destructive };

    AlertController(const QString& title, const QString& message, Style style);

    void addAction(const QString& title, ActionStyle style, std::function<void()> handler = {});
    [[nodiscard]] QStringList actionTitles() const;
    // Runs action `index` as a tap would.
    void triggerAction(int index);

    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] Style preferredStyle() const { return m_style; }
    [[nodiscard]] View* panel() const { return m_panel; }
    // The field the sheet's choice fills; set before presenting.
    [[nodiscard]] View* filledView() const { return m_filled.data(); }
    void setFilledView(View* field) { m_filled = field; }

    ~AlertController() override;
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    struct Action {
        QString title;
        ActionStyle style;
        std::function<void()> handler;
    };
    void layoutPanel();

    QString m_message;
    Style m_style;
    QList<Action> m_actions;
    View* m_panel = nullptr;
    QPointer<View> m_filled;
};

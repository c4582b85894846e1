#pragma once
// AlertController: an alert or action sheet as a screen. Its view fills the
// window, dims it, and shows a panel with the title, the message and one
// button per action (centred for an alert, at the bottom for a sheet).
// Present it with presentViewController(), or make it a window's root; the
// owner may add its own views to view().
//
// Tapping an action dismisses the controller (when presented) and then runs
// the action's handler.

#include "platform/ui/ViewController.h"

#include <QtCore/QList>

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

    void loadView() override;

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
};

#pragma once
// drawtextViewController (80): the risk questionnaire of reply 12185. One
// group of single-choice options per question; the submit button sends the
// chosen option numbers (from 1, each "%d,;") with 12186 and the 12187
// reply's level is shown in an alert. It answers nothing for a
// questionnaire kind other than 1 and 2.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class drawtextViewController : public WTViewBaseController {
public:
    static constexpr int kSlot = tradeslot::kQuestionnaire;

    drawtextViewController();

    // The option chosen for each question (0 while unanswered).
    [[nodiscard]] const QList<int>& choices() const { return m_choices; }
    // Chooses option `option` (from 1) of question `question` (from 0).
    void choose(int question, int option);
    [[nodiscard]] Button* submitButton() const { return m_submit; }
    [[nodiscard]] Button* optionButton(int question, int option) const;
    // The answers text of the current choices: "2,;1,;…".
    [[nodiscard]] QString answersText() const;
    void submit();

    void loadSelfView() override;
    void showSelfView() override;
    void responseC(int number, const QVariant& userobj) override;

private:
    void rebuild();
    void showAlert(const QString& text);

    QPointer<ScrollView> m_scroll;
    QList<QPointer<View>> m_items;  // the questions, options and button shown
    QPointer<Button> m_submit;
    QList<QList<QPointer<Button>>> m_options;
    QList<int> m_choices;
    bool m_sent = false;
};

#pragma once
// AccountFormController: what the account forms share (the login, binding
// and verification screens): one grouped table over the whole screen, the
// base's search button, bottom bar and more-menu, the keyboard close
// button, the hotline strip, and text fields that end their editing on
// return and refuse text past the 63 bytes of the engine's user fields,
// and the deadline of a request to the market service: without a usable
// answer in time the screen says that the operation timed out.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/account/AccountSupport.h"
#include "ui/shell/KeyboardCloseButton.h"
#include "platform/Timer.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <memory>

class AccountFormController : public ViewBaseController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public account::UserFieldDelegate {
public:
    [[nodiscard]] TableView* tableView() const { return m_table.data(); }
    [[nodiscard]] KeyboardCloseButton* closeBtn() const { return m_closeBtn.get(); }

    // The form's fields give up the keyboard.
    void endEditing();

    // How long a request waits for its answer (as the settings' own
    // requests to the market service).
    static constexpr double kAnswerSeconds = 13.0;

    // The deadline of the request out (null before the first; invalid once
    // answered or past).
    [[nodiscard]] Timer* answerDeadline() const { return m_deadline.get(); }

protected:
    // Empties the form's fields.
    void clearFields();
    // Builds the table, the title, the bar buttons, the bottom bar and
    // more-menu, and the close button, which ends the editing of `fields`.
    void buildForm(const QString& title, const QList<QPointer<TextField>>& fields);
    // A rounded-border number-pad field of the form, emptied when editing
    // begins.
    TextField* makeNumberField(const RectF& frame);
    // The rows of a form for one number (m_viewArray): the label and the
    // field in a row `rowHeight` high, a rounded button, and a tip; returns
    // the button.
    Button* addNumberRows(const QString& label, TextField* field, qreal rowHeight, const QString& buttonTitle,
                          const RectF& buttonFrame, const QString& tip);
    // The hotline strip, its button at y `buttonY`, under the bottom bar and
    // the close button.
    void addFormHotline(qreal buttonY);
    // A request went out: unless answered() comes first, the time-out
    // alert after kAnswerSeconds (while the screen shows).
    void awaitAnswer();
    void answered();
    // A request of this screen's is out and no usable answer has come (the
    // time-out leaves it out: a late answer still counts).
    [[nodiscard]] bool isAwaitingAnswer() const { return m_awaiting; }
    // A cell kept for the row (its views live in it for the screen's life),
    // holding `content` at its frame from the grouped row's inset edge.
    TableViewCell* cellWithContent(TableView& table, const IndexPath& indexPath, View* content, bool selectable);

    QList<QPointer<View>> m_viewArray;
    QPointer<TableView> m_table;
    std::unique_ptr<KeyboardCloseButton> m_closeBtn;

private:
    QList<QPointer<TextField>> m_fields;
    std::unique_ptr<Timer> m_deadline;
    bool m_awaiting = false;
};

// A form for one number (binding a phone, checking its code): every
// appearance empties the form's fields, and leaving ends their editing.
class NumberFormController : public AccountFormController {
public:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

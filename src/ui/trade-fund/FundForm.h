#pragma once
// FundForm: the base of the fund order forms (open-end, listed,
// money-market and ETF funds, investment plans, split and merge, account
// opening).
//
// A form is a column of rows over the trading background: a caption
// (80 x 30 points at x 5, white, centred) and a field (190 x 30 at x 90,
// rounded, black, centred; read-only fields disabled at 60 % opacity), 40
// points apart from y 10 unless a form places its own; a submit button on
// "BG_W55H32.png"; the keyboard's close button.
//
// Typing: every editable field takes the code characters only (ASCII
// letters, digits, "."), where the form says so; an amount field holds a
// decimal of at most what its request carries (tradekit::setNumberInput),
// a longer or malformed paste refused whole. Return ends the editing of a
// field.
// On the desktop, while the form shows, Return or Enter outside a field
// presses the submit button (tradekit::FormKeys); Tab walks the fields and
// Escape closes an open drop-down list by their own keys.
//
// Orders go one at a time (tradekit::OrderSubmission, fund texts, 15 s):
// the confirmation's "确定" sends; the form takes only the replies of the
// orders it sent (a reply of the same function under another form's type,
// or after the result, changes nothing); the result shows once, also after
// the time-out or when the form was left; a result alert's button leaves
// only while the form is on top.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/FormKeys.h"
#include "ui/trade-kit/OrderSubmission.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

class ScrollView;

class FundForm : public WTViewBaseController,
                 public AlertViewDelegate,
                 public TextFieldDelegate,
                 public EntrustDropDownListDelegate {
public:
    ~FundForm() override;

    [[nodiscard]] AlertView* alertMsg() const { return m_AlertMsg.data(); }
    [[nodiscard]] AlertView* okmsg() const { return m_okmsg.data(); }
    [[nodiscard]] Button* submitButton() const { return m_submit.data(); }
    [[nodiscard]] Button* closeBtn() const { return m_closeBtn.data(); }
    [[nodiscard]] bool isOrderPending() const { return m_submission.isPending(); }
    [[nodiscard]] int outstandingOrders() const { return m_submission.outstanding(); }
    [[nodiscard]] tradekit::FormKeys& formKeys() { return m_keys; }
    // The fields in walking order.
    [[nodiscard]] QList<TextField*> fields() const;

    // The submit button's action.
    virtual void iconAction() = 0;
    // Ends the editing of every field (the keyboard's close button).
    virtual void closeAction();

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    // What a field takes when typed into.
    enum class Input {
        Any,     // everything (no filter)
        Code,    // the code characters
        Amount,  // the code characters, the whole text a decimal
    };

    FundForm(const QString& name, const QString& title);

    // Builds the rows on the content view (the background lies under it).
    virtual void buildForm(View* content) = 0;
    // Sends the confirmed order; false when it was not sent.
    virtual bool sendOrder() = 0;
    // The result alert's button (the form is on top): pops the form.
    virtual void resultClosed();
    // After the customer stopped waiting (the notice is shown).
    virtual void waitGivenUp() {}
    // Another alert of the form was tapped.
    virtual void otherAlertTapped(AlertView& alert, int index)
    {
        Q_UNUSED(alert);
        Q_UNUSED(index);
    }

    // ----- building
    [[nodiscard]] static qreal rowY(int row) { return 10.0 + 40.0 * row; }
    Label* addCaption(View* parent, const QString& caption, qreal y);
    TextField* addField(View* parent, const QString& caption, qreal y, Input input,
                        KeyboardType keyboard = KeyboardType::NumbersAndPunctuation);
    TextField* addShownField(View* parent, const QString& caption, qreal y);
    EntrustDropDownList* addChoice(View* parent, const QString& caption, qreal y, const QStringList& rows);
    Button* addSubmitButton(View* parent, const QString& title, const RectF& frame);
    // A field's input rule after building (the subscription form's code).
    void setInput(TextField* field, Input input);
    // A scroll view over the whole screen as the content (the longer forms).
    ScrollView* makeScrollContent(View* root, qreal contentHeight);

    // ----- the order road
    // Shows the confirmation (kept in alertMsg).
    void confirm(const QString& title, const QString& message);
    // A reply of one of the form's orders arrived: false when none is
    // outstanding (the reply is not the form's).
    bool takeReply() { return m_submission.settle(); }
    // The result alert with one button "返回" (kept in okmsg).
    void showResult(const QString& text, const QString& title = QStringLiteral("提示信息"));
    // The result of an accepted order: its contract number when the reply
    // has one.
    void showContract(const QString& contract);
    // Sends again after the server's message (a new waiting alert).
    void resend(const std::function<bool()>& send);
    // Whether the form is the screen on top of the stack.
    [[nodiscard]] bool isOnTop();
    // The open-end fund menu (command 1100), only while the form is on top.
    void showFundMenu();
    void popIfOnTop();
    // Closes every drop-down list of the form; true when one was open.
    bool closeLists();

    tradekit::OrderSubmission m_submission;
    QPointer<AlertView> m_AlertMsg;
    QPointer<AlertView> m_okmsg;
    QPointer<Button> m_submit;
    QPointer<Button> m_closeBtn;

private:
    QString m_title;
    QList<QPointer<TextField>> m_fields;
    QHash<const TextField*, Input> m_inputs;
    QList<QPointer<EntrustDropDownList>> m_lists;
    tradekit::FormKeys m_keys;
};

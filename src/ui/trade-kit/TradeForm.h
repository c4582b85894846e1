#pragma once
// TradeFormOn: the base of the trading order forms, over either screen
// base of the trading framework (TradeForm on the plain screen,
// TradeTableForm on the table screen).
//
// A form is a column of rows over the trading background: a caption and a
// field at the places of the form's geometry (by default a caption of 80 x
// 30 points at x 5, white, centred, and a field of 190 x 30 at x 90,
// rounded, black, centred; read-only fields disabled at 60 % opacity), 40
// points apart from y 10 unless a form places its own; a submit button on
// "BG_W55H32.png"; the keyboard's close button.
//
// Typing: every field takes what its input says (tradekit::makeFormField):
// the code characters, a whole number or a decimal of at most what its
// request carries, a longer or malformed paste refused whole; a number's
// point with nothing after it goes when the typing is over (the editing
// ends, or the submit button is pressed). Return ends the editing of a
// field. On the desktop, while the form shows, Return or
// Enter outside a field presses the submit button (tradekit::FormKeys).
//
// A longer form scrolls its content up while a low field is edited
// (tradekit::FormLift, configured through lift()); Return, the keyboard's
// close button and leaving the form put it back.
//
// Orders go one at a time (tradekit::OrderSubmission, the area's texts and
// time-out): the checks run as rows (tradekit::passChecks), the
// confirmation's "确定" sends; the form takes only the replies of the
// orders it sent; the result shows once, also after the time-out or when
// the form was left; a result alert's button leaves only while the form is
// on top.
//
// Replies: the order-form quote (11103) of the form's quote type reaches
// quoteArrived(); every other reply reaches formReply(). A form that
// awaits its look-ups (quoteWait) hears only the quotes and refusals its
// wait takes: none of a look-up it forgot or stopped waiting for.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/FormKeys.h"
#include "ui/trade-kit/FormLift.h"
#include "ui/trade-kit/OrderSubmission.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <type_traits>

class Label;
class ScrollView;

namespace tradekit {

class LookUpWait;

// Where a form's rows lie.
struct FormGeometry {
    qreal captionX = 5;
    qreal captionWidth = 80;
    qreal fieldX = 90;
    qreal fieldWidth = 190;
    qreal rowHeight = 30;
    qreal firstRowY = 10;
    qreal rowPitch = 40;
    qreal captionFontSize = 15;
    // The view: the whole screen, or the application frame less the
    // navigation bar (the forms that lay a list under their rows).
    bool belowNavigationBar = false;

    [[nodiscard]] qreal rowY(int row) const { return firstRowY + rowPitch * row; }
    [[nodiscard]] RectF caption(qreal y) const { return RectF(captionX, y, captionWidth, rowHeight); }
    [[nodiscard]] RectF field(qreal y) const { return RectF(fieldX, y, fieldWidth, rowHeight); }
};

namespace detail {
struct NoFieldDelegate {};
// The plain screen is not a field delegate of its own; the table screen is.
template <class Base>
using FieldDelegateFor =
    std::conditional_t<std::is_base_of_v<TextFieldDelegate, Base>, NoFieldDelegate, TextFieldDelegate>;
} // namespace detail

template <class Base>
class TradeFormOn : public Base,
                    public detail::FieldDelegateFor<Base>,
                    public AlertViewDelegate,
                    public EntrustDropDownListDelegate {
public:
    ~TradeFormOn() override;

    [[nodiscard]] AlertView* alertMsg() const { return m_AlertMsg.data(); }
    [[nodiscard]] AlertView* okmsg() const { return m_okmsg.data(); }
    [[nodiscard]] Button* submitButton() const { return m_submit.data(); }
    [[nodiscard]] Button* closeBtn() const { return m_closeBtn.data(); }
    [[nodiscard]] bool isOrderPending() const { return m_submission.isPending(); }
    [[nodiscard]] int outstandingOrders() const { return m_submission.outstanding(); }
    [[nodiscard]] FormKeys& formKeys() { return m_keys; }
    [[nodiscard]] FormLift& lift() { return m_lift; }
    // The editable fields in walking order.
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
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    // resultSeconds 0: no result time-out.
    TradeFormOn(const QString& name, const QString& title, double resultSeconds,
                const OrderTexts& texts = dayOrderTexts());

    // Builds the rows on the content view (the background lies under it);
    // a form that lays out its own view overrides loadView instead.
    virtual void buildForm(View* content) { Q_UNUSED(content); }
    // The view under the rows.
    virtual View* makeBackground(const RectF& bounds);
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
    // Whether Return or Enter outside a field presses the submit button
    // now (a screen that shows its form only in some of its states).
    [[nodiscard]] virtual bool takesReturn() const { return true; }
    // The quote type of the form's code look-ups (11102); -1: none.
    [[nodiscard]] virtual int quoteType() const { return -1; }
    // The wait of those look-ups, when the form awaits them (each look-up
    // sent is asked() of it); a quote naming the code looked up is found.
    [[nodiscard]] virtual LookUpWait* quoteWait() { return nullptr; }
    // Looks the code up (11102 of quoteType(), the code cut to 9 bytes),
    // awaited by quoteWait() when there is one; false when refused.
    bool lookUpQuote(const QString& code);
    // The order button: the look-up of the code shown, lost, goes again.
    void lookUpQuoteAgainIfLost(const QString& code);
    // The quote of the form's look-up arrived (tradekit::quoteText reads it).
    virtual void quoteArrived() {}
    // The text of a refusal of one of the form's orders: the engine's.
    [[nodiscard]] virtual QString refusalText();
    // Every other reply of the trading engine.
    virtual void formReply(int number, const QVariant& userobj)
    {
        Q_UNUSED(number);
        Q_UNUSED(userobj);
    }

    // ----- building
    void setGeometry(const FormGeometry& geometry) { m_geometry = geometry; }
    [[nodiscard]] const FormGeometry& geometry() const { return m_geometry; }
    [[nodiscard]] qreal rowY(int row) const { return m_geometry.rowY(row); }
    // Whether the rows lie on the view itself instead of a content view
    // over it, so that a view the form inserts between the background and
    // the rows (a list) still takes its touches.
    void setRowsOnView(bool onView) { m_rowsOnView = onView; }
    // Whether the keyboard's close button is made (the default).
    void setHasCloseButton(bool has) { m_hasCloseButton = has; }
    // Whether Return or Enter outside a field presses the submit button
    // (the default).
    void setSubmitsOnReturn(bool submits) { m_submitsOnReturn = submits; }
    // Whether giving up the wait shows the sent-but-unconfirmed notice
    // (the default).
    void setTellsGivenUp(bool tells) { m_tellsGivenUp = tells; }
    // Whether a confirmed order waits under the waiting alert (the
    // default) or without one.
    void setShowsWaitingAlert(bool shows) { m_showsWaitingAlert = shows; }
    // Whether closing the waiting alert gives up the wait (the default);
    // otherwise its button only closes it and the order waits on.
    void setWaitingAlertGivesUp(bool gives) { m_waitingAlertGivesUp = gives; }
    // Whether a confirmed order waits for its reply one at a time (the
    // default); otherwise the confirmation's "确定" only sends it, with no
    // waiting alert, and the form shows the reply when it comes.
    void setWaitsForReply(bool waits) { m_waitsForReply = waits; }
    Label* addCaption(View* parent, const QString& caption, qreal y);
    // An editable field of the input under its caption (none when null).
    TextField* addField(View* parent, const QString& caption, qreal y, FieldInput input,
                        std::optional<KeyboardType> keyboard = KeyboardType::NumbersAndPunctuation);
    // An editable field made as the options say, its input the typing rule.
    TextField* addField(View* parent, const QString& caption, qreal y, const FieldOptions& options);
    // A field that shows a value (disabled, at the given opacity).
    TextField* addShownField(View* parent, const QString& caption, qreal y, std::optional<qreal> alpha = 0.6);
    // A drop-down list under its caption (none when null); closed when the
    // form goes.
    EntrustDropDownList* addChoice(View* parent, const QString& caption, qreal y, const QStringList& rows);
    // The submit button; its title bold unless the form shows it plain.
    Button* addSubmitButton(View* parent, const QString& title, const RectF& frame, bool bold = true);
    // A field's input rule after building.
    void setInput(TextField* field, FieldInput input);
    // A field made elsewhere, its typing rule on it (a stepper's field),
    // joins the form's fields as of that input.
    void takeField(TextField* field, FieldInput input);
    // A stepper field (makeStepField) whose field joins the form's fields.
    PriceTextField* addStepField(View* parent, const RectF& frame, FieldInput input, int digits, float step,
                                 PriceTextFieldDelegate* delegate);
    // A scroll view over the whole screen as the content (the longer forms).
    ScrollView* makeScrollContent(View* root, qreal contentHeight);

    // ----- the order road
    // Shows the confirmation (kept in alertMsg); its cancel button "返回"
    // unless the form words it otherwise.
    void confirm(const QString& title, const QString& message, const QString& cancel = QStringLiteral("返回"));
    // A reply of one of the form's orders arrived: false when none is
    // outstanding (the reply is not the form's).
    bool takeReply() { return m_submission.settle(); }
    // A reply to an order of the form's request type (ours): its refusal,
    // or its acceptance (accepted). A reply that is not ours, or comes
    // while none of the form's orders is outstanding, is passed over. A
    // refusal settles the order and shows refusalText(); an acceptance
    // settles it and returns true, and the caller shows its result.
    bool orderAccepted(bool ours, bool accepted);
    // The result alert with one button "返回" (kept in okmsg).
    void showResult(const QString& text, const QString& title = QStringLiteral("提示信息"));
    // The result of an accepted order: its contract number when the reply
    // has one.
    void showContract(const QString& contract);
    // The result of an accepted order: the server's message, or the plain
    // success text when it sent none.
    void showMessage(const QString& message);
    // A reply of the order function whose refusal is `request` and whose
    // acceptance is `request + 1`; false for any other number. The reply
    // is taken as orderAccepted takes it (`ours`), and an acceptance shows
    // its contract (showContract) or its message (showMessage).
    bool contractReply(int number, int request, bool ours, const QString& contract);
    bool messageReply(int number, int request, bool ours, const QString& message);
    // The submit button pressed (tapped, or Return): the field still being
    // edited has its typing finished first, so that the checks, the
    // confirmation and the request read the number as it will be sent;
    // then iconAction(). A form that makes its own submit button gives it
    // this action.
    void submitPressed();
    // Sends again after the server's message (a new waiting alert).
    void resend(const std::function<bool()>& send);
    // Whether the form is the screen on top of the stack.
    [[nodiscard]] bool isOnTop();
    void popIfOnTop();
    // Closes every drop-down list of the form; true when one was open.
    bool closeLists();

    OrderSubmission m_submission;
    QPointer<AlertView> m_AlertMsg;
    QPointer<AlertView> m_okmsg;
    QPointer<Button> m_submit;
    QPointer<Button> m_closeBtn;

private:
    FormGeometry m_geometry;
    QList<QPointer<TextField>> m_fields;
    QHash<const TextField*, FieldInput> m_inputs;
    QList<QPointer<EntrustDropDownList>> m_lists;
    FormKeys m_keys;
    FormLift m_lift;
    bool m_rowsOnView = false;
    bool m_hasCloseButton = true;
    bool m_tellsGivenUp = true;
    bool m_submitsOnReturn = true;
    bool m_waitingAlertGivesUp = true;
    bool m_waitsForReply = true;
    bool m_showsWaitingAlert = true;
};

extern template class TradeFormOn<WTViewBaseController>;
extern template class TradeFormOn<WTTableViewBaseController>;

using TradeForm = TradeFormOn<WTViewBaseController>;
using TradeTableForm = TradeFormOn<WTTableViewBaseController>;

} // namespace tradekit

/*
 * Runs an order form from laying out its rows to showing what became of its order. loadView builds
 * the view and calls buildForm, whose add helpers register fields and lists for the later steps of
 * typing, closing and leaving. A press goes through submitPressed to iconAction; the
 * confirmation's tap comes back in clickedButtonAtIndex, which leads to sendOrder. Replies enter
 * at responseC, which keeps the form's own quotes apart and hands the rest to formReply, from
 * where messageReply or contractReply can settle the order and show its result. The alert pointers
 * m_AlertMsg and m_okmsg tell the taps apart, so an alert has to be stored there to be recognised.
 */
#include "ui/trade-kit/TradeForm.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace tradekit {

namespace {

// The result text of an accepted order by its contract number; empty
// when the reply carries none.
QString contractText(const QString& contract)
{
    // An empty text makes showMessage fall back to its plain success sentence.
    return contract.isEmpty() ? QString() : successText(contract);
}

} // namespace

template <class Base>
TradeFormOn<Base>::TradeFormOn(const QString& name, const QString& title, double resultSeconds,
                                 const OrderTexts& texts)
    : m_submission(*this, this, resultSeconds),
      m_keys([this] { submitPressed(); }, [this] { return this->isviewupdate() && takesReturn(); })
{
    this->setObjectName(name);
    this->setTitle(title);
    m_submission.setTexts(texts);
}

template <class Base>
TradeFormOn<Base>::~TradeFormOn() = default;

template <class Base>
QList<TextField*> TradeFormOn<Base>::fields() const
{
    QList<TextField*> out;
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            out.append(field.data());
    }
    return out;
}

template <class Base>
View* TradeFormOn<Base>::makeBackground(const RectF& bounds)
{
    return new WT_BG(bounds);
}

template <class Base>
void TradeFormOn<Base>::loadView()
{
    // The root, the background and the content view share these bounds, so a row's place is the
    // same whether it lies on the root or on the content view.
    const RectF bounds = m_geometry.belowNavigationBar ? screenFrame() : Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(palette::kFormBackground);
    root->addSubview(makeBackground(bounds));
    View* content = root;
    if (!m_rowsOnView) {
        content = new View(bounds);
        content->setBackgroundColor(clearColor());
        root->addSubview(content);
    }
    this->setView(root);
    // The view is set before the rows are built, so buildForm can already reach it through the
    // screen; the close button follows the rows and belongs to the root, not to the content that
    // may scroll.
    buildForm(content);
    if (!m_hasCloseButton)
        return;
    m_closeBtn = makeKeyboardCloseButton(root);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
}

template <class Base>
ScrollView* TradeFormOn<Base>::makeScrollContent(View* root, qreal contentHeight)
{
    auto* scroll = new ScrollView(root->bounds());
    scroll->setBackgroundColor(clearColor());
    // The content is as wide as the view, so only contentHeight can make it scroll, and only
    // downwards.
    scroll->setContentSize(SizeF(root->bounds().width(), contentHeight));
    root->addSubview(scroll);
    return scroll;
}

template <class Base>
void TradeFormOn<Base>::viewWillAppear(bool animated)
{
    Base::viewWillAppear(animated);
    // The setting is read at each appearance: a change made while the form shows takes effect the
    // next time it appears.
    m_keys.setActive(m_submitsOnReturn);
}

template <class Base>
void TradeFormOn<Base>::viewWillDisappear(bool animated)
{
    Base::viewWillDisappear(animated);
    m_keys.setActive(false);
    closeLists();
    for (TextField* field : fields())
        field->resignFirstResponder();
    m_lift.drop(false);
}

// ----- building

template <class Base>
Label* TradeFormOn<Base>::addCaption(View* parent, const QString& caption, qreal y)
{
    // With the default geometry row 2 has y = 10 + 40 * 2 = 90, so its caption is at (5, 90) with
    // 80 x 30 points and its field starts at x 90 on the same y.
    return makeLabel(parent, caption, m_geometry.caption(y), m_geometry.captionFontSize);
}

template <class Base>
TextField* TradeFormOn<Base>::addShownField(View* parent, const QString& caption, qreal y,
                                              std::optional<qreal> alpha)
{
    // The test is for null, not for empty: an empty caption that is not null still makes a label.
    if (!caption.isNull())
        addCaption(parent, caption, y);
    // The field is given no delegate and is not passed to takeField, so fields() leaves it out and
    // the lift does not watch it.
    return makeFormField(parent, m_geometry.field(y), {.editable = false, .alpha = alpha});
}

template <class Base>
TextField* TradeFormOn<Base>::addField(View* parent, const QString& caption, qreal y, FieldInput input,
                                         std::optional<KeyboardType> keyboard)
{
    return addField(parent, caption, y, FieldOptions{.input = input, .keyboard = keyboard});
}

template <class Base>
TextField* TradeFormOn<Base>::addField(View* parent, const QString& caption, qreal y, const FieldOptions& options)
{
    if (!caption.isNull())
        addCaption(parent, caption, y);
    // The form is the field's delegate, which brings typing to shouldChangeCharacters and Return
    // to shouldReturn; takeField then records the input those checks look up.
    TextField* field = makeFormField(parent, m_geometry.field(y), options, this);
    takeField(field, options.input);
    return field;
}

template <class Base>
void TradeFormOn<Base>::takeField(TextField* field, FieldInput input)
{
    // A form that builds its rows again on every visit leaves no gone field.
    m_fields.removeIf([](const QPointer<TextField>& kept) { return kept.isNull(); });
    m_fields.append(field);
    // The address serves only as a key and is not followed, so an entry may outlive its field; a
    // new field at the same address replaces the entry.
    m_inputs.insert(field, input);
    m_lift.watch(field);
}

template <class Base>
PriceTextField* TradeFormOn<Base>::addStepField(View* parent, const RectF& frame, FieldInput input, int digits,
                                                  float step, PriceTextFieldDelegate* delegate)
{
    PriceTextField* field = makeStepField(parent, frame, input, digits, step, delegate);
    // The text field inside the stepper is what joins the form, while the stepper itself reports
    // to the delegate the caller gave.
    takeField(field->textField(), input);
    return field;
}

template <class Base>
void TradeFormOn<Base>::setInput(TextField* field, FieldInput input)
{
    // The rule lives in two places, here for the characters typed and in the field for its whole
    // text; both have to change together.
    m_inputs.insert(field, input);
    setFieldInput(field, input);
}

template <class Base>
EntrustDropDownList* TradeFormOn<Base>::addChoice(View* parent, const QString& caption, qreal y,
                                                    const QStringList& rows)
{
    if (!caption.isNull())
        addCaption(parent, caption, y);
    auto* list = new EntrustDropDownList(m_geometry.field(y));
    list->textField()->setPlaceholder(QStringLiteral("请选择"));
    list->setList(rows);
    list->setDelegate(this);
    parent->addSubview(list);
    m_lists.removeIf([](const QPointer<EntrustDropDownList>& kept) { return kept.isNull(); });
    m_lists.append(list);
    return list;
}

template <class Base>
Button* TradeFormOn<Base>::addSubmitButton(View* parent, const QString& title, const RectF& frame, bool bold)
{
    Button* button = makeButton(parent, title, frame);
    if (bold)
        button->titleLabel()->setFont(Fonts::boldSystemFont(15));
    button->addTarget(Control::TouchUpInside, [this](Control&) { submitPressed(); });
    m_submit = button;
    m_submission.setButton(button);
    return button;
}

template <class Base>
void TradeFormOn<Base>::submitPressed()
{
    // The cast gives null when nothing is being edited or the first responder is no text field,
    // and the press then goes straight to iconAction.
    if (auto* edited = dynamic_cast<TextField*>(Responder::firstResponder()))
        edited->finishTyping();
    iconAction();
}

template <class Base>
bool TradeFormOn<Base>::closeLists()
{
    bool closed = false;
    // The loop does not stop at the first open list, so that all of them are closed and the result
    // still tells whether one was open.
    for (const QPointer<EntrustDropDownList>& list : m_lists) {
        if (list && list->showList()) {
            list->setShowList(false);
            closed = true;
        }
    }
    return closed;
}

// ----- typing

template <class Base>
bool TradeFormOn<Base>::shouldChangeCharacters(TextField& field, int location, int length,
                                                 const QString& replacement)
{
    // A field without an entry in m_inputs counts as Any and takes every character; for other
    // inputs only the replacement is judged here, not where it goes.
    Q_UNUSED(location);
    Q_UNUSED(length);
    // The field's input rule holds the whole text; the characters typed
    // are the code characters.
    return m_inputs.value(&field, FieldInput::Any) == FieldInput::Any || isFormText(replacement);
}

template <class Base>
bool TradeFormOn<Base>::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    m_lift.drop();
    return true;
}

template <class Base>
void TradeFormOn<Base>::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    // The row is set before the table reloads, so the redrawn cells can show the new choice.
    list.setCurrentRow(indexPath.row);
    if (TableView* table = list.listView())
        table->reloadData();
}

// ----- keyboard

template <class Base>
void TradeFormOn<Base>::showCloseKeyBoard(const QVariantMap& userInfo)
{
    // The pointer is null when the form was built without a close button.
    if (m_closeBtn)
        showKeyboardCloseButton(m_closeBtn, userInfo);
}

template <class Base>
void TradeFormOn<Base>::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (m_closeBtn && !m_closeBtn->isHidden())
        m_closeBtn->setHidden(true);
}

template <class Base>
void TradeFormOn<Base>::closeAction()
{
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    for (TextField* field : fields())
        field->resignFirstResponder();
    m_lift.drop();
}

// ----- replies

template <class Base>
void TradeFormOn<Base>::responseC(int number, const QVariant& userobj)
{
    // The catalogue is shared by the screens, so its SearchHQType tells whose look-up is being
    // answered. A form of type 3 takes a quote while SearchHQType is 3; at 5 the quote belongs to
    // another look-up. A form of type -1 has no quotes of its own.
    const bool quoted = quoteType() >= 0 && TradeCatalogue::Instance()->SearchHQType == quoteType();
    if (quoted && (number == 11103 || number == 11102)) {
        // The quote or refusal of a look-up no longer awaited is not shown.
        if (LookUpWait* wait = quoteWait()) {
            // A refusal (11102) uses up the wait as a quote does, but only a quote that names its
            // security is reported as found, and that happens before quoteArrived reads it.
            if (!wait->take())
                return;
            if (const std::optional<QString> named = quotedSecurity(); number == 11103 && named)
                wait->found(*named);
        }
    }
    // A quote of another type ends here without a call, so formReply does not mistake it for its
    // own. A form without a quote type gets 11103 in formReply, and a refusal the wait let through
    // goes there too.
    if (number == 11103 && quoteType() >= 0) {
        if (quoted)
            quoteArrived();
        return;
    }
    formReply(number, userobj);
}

// ----- the code's look-up

template <class Base>
bool TradeFormOn<Base>::lookUpQuote(const QString& code)
{
    // The wait starts only once the request was accepted. It is told the code as given, not the
    // cut one, so lookUpQuoteAgainIfLost has to ask with that same text.
    if (!TradeCatalogue::Instance()->request11102("0", fitGB18030Bytes(code, 9), quoteType()))
        return false;
    if (LookUpWait* wait = quoteWait())
        wait->asked(code);
    return true;
}

template <class Base>
void TradeFormOn<Base>::lookUpQuoteAgainIfLost(const QString& code)
{
    if (LookUpWait* wait = quoteWait(); wait && wait->wasLost(code))
        lookUpQuote(code);
}

// ----- the order road

template <class Base>
void TradeFormOn<Base>::confirm(const QString& title, const QString& message, const QString& cancel)
{
    showOrderConfirmation(m_AlertMsg, this, title, message, cancel);
}

template <class Base>
bool TradeFormOn<Base>::orderAccepted(bool ours, bool accepted)
{
    // The order of the tests matters: takeReply settles an outstanding order, so a reply that is
    // not ours must be turned away before it is called.
    if (!ours || !takeReply())
        return false;
    if (!accepted)
        showNotice(refusalText());
    return accepted;
}

template <class Base>
QString TradeFormOn<Base>::refusalText()
{
    return TradeDataEngine::Instance()->Str21009;
}

template <class Base>
void TradeFormOn<Base>::showResult(const QString& text, const QString& title)
{
    // m_okmsg can name only one alert. The earlier result is dismissed before the pointer moves
    // on, since its button would no longer be recognised as a result's.
    if (m_okmsg)
        m_okmsg->dismissWithClickedButtonIndex(0, false);
    m_okmsg = new AlertView(title, text, this, QStringLiteral("返回"));
    m_okmsg->show();
}

template <class Base>
void TradeFormOn<Base>::showContract(const QString& contract)
{
    showMessage(contractText(contract));
}

template <class Base>
void TradeFormOn<Base>::showMessage(const QString& message)
{
    showResult(message.isEmpty() ? QStringLiteral("  委托请求提交成功。") : message);
}

template <class Base>
bool TradeFormOn<Base>::contractReply(int number, int request, bool ours, const QString& contract)
{
    return messageReply(number, request, ours, contractText(contract));
}

template <class Base>
bool TradeFormOn<Base>::messageReply(int number, int request, bool ours, const QString& message)
{
    // For a request of 100, reply 100 is the refusal, 101 the acceptance, and 102 returns false.
    // True means only that the number belongs to this pair; it is returned even when orderAccepted
    // passed the reply over.
    if (number != request && number != request + 1)
        return false;
    if (orderAccepted(ours, number == request + 1))
        showMessage(message);
    return true;
}

template <class Base>
void TradeFormOn<Base>::resend(const std::function<bool()>& send)
{
    // The order is placed without a new confirmation.
    m_submission.place(send);
}

template <class Base>
bool TradeFormOn<Base>::isOnTop()
{
    NavigationController* navigation = WTNavigation::navigationController();
    // Without a navigation controller the form does not count as on top.
    return navigation && navigation->topViewController() == this;
}

template <class Base>
void TradeFormOn<Base>::popIfOnTop()
{
    leaveIfOnTop(*this);
}

template <class Base>
void TradeFormOn<Base>::resultClosed()
{
    popIfOnTop();
}

template <class Base>
void TradeFormOn<Base>::clickedButtonAtIndex(AlertView& alert, int index)
{
    // A form that does not wait bypasses m_submission here: button 1 sends, any other button only
    // closes the confirmation, and the tap goes no further.
    if (!m_waitsForReply && &alert == m_AlertMsg.data()) {
        if (index == 1)
            sendOrder();
        return;
    }
    const auto send = [this] { return sendOrder(); };
    // The submission sees the tap before the other alerts are compared, and gets the sending as a
    // callback because it decides whether the order goes out. The last argument is the reverse of
    // the member: true means no waiting alert.
    if (m_submission.confirmed(alert, m_AlertMsg.data(), index, send, !m_showsWaitingAlert))
        return;
    if (&alert == m_okmsg.data()) {
        resultClosed();
        return;
    }
    if (m_submission.isWaitingAlert(alert)) {
        // The order may have been settled before the tap arrived, and then there is nothing to
        // give up. The tap is used up either way and does not reach otherAlertTapped.
        if (m_waitingAlertGivesUp && m_submission.isPending()) {
            m_submission.giveUp(m_tellsGivenUp);
            waitGivenUp();
        }
        return;
    }
    otherAlertTapped(alert, index);
}

// The method bodies are visible only in this source, so a form over another base needs its own
// instantiation here and a matching extern declaration in the header, or it will not link.
template class TradeFormOn<WTViewBaseController>;
template class TradeFormOn<WTTableViewBaseController>;

} // namespace tradekit

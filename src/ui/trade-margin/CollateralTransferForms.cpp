/*
 * Moves collateral between the ordinary and the credit account of a margin user. The login screen
 * verifies the ordinary account and writes the typed password into LIST12234, where the transfer
 * form finds it for its holdings query. Both transfer forms follow one path: a complete code asks
 * for a quote, the quote chooses the account and starts the query for the largest quantity, and
 * the button runs the checks and asks for confirmation before the order goes out. Their base class
 * holds the checks, the sending and the order replies. m_quotedCode, m_quoteWait and m_maximumWait
 * belong to the code on screen and are reset together when it changes.
 */
#include "ui/trade-margin/CollateralTransferForms.h"

#include "platform/RunLoop.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// Serves as both length arguments of codeEdit and as the length that confirmTransfer demands, so
// the look-up and the check agree on what a whole code is.
constexpr int kTransferCodeLength = 6;
// Direction rows of the transfer form.
constexpr int kCreditToOrdinary = 0;
// These are rows of the direction list and run opposite to m_direction, in which 0 means into the
// credit account. setDirection converts between the two.
constexpr int kOrdinaryToCredit = 1;

// The key of the login's time-out among the screen's delayed calls.
const QVariant kLoginWaitKey = QStringLiteral("login");

// The limit of 19 counts bytes in GB18030 and not characters: a digit takes one byte and a common
// Chinese character two, so nine such characters already fill 18.
QByteArray transferArgument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

TextField* transferField(View* parent, const RectF& frame, TextFieldDelegate* delegate)
{
    return tradekit::makeFormField(parent, frame, {.keyboard = KeyboardType::NumberPad}, delegate);
}

EntrustDropDownList* transferList(View* parent, const RectF& frame, EntrustDropDownListDelegate* delegate)
{
    auto* list = new EntrustDropDownList(frame);
    list->textField()->setPlaceholder(QStringLiteral("请选择"));
    list->setDelegate(delegate);
    parent->addSubview(list);
    return list;
}

} // namespace

// ----- CollateralTransferLogin

CollateralTransferLogin::CollateralTransferLogin()
{
    setObjectName(QStringLiteral("CollateralTransferLogin"));
}

// An invalid or null value keeps the type set before. In a stock option session 0 stands for
// locking securities and 1 for unlocking them.
void CollateralTransferLogin::setViewType(const QVariant& type)
{
    if (type.isValid() && !type.isNull())
        m_viewType = type.toInt();
}

void CollateralTransferLogin::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->addSubview(new WT_BG(bounds));
    auto* container = new View(bounds);
    root->addSubview(container);
    // The captions given here are defaults. viewWillAppear replaces them to suit the kind of
    // session.
    auto caption = [container](const QString& text, qreal y) {
        Label* label = tradekit::makeLabel(container, text, RectF(5, y, 110, 40), 15);
        label->setBackgroundColor(palette::kCaptionBoxBackground);
        return label;
    };
    auto field = [this, container](qreal y) { return transferField(container, RectF(115, y, 190, 40), this); };
    m_ts0 = caption(QStringLiteral("客     户     号:"), 20);
    m_txAccount = field(20);
    m_txAccount->setClearsOnBeginEditing(true);
    // The user cannot type here: viewWillAppear fills the field from str1755, and submit reads the
    // account back from it.
    m_txAccount->setEnabled(false);
    m_ts1 = caption(QStringLiteral("普通交易密码："), 80);
    m_txPassword = field(80);
    m_txPassword->setSecureTextEntry(true);
    m_btn1 = tradekit::makeButton(container, QStringLiteral("确定"), RectF(100, 160, 120, 30));
    m_btn1->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    setView(root);
}

// Refills what viewWillDisappear emptied and words the form for the session. The margin flag is
// tested first, so it wins if both flags are set. With neither set, the texts from loadView stay.
void CollateralTransferLogin::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_keys.setActive(true);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    m_txAccount->setText(engine->str1755);
    m_accountType = engine->str1756;
    if (engine->IS_MARGIN) {
        setTitle(QStringLiteral("担保品划转"));
        m_ts0->setText(QStringLiteral("客     户    号:"));
        m_ts1->setText(QStringLiteral("普通交易密码:"));
        m_btn1->setTitle(QStringLiteral("确定"));
    } else if (engine->IS_STOCKOPTION) {
        // A view type other than 0 or 1 gets an empty title, and responseC opens no further screen
        // for it in a stock option session.
        setTitle(m_viewType == 0 ? QStringLiteral("证券锁定")
                 : m_viewType == 1 ? QStringLiteral("证券解锁")
                                   : QString());
        m_ts0->setText(QStringLiteral("普通账号:"));
        m_ts1->setText(QStringLiteral("交易密码:"));
        m_btn1->setTitle(QStringLiteral("确 认"));
    }
}

// Empties the account, the password and the account type. The next appearance fills in the account
// and its type again, while the password has to be typed anew.
void CollateralTransferLogin::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_keys.setActive(false);
    m_txPassword->resignFirstResponder();
    m_txAccount->setText(QString());
    m_txPassword->setText(QString());
    m_accountType.clear();
}

bool CollateralTransferLogin::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// Sends the ordinary account's login and puts up the waiting alert. The same account text goes out
// as both trading account and shareholder account. If the request cannot be sent, no wait begins
// and the password stays in its field for another try.
void CollateralTransferLogin::submit()
{
    m_txPassword->resignFirstResponder();
    const QByteArray account = tradekit::fitGB18030Bytes(m_txAccount->text(), 100);
    QByteArray password = tradekit::fitGB18030Bytes(m_txPassword->text(), 100);
    const bool sent = TradeCatalogue::Instance()->request12234(TradeCatalogue::Request12234{.password = password,
        .tradingAccount = account, .accountType = tradekit::fitGB18030Bytes(m_accountType, 20),
        .shareholderAccount = account, .tag1324 = "-1", .tag1329 = "", .tag1330 = "1"});
    // The encoded password is overwritten before the result is tested, so this happens on both
    // paths.
    password.fill('\0');
    if (!sent)
        return;
    // Done only once the request is out: responseC later asks m_loginRequest whether a reply
    // answers this login.
    m_loginRequest.keepSent();
    m_waiting = true;
    auto* waiting = new AlertView(QStringLiteral("提示信息"), QStringLiteral("  正在验证，请稍后......"), this,
                                  QStringLiteral("返回"));
    setMessage(waiting);
    waiting->show();
    // A time-out left from an earlier press has the same key. Without this call it would end the
    // new login too early.
    cancelDelayedCalls(this, kLoginWaitKey);
    runAfterDelay(ViewControllerHUD::kTimeoutSeconds, [this] { loginTimedOut(); }, this, kLoginWaitKey);
}

void CollateralTransferLogin::loginTimedOut()
{
    // The answer was lost with the link: a late one is not taken, and the
    // button asks again.
    if (!m_waiting)
        return;
    m_waiting = false;
    m_loginRequest.forget();
    cancelDelayedCalls(this, kLoginWaitKey);
    closeWaiting();
    // The wait has been ended above in any case. Only the notice depends on the screen being in
    // view.
    if (isviewupdate())
        ViewControllerHUD::showTimeoutNotice(view());
}

// The message is forgotten before the alert is dismissed, so anything the dismissal triggers finds
// no alert left to close a second time.
void CollateralTransferLogin::closeWaiting()
{
    if (AlertView* waiting = message()) {
        setMessage(nullptr);
        waiting->dismissWithClickedButtonIndex(0, false);
    }
}

void CollateralTransferLogin::clickedButtonAtIndex(AlertView& alert, int index)
{
    Q_UNUSED(alert);
    Q_UNUSED(index);
    // "返回" on the waiting alert only closes it; the login stays outstanding.
}

void CollateralTransferLogin::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // Three things must hold: the number belongs to this login, the screen is still waiting, and
    // the reply answers the request it sent. After a time-out m_waiting is false, which is how a
    // late reply gets dropped.
    if ((number != 12234 && number != 12235) || !m_waiting || !m_loginRequest.isAnswering())
        return;
    m_waiting = false;
    m_loginRequest.forget();
    cancelDelayedCalls(this, kLoginWaitKey);
    closeWaiting();
    // The request's own number coming back is the refusal. 12235 is the acceptance and leads on to
    // the transfer screens.
    if (number == 12234) {
        // A refused password goes: typing again starts a new one rather than
        // adding to the hidden text.
        m_txPassword->setText(QString());
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    }
    // The transfers speak for the ordinary account with the password typed here.
    const QString password = m_txPassword->text();
    // Every entry gets the password, and NewCollateralTransfer::askTransferable reads it back from
    // the first one. The text has to be copied before popView, because viewWillDisappear empties
    // the field.
    for (ITEM12234& item : TradeCatalogue::Instance()->LIST12234)
        item.str1030 = password;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    // Copied before popView, since the screen may be gone afterwards. Nothing below that call
    // reads a member.
    const int viewType = m_viewType;
    manager->popView(false);
    if (engine->IS_MARGIN)
        manager->switchCurView(tradeslot::kCollateralTransfer, 0);
    else if (engine->IS_STOCKOPTION && (viewType == 0 || viewType == 1))
        manager->switchCurView(tradeslot::kSecuritiesLock, viewType);
}

// ----- CollateralTransferForm

CollateralTransferForm::CollateralTransferForm(const QString& name, const QString& title, const ReplyTypes& types)
    : tradekit::TradeTableForm(name, title, 15.0), m_types(types)
{
}

// Only the inserted text is judged, so where it goes and what it replaces play no part. The rule
// is the same for each field that has this form as its delegate.
bool CollateralTransferForm::shouldChangeCharacters(TextField& field, int location, int length,
                                                    const QString& replacement)
{
    Q_UNUSED(field);
    Q_UNUSED(location);
    Q_UNUSED(length);
    return tradekit::isFormText(replacement);
}

// confirmTransfer has tested the account already. It is tested again because the selection can
// change while the alert is open, and sendTransfer takes the market type from the selected row.
void CollateralTransferForm::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Without a credit account the confirmation sends nothing.
    if (&alert == alertMsg() && index == 1 && accountRow() < 0)
        return;
    tradekit::TradeTableForm::clickedButtonAtIndex(alert, index);
}

// GDYD1019 holds the accounts and GDYD1021 their markets, row for row, so a usable row has to fit
// both sizes. Callers treat -1 as "no account".
int CollateralTransferForm::accountRow() const
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int row = m_creditList->getSelectedRow();
    return entrust::isAccountRow(row, {engine->GDYD1019.size(), engine->GDYD1021.size()}) ? row : -1;
}

// Writes the name in brackets first, so it appears even when there are no accounts. The result is
// the quote's market, which callers use to choose an account. An empty optional means that there
// is no account to choose from and not that the quote is missing.
std::optional<QString> CollateralTransferForm::showQuote(Label* name)
{
    name->setText(QStringLiteral("(%1)").arg(tradekit::quoteText(1037)));
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return std::nullopt;
    return tradekit::quoteText(1021);
}

// Runs the checks and then asks for confirmation; nothing is sent from here. The order itself is
// sent later by sendOrder, which reads the form again.
void CollateralTransferForm::confirmTransfer(bool out, const QString& name, const QString& code,
                                             const QString& quantity, QStringView quantityName, bool unquoted)
{
    lookUpQuoteAgainIfLost(code);
    using namespace tradekit::checktext;
    // Each pair is a condition that is true when the check fails, with the text to show. The empty
    // code is listed ahead of the length check, so that it can be named as missing and not as too
    // short.
    if (!tradekit::passChecks({{code.isEmpty(), missing(u"股票代码")},
                               {quantity.isEmpty(), missing(quantityName)},
                               {code.size() != kTransferCodeLength, wholeCode(u"股票代码", kTransferCodeLength)},
                               m_quoteWait.quotedCheck(code, !unquoted, tradekit::checktext::unquoted()),
                               {accountRow() < 0, noAccount()}}))
        return;
    // The direction word goes into both the title and the quantity row: a transfer out is headed
    // "担保品转出确认信息" and its quantity is labelled "转出数量".
    const QString direction = out ? QStringLiteral("转出") : QStringLiteral("转入");
    confirm(QStringLiteral("担保品") + direction + QStringLiteral("确认信息"),
            tradekit::orderConfirmationText({{QStringLiteral("股东账号"), m_creditList->textField()->text()},
                                             {QStringLiteral("股票名称"), name},
                                             {QStringLiteral("股票代码"), code},
                                             {direction + QStringLiteral("数量"), quantity}}));
}

// Sends "2" for a transfer out and "1" for one in, each with its own reply type, by which
// formReply later recognises the answer.
bool CollateralTransferForm::sendTransfer(bool out, const QString& account, const QString& code,
                                          const QString& quantity, const QByteArray& ordinaryAccount)
{
    // The market type is the one of the credit account chosen.
    const bool sent = TradeCatalogue::Instance()->request12150(
        TradeCatalogue::Request12150{.business = out ? "2" : "1",
            .accountType = transferArgument(TradeDataEngine::Instance()->GDYD1021.value(accountRow())),
            .shareholderAccount = transferArgument(account), .code = transferArgument(code),
            .quantity = transferArgument(quantity), .tag1661 = ordinaryAccount},
        out ? m_types.out : m_types.in);
    // The form is emptied whether or not the request went out, so another order needs its code
    // typed and quoted again. The caller learns the outcome from the result.
    setClear();
    return sent;
}

int CollateralTransferForm::quoteType() const
{
    return m_types.quote;
}

// Passes the quote on to the concrete form, but only while the screen is in view.
void CollateralTransferForm::quoteArrived()
{
    if (isviewupdate())
        onQuote();
}

void CollateralTransferForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (number != 12150 && number != 12151)
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The first argument says whether the reply belongs to one of this form's two directions, the
    // second whether it is an acceptance. 12150, the request's own number, therefore counts as not
    // accepted.
    if (orderAccepted(catalogue->TYPE12150 == m_types.in || catalogue->TYPE12150 == m_types.out, number == 12151))
        tradekit::showOrderSuccess(m_okmsg, this, catalogue->Fun12150No1042);
}

// ----- NewCollateralTransfer

NewCollateralTransfer::NewCollateralTransfer()
    : CollateralTransferForm(QStringLiteral("NewCollateralTransfer"), QStringLiteral("担保品划转"),
                             {.quote = replytype::kQuoteTransferForm, .in = replytype::kTransferIn,
                              .out = replytype::kTransferOut})
{
}

// A missing flag counts as "1", so the ordinary account row is shown unless str1831 holds some
// other value.
bool NewCollateralTransfer::isTwoAccountMode()
{
    const QString& flag = TradeDataEngine::Instance()->str1831;
    return flag.isEmpty() || flag == QLatin1String("1");
}

void NewCollateralTransfer::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(palette::kScreenBackground);
    m_loginBG = new LoginBG(RectF(5, 5, 310, 300));
    root->addSubview(m_loginBG);
    // The rows start 50 apart and are 40 high, and each line falls in a gap: the first row ends at
    // 50, the line is at 55 and the next row starts at 60.
    for (const qreal y : {55, 105, 155, 205, 255}) {
        auto* line = new View(RectF(5, y, 300, 1));
        line->setBackgroundColor(palette::kFormSeparator);
        root->addSubview(line);
    }
    tradekit::makeLabel(root, QStringLiteral("划转方向"), RectF(10, 10, 80, 40), 15);
    tradekit::makeLabel(root, QStringLiteral("信用股东"), RectF(10, 60, 80, 40), 15);
    m_accountLb = tradekit::makeLabel(root, QStringLiteral("普通股东"), RectF(10, 110, 80, 40), 15);

    // The code, maximum and quantity rows share one view, so viewWillAppear can move them
    // together. With the ordinary account row hidden they go up by one row of 50, from 160 to 110,
    // and the background shrinks from 300 to 250.
    m_moveView = new View(RectF(0, 160, bounds.width(), 140));
    root->addSubview(m_moveView);
    tradekit::makeLabel(m_moveView, QStringLiteral("代    码"), RectF(10, 0, 80, 40), 15);
    m_codeTextField = transferField(m_moveView, RectF(100, 0, 120, 40), this);
    tradekit::setCodeInput(m_codeTextField);
    m_codeTextField->addTarget(Control::EditingChanged, [this](Control&) { codeChanged(); });
    m_nameLabel = tradekit::makeLabel(m_moveView, QString(), RectF(220, 0, 80, 40), 14);
    m_availableLb = tradekit::makeLabel(m_moveView, QStringLiteral("可转出"), RectF(10, 50, 80, 40), 15);
    m_availableLabel = tradekit::makeLabel(m_moveView, QString(), RectF(100, 50, 200, 40), 15);
    m_availableLabel->setBackgroundColor(palette::kAvailableBoxBackground);
    m_availableLabel->layer().setCornerRadius(4);
    tradekit::makeLabel(m_moveView, QStringLiteral("数    量"), RectF(10, 100, 80, 40), 15);
    m_amountTextField = transferField(m_moveView, RectF(100, 100, 200, 40), this);
    tradekit::setNumberInput(m_amountTextField, tradekit::NumberKind::Whole);

    m_submit = tradekit::makeButton(root, QStringLiteral("确定"), RectF(100, 320, 120, 40));
    m_submit->addTarget(Control::TouchDown, [this](Control&) { submitPressed(); });
    m_submission.setButton(m_submit);

    // Last, bottom to top: an open list lies over the rows below it.
    m_accountDownList = transferList(root, RectF(100, 110, 200, 40), this);
    // Typing is switched off because askTransferable and sendOrder send this field's text as the
    // account, so it should come from the list.
    m_accountDownList->textField()->setEnabled(false);
    m_creditList = transferList(root, RectF(100, 60, 200, 40), this);
    m_directionDownList = transferList(root, RectF(100, 10, 200, 40), this);
    m_directionDownList->setList({QStringLiteral("信用转普通"), QStringLiteral("普通转信用")});
    setTitle(QStringLiteral("担保品划转"));
    setView(root);
}

// Keeps four things in step: the selected row, the text shown, m_direction and the caption of the
// maximum. Row 1 gives m_direction 0 and "可转入", row 0 gives m_direction 1 and "可转出". Other rows
// are treated like row 0.
void NewCollateralTransfer::setDirection(int row)
{
    m_directionDownList->setCurrentRow(row);
    m_directionDownList->textField()->setText(row == kOrdinaryToCredit ? QStringLiteral("普通转信用")
                                                                       : QStringLiteral("信用转普通"));
    m_direction = row == kOrdinaryToCredit ? 0 : 1;
    m_availableLb->setText(m_direction == 0 ? QStringLiteral("可转入") : QStringLiteral("可转出"));
}

// Lays the form out for one or two accounts and goes back to a transfer out of the credit account
// with the first accounts chosen. The flag is read at each appearance, so a change of session
// shows without rebuilding the view.
void NewCollateralTransfer::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    const bool twoAccounts = isTwoAccountMode();
    m_moveView->setFrame(RectF(0, twoAccounts ? 160 : 110, m_moveView->frame().width(), 140));
    m_loginBG->setFrame(RectF(5, 5, 310, twoAccounts ? 300 : 250));
    m_accountLb->setHidden(!twoAccounts);
    m_accountDownList->setHidden(!twoAccounts);

    m_selectRowCommonUser = 0;
    m_accountArray.clear();
    setDirection(kCreditToOrdinary);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    m_creditList->setList({});
    m_creditList->textField()->setText(QString());
    // Without a credit account both the credit list and m_accountArray stay empty.
    if (engine->GDYD1019.isEmpty())
        return;
    // The list shows the full texts of GDYD1019All, while orders take GDYD1019 at the selected
    // row. The two lists must therefore keep the same order.
    m_creditList->setList(engine->GDYD1019All);
    m_creditList->setCurrentRow(0);
    m_creditList->textField()->setText(engine->GDYD1019All.value(0));
    if (!twoAccounts)
        return;
    // The names are copied in the order of LIST12234, so a row of this list is also an index into
    // LIST12234. onQuote relies on that when it selects an account.
    for (const ITEM12234& item : TradeCatalogue::Instance()->LIST12234)
        m_accountArray.append(item.str1019);
    m_accountDownList->setList(m_accountArray);
    m_accountDownList->setCurrentRow(0);
    m_accountDownList->textField()->setText(m_accountArray.value(0));
}

void NewCollateralTransfer::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    for (TextField* field : {m_codeTextField.data(), m_amountTextField.data()})
        field->resignFirstResponder();
    // An open list is folded away here, so it does not still cover the rows below it at the next
    // appearance.
    for (EntrustDropDownList* list : {m_directionDownList.data(), m_creditList.data(), m_accountDownList.data()})
        list->setShowList(false);
}

void NewCollateralTransfer::viewDidDisappear(bool animated)
{
    tradekit::TradeTableForm::viewDidDisappear(animated);
    m_creditList->setCurrentRow(0);
    m_selectRowCommonUser = 0;
    setClear();
}

// Also drops what belongs to requests still on their way: formReply asks m_maximumWait before it
// writes a maximum into the label. An empty m_quotedCode makes iconAction treat the form as
// unquoted until the next quote.
void NewCollateralTransfer::setClear()
{
    m_str1036.clear();
    m_quotedCode.clear();
    m_quoteWait.forget();
    m_nameLabel->setText(QString());
    m_codeTextField->setText(QString());
    m_amountTextField->setText(QString());
    m_availableLabel->setText(QString());
    m_maximumWait.forget();
}

// A new direction empties the form, because the maximum on screen was asked for the other one. A
// choice in the credit list needs no handling, since accountRow reads that list's selection when
// it is needed.
void NewCollateralTransfer::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    if (&list == m_directionDownList.data()) {
        setClear();
        setDirection(indexPath.row);
    } else if (&list == m_accountDownList.data()) {
        m_selectRowCommonUser = indexPath.row;
    }
}

// Runs at each change of the code text. codeEdit decides whether the old data must go and whether
// a whole code is there to look up. The quantity is emptied only on a clear, while the name, the
// maximum and the quote go in both cases.
void NewCollateralTransfer::codeChanged()
{
    const entrust::CodeEdit edit = entrust::codeEdit(m_codeTextField->text(), m_codeTextField->isEditing(),
                                                     kTransferCodeLength, kTransferCodeLength);
    if (edit.clear)
        m_amountTextField->setText(QString());
    if (edit.clear || edit.lookUp) {
        // Nothing of the old code's quote or quantity goes with another.
        m_nameLabel->setText(QString());
        m_availableLabel->setText(QString());
        m_maximumWait.forget();
        m_quotedCode.clear();
        m_quoteWait.forget();
    }
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_codeTextField);
    m_codeTextField->setText(edit.code);
    // Must be set before the look-up starts, because onQuote compares both the quote record and
    // the field with this code.
    m_str1036 = edit.code;
    lookUpQuote(edit.code);
}

// Works in a fixed order: name and market, then the accounts of that market, then the query for
// the maximum. The query comes last because it carries the accounts chosen just before.
void NewCollateralTransfer::onQuote()
{
    // Only a record of the code looked up is its quote: none (a code the
    // server does not know), or one of a code typed over since, is not.
    if (!tradekit::quoteIsOf(m_str1036) || m_codeTextField->text() != m_str1036)
        return;
    // From here on the code counts as quoted. iconAction compares the field with this value, so
    // any later edit makes the form unquoted again.
    m_quotedCode = m_str1036;
    m_availableLabel->setText(QString());
    const std::optional<QString> quoted = showQuote(m_nameLabel);
    if (!quoted)
        return;
    const QString& market = *quoted;
    // The credit account by the flags rule, its full text shown.
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // chooseAccount also gets the present selection. A negative result leaves the list as the user
    // had it.
    const int row = entrust::chooseAccount(entrust::AccountPolicy::FlaggedFirst, engine->GDYD1021, engine->GDYD1394,
                                           market, m_creditList->getSelectedRow(),
                                           engine->GDYD1019.size());
    if (row >= 0) {
        m_creditList->setCurrentRow(row);
        m_creditList->textField()->setText(engine->GDYD1019All.value(row, engine->GDYD1019.value(row)));
    }
    if (!isTwoAccountMode())
        return;
    const QList<ITEM12234>& ordinary = TradeCatalogue::Instance()->LIST12234;
    if (!ordinary.isEmpty()) {
        // Prefers the first account of the quote's market whose flag is empty or "1".
        // firstOfMarket remembers the first one with another flag as second choice, and row 0 is
        // the last resort. With markets 1, 2, 2 and flags 1, 0, 1, a quote of market 2 sets
        // firstOfMarket to 1 and chosen to 2, so row 2 is taken. If the last flag were 0 as well,
        // row 1 would be.
        int chosen = -1;
        int firstOfMarket = -1;
        for (int i = 0; i < ordinary.size() && chosen < 0; ++i) {
            if (ordinary.at(i).str1021 != market)
                continue;
            if (ordinary.at(i).str1394.isEmpty() || ordinary.at(i).str1394 == QLatin1String("1"))
                chosen = i;
            else if (firstOfMarket < 0)
                firstOfMarket = i;
        }
        m_selectRowCommonUser = chosen >= 0 ? chosen : (firstOfMarket >= 0 ? firstOfMarket : 0);
        m_accountDownList->setCurrentRow(m_selectRowCommonUser);
        m_accountDownList->textField()->setText(m_accountArray.value(m_selectRowCommonUser));
    }
    askTransferable();
}

// Asks the side that gives the securities how many it can give: the credit account's holdings for
// a transfer out (12130), the ordinary account's for a transfer in (11146). The wait starts only
// after a request has been made, so the early returns leave no time-out running.
void NewCollateralTransfer::askTransferable()
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QByteArray code = transferArgument(m_str1036);
    if (m_direction == 1) {
        const int row = accountRow();
        if (row < 0)
            return;
        catalogue->request12130("0", "1", code, transferArgument(engine->GDYD1019.value(row)),
                                replytype::kCreditHoldingsTransfer);
        m_maximumWait.await();
        return;
    }
    if (catalogue->LIST12234.isEmpty())
        return;
    // The trading account and password come from the first entry whichever row is chosen. Only the
    // shareholder account follows the list.
    const ITEM12234& head = catalogue->LIST12234.first();
    catalogue->request11146({.head1005 = transferArgument(head.str1005),
        .tradingAccount = transferArgument(head.str1016), .password = transferArgument(head.str1030),
        .shareholderAccount = transferArgument(m_accountDownList->textField()->text()), .code = code, .start = "0",
        .count = "1"}, replytype::kHoldingsCollateralTransfer);
    m_maximumWait.await();
}

void NewCollateralTransfer::maximumTimedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_str1036.isEmpty() || m_codeTextField->text() != m_str1036)
        return;
    tradekit::MaximumWait::showLost(*m_availableLabel, view());
}

void NewCollateralTransfer::iconAction()
{
    if (m_submission.isPending())
        return;
    m_codeTextField->resignFirstResponder();
    m_amountTextField->resignFirstResponder();
    // A press after a lost maximum asks for it again and still goes straight on to the checks. It
    // need not wait, since the maximum is shown for information and not compared with the
    // quantity.
    if (!m_str1036.isEmpty() && tradekit::MaximumWait::wasLost(*m_availableLabel))
        askTransferable();
    // The last argument is true while no quote has been taken or the field differs from the quoted
    // code, and confirmTransfer then hands that to its quote check.
    confirmTransfer(m_direction == 1, m_nameLabel->text(), m_codeTextField->text(), m_amountTextField->text(),
                    u"买入数量", m_quotedCode.isEmpty() || m_codeTextField->text() != m_quotedCode);
}

// The credit account is looked up by row in GDYD1019, because the list shows the longer text of
// GDYD1019All. In one-account mode the ordinary account is sent empty.
bool NewCollateralTransfer::sendOrder()
{
    const QByteArray ordinary =
        isTwoAccountMode() ? transferArgument(m_accountDownList->textField()->text()) : QByteArray();
    return sendTransfer(m_direction == 1, TradeDataEngine::Instance()->GDYD1019.value(accountRow()),
                        m_codeTextField->text(), m_amountTextField->text(), ordinary);
}

// Sorts replies by number first and then by the type the request was sent with, so an answer to a
// query sent with another type is left alone. Numbers not listed here, among them the order
// replies, go to the base.
void NewCollateralTransfer::formReply(int number, const QVariant& userobj)
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12131:
        if (catalogue->TYPE12130 != replytype::kCreditHoldingsTransfer || !m_maximumWait.accept())
            return;
        // The wait ends before the screen is tested, so a form out of view does not keep waiting
        // for an answer that has come.
        m_maximumWait.answered();
        if (isviewupdate())
            m_availableLabel->setText(
                catalogue->NSMU12130.isEmpty() ? QString() : WTRow::valueOfTag(catalogue->NSMU12130.first(), u"1061"));
        return;
    case 11147:
        if (catalogue->TYPE11146 != replytype::kHoldingsCollateralTransfer || !m_maximumWait.accept())
            return;
        m_maximumWait.answered();
        if (!isviewupdate())
            return;
        // The answer comes in one of two shapes. With headers the quantity is tag 1061 of the
        // first row, and no rows means an empty label. Without headers it is the single value
        // GFCX1061, where the text "null" in any letter case is shown as empty.
        if (!TradeDataEngine::Instance()->Headers11147.isEmpty()) {
            m_availableLabel->setText(
                catalogue->CGMX11146.isEmpty() ? QString() : WTRow::valueOfTag(catalogue->CGMX11146.first(), u"1061"));
        } else {
            const QString value = catalogue->GFCX1061;
            m_availableLabel->setText(value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                                     : value);
        }
        return;
    case 11146:
        // The server's refusal answers the request too.
        if (catalogue->TYPE11146 != replytype::kHoldingsCollateralTransfer || !m_maximumWait.accept())
            return;
        m_maximumWait.answered();
        if (isviewupdate())
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    default:
        CollateralTransferForm::formReply(number, userobj);
        return;
    }
}

// ----- CollateralEntrustController

CollateralEntrustController::CollateralEntrustController()
    : CollateralTransferForm(QStringLiteral("CollateralEntrustController"), QString(),
                             {.quote = replytype::kQuoteCollateralTransfer, .in = replytype::kTransferEntrustIn,
                              .out = replytype::kTransferEntrustOut})
{
}

// An invalid or null value means 0, a transfer in. CollateralTransferLogin::setViewType differs
// here, as it keeps its earlier value.
void CollateralEntrustController::setListType(const QVariant& type)
{
    m_listType = type.isValid() && !type.isNull() ? type.toInt() : 0;
}

void CollateralEntrustController::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->addSubview(new WT_BG(bounds));
    auto* container = new View(bounds);
    root->addSubview(container);
    auto field = [this, container](const RectF& frame, bool editable) {
        TextField* f = transferField(container, frame, this);
        f->setEnabled(editable);
        return f;
    };
    tradekit::makeLabel(container, QStringLiteral("划转方向"), RectF(5, 10, 80, 30), 15);
    m_tx0 = field(RectF(90, 10, 190, 30), false);
    tradekit::makeLabel(container, QStringLiteral("信用股东"), RectF(5, 50, 80, 30), 15);
    tradekit::makeLabel(container, QStringLiteral("证券代码"), RectF(10, 90, 65, 30), 15);
    m_tx3 = field(RectF(90, 90, 90, 30), true);
    tradekit::setCodeInput(m_tx3);
    m_tx3->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_lbStockName = tradekit::makeLabel(container, QString(), RectF(180, 90, 110, 30), 15);
    m_lb3 = tradekit::makeLabel(container, QStringLiteral("可  转  入"), RectF(10, 130, 65, 30), 15);
    // Not editable: the field only displays the maximum that formReply writes, or the sign that
    // the answer was lost.
    m_tx4 = field(RectF(90, 130, 190, 30), false);
    tradekit::makeLabel(container, QStringLiteral("数      量"), RectF(10, 170, 65, 30), 15);
    m_tx5 = field(RectF(90, 170, 190, 30), true);
    tradekit::setNumberInput(m_tx5, tradekit::NumberKind::Whole);
    m_confirmBtn = tradekit::makeButton(container, QStringLiteral("确定"), RectF(140, 220, 80, 40));
    m_confirmBtn->addTarget(Control::TouchUpInside, [this](Control&) { submitPressed(); });
    m_submission.setButton(m_confirmBtn);
    // Last: open, the list lies over the rows below it.
    m_creditList = transferList(container, RectF(90, 50, 190, 30), this);
    setView(root);
}

void CollateralEntrustController::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    m_creditList->setCurrentRow(0);
    // The type given by the caller fixes the direction for this appearance: 1 is a transfer out,
    // anything else a transfer in. The title and both captions follow from it, and the user has no
    // list to change it.
    m_direction = m_listType == 1 ? 1 : 0;
    m_tx0->setText(m_direction == 0 ? QStringLiteral("普通转信用") : QStringLiteral("信用转普通"));
    setTitle(m_direction == 0 ? QStringLiteral("担保品转入") : QStringLiteral("担保品转出"));
    m_lb3->setText(m_direction == 0 ? QStringLiteral("可  转  入") : QStringLiteral("可  转  出"));
    if (!tradekit::showShareholderAccounts(*m_creditList))
        return;
    setClear();
}

void CollateralEntrustController::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    m_creditList->setShowList(false);
    for (TextField* field : {m_tx3.data(), m_tx4.data(), m_tx5.data()})
        field->resignFirstResponder();
}

// m_quotedMarket may keep its old value, because iconAction repeats the maximum query only with a
// non-empty m_quotedCode, which is emptied here. The chosen credit account stays as well.
void CollateralEntrustController::setClear()
{
    m_quotedCode.clear();
    m_quoteWait.forget();
    m_tx3->setText(QString());
    m_tx4->setText(QString());
    m_tx5->setText(QString());
    m_lbStockName->setText(QString());
    m_maximumWait.forget();
}

// Runs at each change of the code text and not just when editing ends. Unlike the transfer form it
// leaves the quantity alone, so a number already typed stays when the code is changed.
void CollateralEntrustController::stopEditing()
{
    const entrust::CodeEdit edit =
        entrust::codeEdit(m_tx3->text(), m_tx3->isEditing(), kTransferCodeLength, kTransferCodeLength);
    if (edit.clear || edit.lookUp) {
        // Nothing of the old code's quote or maximum goes with another.
        m_lbStockName->setText(QString());
        m_tx4->setText(QString());
        m_quotedCode.clear();
        m_quoteWait.forget();
        m_maximumWait.forget();
    }
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_tx3);
    lookUpQuote(edit.code);
}

void CollateralEntrustController::onQuote()
{
    // Only a record of the code shown is its quote: none (a code the
    // server does not know), or one of a code typed over since, is not.
    const QString code = m_tx3->text();
    if (!tradekit::quoteIsOf(code))
        return;
    m_quotedCode = code;
    const std::optional<QString> quoted = showQuote(m_lbStockName);
    if (!quoted)
        return;
    const QString& market = *quoted;
    m_quotedMarket = market;
    // Unlike the transfer form: the first account of the quote's market
    // (flagged "1" when the login flags accounts); without one the choice
    // stays.
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // With markets 1, 2, 2 and flags 1, 0, 1, a quote of market 2 passes over rows 0 and 1 and
    // takes row 2. If GDYD1394 is empty the flag test drops out and row 1 is taken. When there are
    // fewer flags than accounts, the missing ones read as empty and those accounts are passed
    // over.
    for (int i = 0; i < engine->GDYD1021.size() && i < engine->GDYD1019.size(); ++i) {
        if (engine->GDYD1021.at(i) != market)
            continue;
        if (!engine->GDYD1394.isEmpty() && engine->GDYD1394.value(i) != QLatin1String("1"))
            continue;
        m_creditList->setCurrentRow(i);
        m_creditList->textField()->setText(engine->GDYD1019.at(i));
        break;
    }
    // Asked even when no account matched, in which case the account already shown is the one
    // queried.
    requestMaximum();
}

// Sends "7" for a transfer in and "8" for one out, each with its own reply type. The market and
// code are the quoted ones and not the field's present text, so the query matches the quote even
// if the user types on.
void CollateralEntrustController::requestMaximum()
{
    TradeCatalogue::Instance()->request12124({.business = m_direction == 0 ? "7" : "8",
        .accountType = transferArgument(m_quotedMarket),
        .shareholderAccount = transferArgument(m_creditList->textField()->text()),
        .code = transferArgument(m_quotedCode), .price = "", .currency = "0"},
        m_direction == 0 ? replytype::kAmountCollateralIn : replytype::kAmountCollateralOut);
    m_maximumWait.await();
}

void CollateralEntrustController::maximumTimedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_quotedCode.isEmpty() || m_tx3->text() != m_quotedCode)
        return;
    tradekit::MaximumWait::showLost(*m_tx4, view());
}

void CollateralEntrustController::iconAction()
{
    if (m_submission.isPending())
        return;
    const QString code = m_tx3->text();
    // The lost maximum is asked for again only if the code on screen is still the quoted one,
    // because requestMaximum sends the quoted code. The checks below go on without waiting for the
    // answer.
    if (!m_quotedCode.isEmpty() && code == m_quotedCode && tradekit::MaximumWait::wasLost(*m_tx4))
        requestMaximum();
    confirmTransfer(m_direction != 0, m_lbStockName->text(), code, m_tx5->text(),
                    m_direction == 0 ? u"买入数量" : u"卖出数量", code != m_quotedCode);
}

// The account is the list's text, which onQuote fills from GDYD1019. The last argument is empty
// because this form offers no ordinary account to choose.
bool CollateralEntrustController::sendOrder()
{
    return sendTransfer(m_direction != 0, m_creditList->textField()->text(), m_tx3->text(), m_tx5->text(), "");
}

void CollateralEntrustController::formReply(int number, const QVariant& userobj)
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12125:
        // Both directions' types are let through, and the wait then decides whether this form
        // still expects the answer. A 12125 that fails the test also ends here and does not reach
        // the base, which handles the order replies.
        if ((catalogue->type12124 == replytype::kAmountCollateralIn ||
             catalogue->type12124 == replytype::kAmountCollateralOut) &&
            m_maximumWait.accept()) {
            m_maximumWait.answered();
            m_tx4->setText(catalogue->Fun12124No1462);
        }
        return;
    default:
        CollateralTransferForm::formReply(number, userobj);
        return;
    }
}

/*
 * Runs the two repayment forms of the credit account, one paying back cash and one returning
 * securities, on a base that holds the contract strings, the buttons and the wait for the amounts.
 * The strings come in through the setters, and viewWillAppear decides from them whether the visit
 * is tied to one contract. The amounts are asked for with 12124, for securities only once the
 * code's quote is in. iconAction checks the entry and hands it to confirm, and sendOrder sends
 * 12026. formReply tells its own answers from those of other screens by the type kept in the
 * shared catalogue.
 */
#include "ui/trade-margin/MarginRepayForms.h"

#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"


namespace {

constexpr int kRepayCodeLength = 6;

// Typed and preset text passes through here on its way into a request, under a limit of 19. The
// string of picked contracts does not: CashRepayments::sendOrder passes it whole, as it can hold
// several numbers.
QByteArray repayArgument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

} // namespace

// ----- RepayForm

RepayForm::RepayForm(const QString& name, const QString& title, int pickerList)
    : tradekit::TradeTableForm(name, title, 0), m_pickerList(pickerList)
{
    // addValue sets its label at x 80 by hand, so a change of fieldX has to be made there too, or
    // values and fields no longer line up.
    setGeometry({.captionX = 0, .fieldX = 80});
    setHasCloseButton(false);
    // The form has no notice of its own when the customer stops waiting.
    setTellsGivenUp(false);
    // clearPresets is virtual and runs at the logout, after construction is over, so a Coupons
    // form loses its m_presetCode as well.
    tradekit::clearAtLogout(this, [this] { clearPresets(); });
}

// Turns the form back to a plain entry: with the three contract strings empty, viewWillAppear
// cannot set m_NoNormalEnter, and no contract of the last session reaches an order.
void RepayForm::clearPresets()
{
    m_codeString1036.clear();
    m_str1463.clear();
    m_str1221.clear();
    m_str1041.clear();
    m_str1990.clear();
    m_NoNormalEnter = false;
}

View* RepayForm::makeBackground(const RectF& bounds)
{
    return new LoginBG(bounds);
}

Label* RepayForm::addValue(View* parent, const QString& caption, qreal y)
{
    addCaption(parent, caption, y);
    return tradekit::makeLabel(parent, QString(), RectF(80, y, 80, 30), 15, false);
}

// Submit and clear cover x 25 to 145 and 175 to 295; the contract button, 45 lower, spans the same
// 270.
void RepayForm::placeButtons(View* parent, qreal y, const QString& submitTitle)
{
    m_submit = tradekit::makeButton(parent, submitTitle, RectF(25, y, 120, 30));
    m_submit->addTarget(Control::TouchUpInside, [this](Control&) { submitPressed(); });
    m_submission.setButton(m_submit);
    // No action is set here: each form adds its own after this call, because they empty different
    // fields.
    m_clearBtn = tradekit::makeButton(parent, QStringLiteral("清空"), RectF(175, y, 120, 30));
    m_contractBtn = tradekit::makeButton(parent, QStringLiteral("请选择合约编号"), RectF(25, y + 45, 270, 30));
    m_contractBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kDebtContracts, m_pickerList);
    });
}

// Picked contracts come before the entry's single one. A leftover m_str1221 shows only in contract
// mode, so this has to run after m_NoNormalEnter is worked out.
void RepayForm::showContracts()
{
    QString text = QStringLiteral("请选择合约编号");
    if (!m_str1990.isEmpty())
        text = QStringLiteral("合约：%1").arg(m_str1990);
    else if (m_NoNormalEnter && !m_str1221.isEmpty())
        text = QStringLiteral("合约：%1").arg(m_str1221);
    m_contractBtn->setTitle(text);
}

// The success text is built only when orderAccepted returns true, from the 1042 value the
// catalogue holds at that moment, so call this while the reply is being handled.
void RepayForm::orderReply(bool success)
{
    if (orderAccepted(true, success))
        showResult(tradekit::successText(TradeCatalogue::Instance()->Fun12026No1042));
}

// ----- CashRepayments

CashRepayments::CashRepayments() : RepayForm(QStringLiteral("CashRepayments"), QStringLiteral("现金还款"), 4) {}

// The parts are stacked by hand: the amounts start at y 50, so the row at 95 lies at 145 on the
// form, above the buttons at 185. The text of m_tx4 becomes the repayment; m_tx3 and m_tx5 are
// filled from the answer to 12124.
void CashRepayments::buildForm(View* root)
{
    const qreal width = Screen::main().bounds().width();
    auto* top = new View(RectF(0, 5, width, 90));
    root->addSubview(top);
    m_tx0 = addShownField(top, QStringLiteral("币    种"), 5, std::nullopt);
    Button* choose = tradekit::makeButton(top, QStringLiteral("选择"), RectF(275, 5, 40, 30));
    // One currency only: choosing it asks for its amounts again.
    choose->addTarget(Control::TouchUpInside, [this](Control&) { requestAmounts(); });
    auto* amounts = new View(RectF(0, 50, width, 180));
    root->addSubview(amounts);
    m_tx3 = addShownField(amounts, QStringLiteral("需还款额"), 5);
    m_tx5 = addShownField(amounts, QStringLiteral("可用金额"), 50);
    m_tx4 = addField(amounts, QStringLiteral("还款金额"), 95, tradekit::FieldInput::Money);
    auto* buttons = new View(RectF(0, 185, width, 135));
    root->addSubview(buttons);
    placeButtons(buttons, 0, QStringLiteral("还款"));
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        m_tx4->setText(QString());
        m_tx4->resignFirstResponder();
    });
}

void CashRepayments::viewWillAppear(bool animated)
{
    RepayForm::viewWillAppear(animated);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // Account types without account numbers leave the form unfilled. With both lists empty it goes
    // on, as the cash requests name no account.
    if (engine->GDYD1019.isEmpty() && !engine->GDYD1021.isEmpty())
        return;
    m_tx0->setText(QStringLiteral("人民币"));
    requestAmounts();
    // A contract row's contract; a plain entry repays in order.
    m_NoNormalEnter = !m_codeString1036.isEmpty() && !m_str1463.isEmpty() && !m_str1221.isEmpty();
    // All three strings are needed: with 1036 and 1221 set but 1463 empty, the visit counts as a
    // plain entry and sendOrder names no debt contract.
    if (m_NoNormalEnter)
        m_tx3->setText(m_str1463);
    showContracts();
}

// The reply type marks the request as this form's, and formReply looks for it before it takes the
// amounts. The wait begun here ends in maximumTimedOut when no answer comes.
void CashRepayments::requestAmounts()
{
    TradeCatalogue::Instance()->request12124({.business = "5", .accountType = "", .shareholderAccount = "", .code = "",
        .price = "", .currency = "0"}, replytype::kAmountCashRepay);
    m_maximumWait.await();
}

void CashRepayments::maximumTimedOut()
{
    if (!isviewupdate())
        return;
    // A contract's own amount owed stays.
    if (!m_NoNormalEnter)
        m_tx3->setText(tradekit::MaximumWait::kNoMaximum);
    // This mark on m_tx5 is what iconAction looks for to ask for the amounts again.
    tradekit::MaximumWait::showLost(*m_tx5, view());
}

void CashRepayments::viewDidDisappear(bool animated)
{
    RepayForm::viewDidDisappear(animated);
    for (TextField* field : {m_tx0.data(), m_tx3.data(), m_tx5.data(), m_tx4.data()})
        field->setText(QString());
    m_maximumWait.forget();
    // Contracts picked for this visit must not go out with a later repayment: with m_str1990
    // empty, sendOrder takes the plain request unless the setter is called again.
    m_str1041.clear();
    m_str1990.clear();
}

void CashRepayments::iconAction()
{
    if (m_submission.isPending())
        return;
    // The amounts are asked for anew, but the order does not wait for them: the check below looks
    // at the typed amount alone.
    if (tradekit::MaximumWait::wasLost(*m_tx5))
        requestAmounts();
    if (!tradekit::passChecks({{m_tx4->text().isEmpty(), tradekit::checktext::missing(u"还款金额")}}))
        return;
    m_tx4->resignFirstResponder();
    QList<std::pair<QString, QString>> lines{{QStringLiteral("币   种"), m_tx0->text()},
                                             {QStringLiteral("可用金额"), m_tx5->text()},
                                             {QStringLiteral("需还款额"), m_tx3->text()},
                                             {QStringLiteral("还款金额"), m_tx4->text()}};
    confirm(QStringLiteral("现金还款确认信息"), tradekit::orderConfirmationText(lines));
}

bool CashRepayments::sendOrder()
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Read before the field is emptied below. The amount travels as the price, and the quantity
    // stays empty.
    const QByteArray amount = repayArgument(m_tx4->text());
    const QByteArray contract = m_NoNormalEnter ? repayArgument(m_str1221) : QByteArray();
    bool sent = false;
    if (!m_str1990.isEmpty()) {
        // The contracts picked together: their numbers go out in 1990.
        catalogue->TYPE12026 = replytype::kCreditCashRepay;
        // This request takes no reply type, hence the TYPE12026 set just above: without it
        // formReply could pass over the result. The view points into a temporary that lives to the
        // end of this statement, so it is good for the call itself and no longer.
        sent = catalogue->request12026(TradeCatalogue::Request12026WithContracts{.business = "5", .accountType = "",
            .shareholderAccount = "", .code = "", .price = amount, .quantity = "", .currency = "0", .tag1558 = "0",
            .debtContract = contract, .contracts = QByteArrayView(m_str1990.toUtf8())});
    } else {
        sent = catalogue->request12026(TradeCatalogue::Request12026{.business = "5", .accountType = "",
            .shareholderAccount = "", .code = "", .price = amount, .quantity = "", .currency = "0", .tag1558 = "0",
            .debtContract = contract}, replytype::kCreditCashRepay);
    }
    // Emptied whether or not the request went out, so another repayment needs its amount typed
    // again.
    m_tx4->setText(QString());
    return sent;
}

void CashRepayments::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == 12125 && catalogue->type12124 == replytype::kAmountCashRepay) {
        // An answer that accept turns down leaves both fields as they are.
        if (!m_maximumWait.accept())
            return;
        m_maximumWait.answered();
        m_tx3->setText(catalogue->Fun12124No1568);
        m_tx5->setText(catalogue->Fun12124No1462);
    } else if ((number == 12026 || number == 12027) && catalogue->TYPE12026 == replytype::kCreditCashRepay) {
        // 12027 is the order's answer; 12026 coming back under its own number means it failed.
        orderReply(number == 12027);
    }
}

// ----- Coupons

Coupons::Coupons() : RepayForm(QStringLiteral("Coupons"), QStringLiteral("现券还券"), 5) {}

void Coupons::buildForm(View* root)
{
    auto* trade = new View(RectF(0, 0, 310, 435));
    root->addSubview(trade);
    addCaption(trade, QStringLiteral("股东账号"), 5);
    m_tx1 = addField(trade, QStringLiteral("证券代码"), 50, tradekit::FieldInput::Code, KeyboardType::NumberPad);
    // Ends the field at x 200, which leaves room for the stock's name at 205.
    m_tx1->setFrame(RectF(80, 50, 120, 30));
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_tsname = tradekit::makeLabel(trade, QString(), RectF(205, 52, 105, 20), 14);
    m_tx5 = addValue(trade, QStringLiteral("可用数量"), 95);
    tradekit::makeLabel(trade, QStringLiteral("需还:"), RectF(160, 95, 40, 30), 15);
    m_tx6 = tradekit::makeLabel(trade, QString(), RectF(210, 95, 100, 30), 15, false);
    m_tx3 = addField(trade, QStringLiteral("还券数量"), 140, tradekit::FieldInput::Whole);
    placeButtons(trade, 195, QStringLiteral("确定"));
    // Empties the whole entry, code included, where the cash form's button empties just the
    // amount.
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        m_tx3->resignFirstResponder();
        setClear();
    });
    // Last: open, the list lies over the rows below it.
    m_accounts = new EntrustDropDownList(RectF(80, 5, 190, 30));
    m_accounts->setDelegate(this);
    trade->addSubview(m_accounts);
}

// The same index reads the account number from GDYD1019 and its type from GDYD1021, so the row is
// checked against both sizes. Any other row, or no list yet, gives -1.
int Coupons::accountRow() const
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int row = m_accounts ? m_accounts->getSelectedRow() : -1;
    return entrust::isAccountRow(row, {engine->GDYD1019.size(), engine->GDYD1021.size()}) ? row : -1;
}

void Coupons::viewWillAppear(bool animated)
{
    RepayForm::viewWillAppear(animated);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() && !engine->GDYD1021.isEmpty())
        return;
    // Undoes setCode, which may have locked and dimmed the field at an earlier visit.
    m_tx1->setEnabled(true);
    m_tx1->setAlpha(1);
    m_accounts->setList(engine->GDYD1019);
    m_accounts->setCurrentRow(0);
    m_accounts->textField()->setText(engine->GDYD1019.value(0));
    // A contract row's contract; any other entry leaves the contract mode.
    m_NoNormalEnter = !m_codeString1036.isEmpty() && !m_str1463.isEmpty() && !m_str1221.isEmpty();
    if (m_NoNormalEnter)
        m_tx6->setText(m_str1463);
    // A code alone is enough to preset the field, even when 1463 or 1221 is empty and the visit is
    // not in contract mode. The accounts are filled first because quoteArrived starts from the
    // selected row.
    if (!m_codeString1036.isEmpty())
        setCode(m_codeString1036);
    showContracts();
}

// A code handed over is locked against typing. m_presetCode keeps it, fitted to 9, and
// quoteArrived writes it back into the field.
void Coupons::setCode(const QString& code)
{
    m_tx1->setEnabled(false);
    m_tx1->setAlpha(0.6);
    m_tx1->setText(code);
    m_presetCode = tradekit::fitGB18030(code, 9);
    lookUpQuote(code);
}

// Runs at each change of the code field. The amounts go only when codeEdit says clear; the name
// and the quote's wait go on a look-up too. In contract mode the quantity owed stays, since it
// came with the contract and not with the typed code.
void Coupons::stopEditing()
{
    const entrust::CodeEdit edit = entrust::codeEdit(m_tx1->text(), m_tx1->isEditing(), kRepayCodeLength,
                                                     kRepayCodeLength);
    if (edit.clear) {
        m_tx5->setText(QString());
        if (!m_NoNormalEnter)
            m_tx6->setText(QString());
        m_maximumWait.forget();
    }
    if (edit.clear || edit.lookUp) {
        // Nothing of the old code's quote goes with another.
        m_tsname->setText(QString());
        m_quoteWait.forget();
    }
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_tx1);
    // The field takes the code as codeEdit returned it, because quoteArrived compares the quote's
    // record with the field's text.
    m_tx1->setText(edit.code);
    lookUpQuote(edit.code);
}

// Shared by the clear button, a sent order and leaving the screen. m_presetCode goes too, or a
// later quote would write the old code back. The chosen account and the contract strings stay.
void Coupons::setClear()
{
    m_presetCode.clear();
    for (Label* label : {m_tsname.data(), m_tx5.data(), m_tx6.data()})
        label->setText(QString());
    m_tx1->setText(QString());
    m_tx3->setText(QString());
    m_maximumWait.forget();
    m_quoteWait.forget();
}

void Coupons::waitGivenUp()
{
    tradekit::leaveIfOnTop(*this);
}

void Coupons::clearPresets()
{
    RepayForm::clearPresets();
    m_presetCode.clear();
}

void Coupons::viewDidDisappear(bool animated)
{
    RepayForm::viewDidDisappear(animated);
    setClear();
}

void Coupons::iconAction()
{
    if (m_submission.isPending())
        return;
    const QString code = m_tx1->text();
    lookUpQuoteAgainIfLost(code);
    if (code.size() == kRepayCodeLength && tradekit::MaximumWait::wasLost(*m_tx5))
        requestAmounts();
    using namespace tradekit::checktext;
    // A code such as 60051 is not empty but fails the length check. An accountRow of -1 also
    // covers a customer without accounts.
    if (!tradekit::passChecks({{code.isEmpty(), missing(u"股票代码")},
                               {m_tx3->text().isEmpty(), missing(u"数量")},
                               {code.size() != kRepayCodeLength, wholeCode(u"股票代码", kRepayCodeLength)},
                               m_quoteWait.foundCheck(code, unquoted()),
                               {accountRow() < 0, noAccount()}}))
        return;
    m_tx3->resignFirstResponder();
    QList<std::pair<QString, QString>> lines{{QStringLiteral("股东账号"), m_accounts->textField()->text()},
                                             {QStringLiteral("股票名称"), m_tsname->text()},
                                             {QStringLiteral("股票代码"), code},
                                             {QStringLiteral("委托数量"), m_tx3->text()}};
    confirm(QStringLiteral("现券还券确认信息"), tradekit::orderConfirmationText(lines));
}

bool Coupons::sendOrder()
{
    // The row is read again because confirm lies between the check and this call. Leaving before
    // setClear keeps the entry on the screen.
    const int row = accountRow();
    if (row < 0)
        return false;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The quantity carries what is returned and the price stays empty. The fields are read here,
    // before setClear empties them.
    const bool sent = TradeCatalogue::Instance()->request12026(TradeCatalogue::Request12026{.business = "6",
        .accountType = repayArgument(engine->GDYD1021.value(row)),
        .shareholderAccount = repayArgument(engine->GDYD1019.value(row)), .code = repayArgument(m_tx1->text()),
        .price = "", .quantity = repayArgument(m_tx3->text()), .currency = "0", .tag1558 = "0",
        .debtContract = m_NoNormalEnter ? repayArgument(m_str1221) : QByteArray()}, replytype::kCreditSecuritiesRepay);
    setClear();
    return sent;
}

int Coupons::quoteType() const
{
    return replytype::kQuoteSecuritiesRepay;
}

void Coupons::quoteArrived()
{
    // Only a record of the code shown is its quote: none (a code the
    // server does not know), or one of a code typed over since, is not.
    if (!isviewupdate() || !tradekit::quoteIsOf(m_tx1->text()))
        return;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    m_tsname->setText(QStringLiteral("(%1)").arg(tradekit::quoteText(1037)));
    // The name shows even without accounts, but then no amounts are asked for.
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return;
    // Has to come before requestAmounts, which sends the row chosen here. A negative result keeps
    // the row already selected.
    const int row = entrust::chooseAccount(entrust::AccountPolicy::FlaggedFirst, engine->GDYD1021, engine->GDYD1394,
                                           tradekit::quoteText(1021), m_accounts->getSelectedRow(),
                                           engine->GDYD1019.size());
    if (row >= 0) {
        m_accounts->setCurrentRow(row);
        m_accounts->textField()->setText(engine->GDYD1019.value(row));
    }
    if (!m_presetCode.isEmpty())
        m_tx1->setText(m_presetCode);
    requestAmounts();
}

void Coupons::requestAmounts()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // With -1, value() gives an empty string instead of reading out of range, so the request then
    // goes out without an account.
    const int chosen = accountRow();
    TradeCatalogue::Instance()->request12124({.business = "6",
        .accountType = repayArgument(engine->GDYD1021.value(chosen)),
        .shareholderAccount = repayArgument(engine->GDYD1019.value(chosen)), .code = repayArgument(m_tx1->text()),
        .price = "", .currency = "0"}, replytype::kAmountSecuritiesRepay);
    m_maximumWait.await();
}

void Coupons::maximumTimedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_tx1->text().size() != kRepayCodeLength)
        return;
    // A contract's own quantity owed stays.
    if (!m_NoNormalEnter)
        m_tx6->setText(tradekit::MaximumWait::kNoMaximum);
    tradekit::MaximumWait::showLost(*m_tx5, view());
}

void Coupons::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12125:
        if (catalogue->type12124 != replytype::kAmountSecuritiesRepay || !m_maximumWait.accept())
            return;
        m_maximumWait.answered();
        // The contract's own quantity comes before the answer's 1568, and is put back here if
        // setClear emptied the label meanwhile.
        m_tx6->setText(m_NoNormalEnter ? m_str1463 : catalogue->Fun12124No1568);
        m_tx5->setText(catalogue->Fun12124No1462);
        return;
    case 12026:
    case 12027:
        if (catalogue->TYPE12026 == replytype::kCreditSecuritiesRepay)
            orderReply(number == 12027);
        return;
    default:
        return;
    }
}

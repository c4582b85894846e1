/*
 * Builds the open-end fund forms and carries each from a typed code to a sent order. A complete
 * code starts an information look-up, whose reply fills the looked-up fields and, where the form
 * needs it, starts the query for funds or shares. The button checks the fields and opens a
 * confirmation; sendOrder then sends the request. Replies reach formReply by number, with their
 * results in the shared TradeCatalogue, so a reply's type is compared where several forms use the
 * same query. A wait must be forgotten when its code is cleared, or an old answer could appear
 * beside a new code.
 */
#include "ui/trade-fund/OpenEndFundForms.h"

#include "platform/ui/ScrollView.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-fund/FundFormKit.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

using fundform::argument;
using fundform::clearFields;
using fundform::showFailure;
using fundform::kCodeLength;

TradeCatalogue* fundCatalogue()
{
    return TradeCatalogue::Instance();
}

} // namespace

// ----- subscription and purchase

FundEntrustForm::FundEntrustForm(int kind, const QString& name, const QString& title, const QString& amountCaption)
    : FundForm(name, title), m_kind(kind),
      m_infoType(kind == 0 ? replytype::kFundInfoSubscription : replytype::kFundInfoPurchase),
      m_fundsType(kind == 0 ? replytype::kFundsFundSubscription : replytype::kFundsFundPurchase),
      m_amountCaption(amountCaption)
{
}

// Kind 0 takes the subscription branches of FundEntrustForm, kind 1 below the purchase ones. The
// number is also sent as fundBusiness and compared with FundEntrustType in formReply, so it cannot
// be renumbered freely.
FundEntrustRG::FundEntrustRG()
    : FundEntrustForm(0, QStringLiteral("FundEntrustRG"), QStringLiteral("基金认购"), QStringLiteral("购买金额"))
{
}

FundEntrustSG::FundEntrustSG()
    : FundEntrustForm(1, QStringLiteral("FundEntrustSG"), QStringLiteral("基金申购"), QStringLiteral("申购金额"))
{
}

void FundEntrustForm::buildForm(View* content)
{
    m_code = addField(content, QStringLiteral("基金代码"), rowY(0), FieldInput::Code);
    m_code->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_amount = addField(content, m_amountCaption, rowY(1), FieldInput::Money);
    m_funds = addShownField(content, QStringLiteral("可用资金"), rowY(2));
    m_name = addShownField(content, QStringLiteral("基金名称"), rowY(3));
    m_nav = addShownField(content, QStringLiteral("基金净值"), rowY(4));
    m_status = addShownField(content, QStringLiteral("基金状态"), rowY(5));
    addSubmitButton(content, QStringLiteral("确定"), RectF(140, 260, 80, 40));
    if (m_kind == 0) {
        // The subscription form filters the amount only, and empties it when
        // its editing begins; a pasted code is still not cleaned.
        setInput(m_code, FieldInput::Any);
        tradekit::setTypableInput(m_code);
        m_amount->setClearsOnBeginEditing(true);
    }
}

void FundEntrustForm::setClear()
{
    // m_funds is not in this list because m_fundsWait.drop() empties it while ending its wait.
    // m_FundCode and m_Amount are left alone: a second sending still needs them after the fields
    // are empty.
    clearFields({m_code, m_amount, m_name, m_nav, m_status});
    m_infoWait.forget();
    m_fundsWait.drop();
}

void FundEntrustForm::viewDidDisappear(bool animated)
{
    FundForm::viewDidDisappear(animated);
    setClear();
}

void FundEntrustForm::stopEditing()
{
    // A null result means there is nothing to look up yet; otherwise it is the code to ask for.
    // The lambda drops what belonged to the former code, both the shown fields and the two waits,
    // so that a late answer cannot fill them again.
    const QString code = fundform::codeEdited(m_code, [this] {
        clearFields({m_name, m_nav, m_status});
        m_infoWait.forget();
        m_fundsWait.drop();
    });
    if (!code.isNull())
        askFundInfo(m_infoWait, code, m_infoType);
}

void FundEntrustForm::requestFunds()
{
    // Runs when a look-up has named a fund, and again from the order button if the answer was
    // lost. The type sent here is what formReply compares with TYPE11104, and asked() has to
    // accompany each request because take() judges the answer by that wait.
    fundCatalogue()->request11104("0", "1", m_fundsType);
    m_fundsWait.asked();
}

void FundEntrustForm::iconAction()
{
    if (m_submission.isPending())
        return;
    // Lost answers are asked for again before the checks, so one tap both repeats a timed-out
    // look-up and lets checkFundFound hold the order back until it is answered. The funds do not
    // hold the order back: they are just shown in the confirmation.
    askFundInfoAgainIfLost(m_infoWait, m_code->text(), m_infoType);
    m_fundsWait.askAgainIfLost();
    if (!fundform::checkCodeAndValue(m_code->text(), m_amount->text(),
                                     m_kind == 0 ? QStringLiteral("  基金代码和认购金额必须填写。")
                                                 : QStringLiteral("  基金代码和申购金额必须填写。"))
        || !checkFundFound(m_infoWait, m_code->text()))
        return;
    closeAction();
    const QString amountLabel = m_kind == 0 ? QStringLiteral("认购金额") : QStringLiteral("申购金额");
    confirm(m_kind == 0 ? QStringLiteral("开放式基金认购确认信息") : QStringLiteral("开放式基金申购确认信息"),
            tradekit::orderConfirmationText({{QStringLiteral("基金代码"), m_code->text()},
                                             {QStringLiteral("基金名称"), m_name->text()},
                                             {amountLabel, m_amount->text()},
                                             {QStringLiteral("可用资金"), m_funds->text()}}));
}

bool FundEntrustForm::sendOrder()
{
    // Copied before anything is cleared, because sendFundOrder reads these members and not the
    // fields. A purchase empties its form right after the sending; a subscription keeps its fields
    // until orderReply or the message alert clears them.
    m_FundCode = m_code->text();
    m_Amount = m_amount->text();
    const bool sent = sendFundOrder(false);
    if (m_kind == 1)
        setClear();
    return sent;
}

bool FundEntrustForm::sendFundOrder(bool confirmed)
{
    // The first sending asks for the server's confirmation (1396 1); the
    // second one is the confirmed order (1515 1).
    return fundCatalogue()->request11900({.fundBusiness = QByteArray::number(m_kind), .fundCode = argument(m_FundCode),
        .amount = argument(m_Amount), .shares = "", .tag1097 = "", .tag1396 = confirmed ? "" : "1",
        .tag1515 = confirmed ? "1" : "0", .largeRedemption = ""});
}

void FundEntrustForm::orderReply(int number)
{
    if (!takeReply())
        return;
    const TradeCatalogue* c = fundCatalogue();
    // 11900 is the request's own number and arrives here for a failure; 11901 brings the answer.
    if (number == 11900) {
        showFailure();
        if (m_kind == 0)
            setClear();
        return;
    }
    // A server message is handled before the contract number: the order is not finished, so the
    // function ends here and leaves the clearing to otherAlertTapped.
    if (!c->KFJJ1208.isEmpty()) {
        tradekit::showOrderConfirmation(m_messageAlert, this, QStringLiteral("提示信息"), c->KFJJ1208);
        return;
    }
    // A purchase was already emptied in sendOrder; clearing it again here would wipe a code typed
    // while the reply was on its way.
    if (m_kind == 0)
        setClear();
    // A reply without a contract number is an accepted order all the same.
    showContract(c->KFJJ1042);
}

void FundEntrustForm::otherAlertTapped(AlertView& alert, int index)
{
    // Taps on other alerts of the form may come here too, so the alert is compared with the one
    // kept from orderReply.
    if (&alert != m_messageAlert.data())
        return;
    // Clearing before the resend is harmless, since sendFundOrder(true) takes the code and amount
    // from the copies. Index 1 confirms; another button just leaves the form empty.
    setClear();
    if (index == 1)
        resend([this] { return sendFundOrder(true); });
}

void FundEntrustForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* c = fundCatalogue();
    switch (number) {
    case 11917:
        if (!takeFundInfo(m_infoWait, m_infoType))
            return;
        // No value means that the look-up named no fund: the fields stay empty, no funds are
        // requested, and checkFundFound refuses the code at the button.
        if (const std::optional<fundform::FundInfo> info = takenFundInfo(m_infoWait)) {
            m_name->setText(info->name);
            m_nav->setText(info->nav);
            m_status->setText(info->status);
            requestFunds();
        }
        return;
    case 11105:
        // The type is tested first so that the && skips take() for another form's reply; taking it
        // would end this form's wait with an answer that is not its own.
        if (c->TYPE11104 == m_fundsType && m_fundsWait.take())
            m_funds->setText(tradekit::availableFunds());
        return;
    case 11916:
        if (takeFundInfo(m_infoWait, m_infoType))
            showFailure();
        return;
    case 11104:
        if (c->TYPE11104 == m_fundsType && m_fundsWait.take())
            showFailure();
        return;
    case 11900:
    case 11901:
        // Subscription, purchase and redemption share the 11900 request; FundEntrustType tells
        // whose reply this is.
        if (c->FundEntrustType == m_kind)
            orderReply(number);
        return;
    default:
        return;
    }
}

// ----- redemption

FundAtone::FundAtone() : FundForm(QStringLiteral("FundAtone"), QStringLiteral("基金赎回")) {}

void FundAtone::buildForm(View* content)
{
    m_tx0 = addField(content, QStringLiteral("基金代码"), rowY(0), FieldInput::Code);
    m_tx0->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_tx1 = addField(content, QStringLiteral("赎回份额"), rowY(1), FieldInput::Decimal);
    m_tx3 = addShownField(content, QStringLiteral("可赎份额"), rowY(3));
    m_tx4 = addShownField(content, QStringLiteral("基金名称"), rowY(4));
    m_tx5 = addShownField(content, QStringLiteral("基金净值"), rowY(5));
    m_tx6 = addShownField(content, QStringLiteral("基金状态"), rowY(6));
    addSubmitButton(content, QStringLiteral("确定"), RectF(140, 310, 80, 40));
    // Last: open, its list lies over the rows below it.
    m_tx2 = addChoice(content, QStringLiteral("巨额赎回"), rowY(2), {});
    // A code handed over before the view existed is looked up now. This has to follow the building
    // of the fields, because requestDataMethod clears and fills them.
    if (!m_pendingCode.isEmpty())
        requestDataMethod(m_pendingCode);
}

void FundAtone::viewWillAppear(bool animated)
{
    FundForm::viewWillAppear(animated);
    // Each appearance puts the choice back to its first row. Row and text are set together because
    // sendOrder reads the row while the confirmation shows the text; if they differed, the user
    // would confirm something other than what is sent.
    m_tx2->setList({QStringLiteral("巨额取消"), QStringLiteral("巨额顺延")});
    m_tx2->setCurrentRow(0);
    m_tx2->textField()->setText(QStringLiteral("巨额取消"));
}

void FundAtone::viewDidDisappear(bool animated)
{
    FundForm::viewDidDisappear(animated);
    clearFields({m_tx0, m_tx1, m_tx4, m_tx5, m_tx6});
    m_infoWait.forget();
    m_sharesWait.drop();
}

void FundAtone::requestDataMethod(const QString& code)
{
    if (!isViewLoaded()) {
        // Kept for the form's first building.
        m_pendingCode = code;
        return;
    }
    m_pendingCode.clear();
    // The old waits are ended before the new look-up starts; in the opposite order, forget() would
    // discard the look-up just begun. With a length of six, an eight-character code is cut to its
    // first six, and an empty one just empties the form.
    clearFields({m_tx4, m_tx5, m_tx6});
    m_infoWait.forget();
    m_sharesWait.drop();
    m_tx0->setText(code.left(kCodeLength));
    if (!code.isEmpty())
        askFundInfo(m_infoWait, m_tx0->text(), replytype::kFundInfoRedemption);
}

void FundAtone::stopEditing()
{
    // Only looked-up values go with the old code; the shares typed in m_tx1 are not part of this
    // clearing.
    const QString code = fundform::codeEdited(m_tx0, [this] {
        clearFields({m_tx4, m_tx5, m_tx6});
        m_infoWait.forget();
        m_sharesWait.drop();
    });
    if (!code.isNull())
        askFundInfo(m_infoWait, code, replytype::kFundInfoRedemption);
}

void FundAtone::requestShares()
{
    // The code is read from the field at this moment. That fits both callers: the reply just taken
    // for this code, and the order button, which asks again only for a complete code.
    fundCatalogue()->request11906(argument(m_tx0->text()), "0", "100", replytype::kFundHoldingsRedemption);
    m_sharesWait.asked();
}

void FundAtone::iconAction()
{
    if (m_submission.isPending())
        return;
    askFundInfoAgainIfLost(m_infoWait, m_tx0->text(), replytype::kFundInfoRedemption);
    m_sharesWait.askAgainIfLost();
    if (!fundform::checkCodeAndValue(m_tx0->text(), m_tx1->text(), QStringLiteral("  基金代码和赎回份额必须填写。"))
        || !checkFundFound(m_infoWait, m_tx0->text()))
        return;
    closeAction();
    confirm(QStringLiteral("开放式基金赎回确认信息"),
            tradekit::orderConfirmationText({{QStringLiteral("基金代码"), m_tx0->text()},
                                             {QStringLiteral("基金名称"), m_tx4->text()},
                                             {QStringLiteral("赎回份额"), m_tx1->text()},
                                             {QStringLiteral("巨额赎回"), m_tx2->textField()->text()},
                                             {QStringLiteral("可赎份额"), m_tx3->text()}}));
}

bool FundAtone::sendOrder()
{
    // Row 1 (巨额顺延) is sent as "1", anything else as "0". The request is built before the fields
    // are cleared, and no copies are kept because a redemption has no second sending.
    const QByteArray large = m_tx2->getSelectedRow() == 1 ? "1" : "0";
    const bool sent = fundCatalogue()->request11900({.fundBusiness = "2", .fundCode = argument(m_tx0->text()),
        .amount = "", .shares = argument(m_tx1->text()), .tag1097 = "", .tag1396 = "", .tag1515 = "",
        .largeRedemption = large});
    clearFields({m_tx0, m_tx1, m_tx4, m_tx5});
    m_infoWait.forget();
    m_sharesWait.drop();
    return sent;
}

void FundAtone::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* c = fundCatalogue();
    // The order's own replies are dealt with first, where FundEntrustType 2 marks a redemption;
    // the remaining numbers belong to the two queries.
    if (contractReply(number, 11900, c->FundEntrustType == 2, c->KFJJ1042))
        return;
    switch (number) {
    case 11917:
        if (!takeFundInfo(m_infoWait, replytype::kFundInfoRedemption))
            return;
        if (const std::optional<fundform::FundInfo> info = takenFundInfo(m_infoWait)) {
            m_tx4->setText(info->name);
            m_tx5->setText(info->nav);
            m_tx6->setText(info->status);
            requestShares();
        }
        return;
    case 11907:
        if (c->TYPE11906 == replytype::kFundHoldingsRedemption && m_sharesWait.take())
            m_tx3->setText(fundform::heldShares());
        return;
    case 11906:
        // A refused holdings query shows nothing; it ends the wait all the same.
        if (c->TYPE11906 == replytype::kFundHoldingsRedemption)
            (void)m_sharesWait.take();
        return;
    case 11916:
        if (takeFundInfo(m_infoWait, replytype::kFundInfoRedemption))
            showFailure();
        return;
    default:
        return;
    }
}

// ----- conversion

FundTransfer::FundTransfer() : FundForm(QStringLiteral("FundTransfer"), QStringLiteral("基金转换")) {}

void FundTransfer::buildForm(View* content)
{
    m_findView = makeScrollContent(content, 650);
    View* rows = m_findView;
    m_tx0 = addField(rows, QStringLiteral("转出代码"), rowY(0), FieldInput::Code, KeyboardType::Default);
    m_tx0->addTarget(Control::EditingChanged,
                     [this](Control&) { codeChanged(m_tx0, replytype::kFundInfoConversionOut); });
    m_tx1 = addShownField(rows, QStringLiteral("基金公司"), rowY(1));
    m_tx2 = addShownField(rows, QStringLiteral("转出基金"), rowY(2));
    m_tx3 = addField(rows, QStringLiteral("转入代码"), rowY(3), FieldInput::Code, KeyboardType::Default);
    m_tx3->addTarget(Control::EditingChanged,
                     [this](Control&) { codeChanged(m_tx3, replytype::kFundInfoConversionIn); });
    m_tx4 = addShownField(rows, QStringLiteral("转入基金"), rowY(4));
    m_tx5 = addShownField(rows, QStringLiteral("可转份额"), rowY(5));
    m_tx6 = addField(rows, QStringLiteral("转换份额"), rowY(6), FieldInput::Decimal, KeyboardType::Default);
    addSubmitButton(rows, QStringLiteral("确定"), RectF(140, 310, 80, 40));
    // The content is raised just for m_tx6, the lowest input of the form; the two code fields are
    // not registered.
    lift().setContent(m_findView, kEditOffset);
    lift().addFields({m_tx6});
}

void FundTransfer::codeChanged(TextField* field, int infoType)
{
    if (field->text().isEmpty())
        return;
    // Each side has its own wait, so editing one code leaves the other's look-up running. The
    // shares depend on the out code alone, which is why a change of the in code clears nothing but
    // its own name.
    tradekit::LookUpWait& wait = field == m_tx0.data() ? m_infoWait : m_inInfoWait;
    const QString code = fundform::codeEdited(field, [this, field, &wait] {
        wait.forget();
        if (field == m_tx0.data()) {
            clearFields({m_tx1, m_tx2});
            m_sharesWait.forget();
        } else {
            clearFields({m_tx4});
        }
    });
    if (code.isNull())
        return;
    m_str1090 = code;
    askFundInfo(wait, code, infoType);
}

void FundTransfer::setClear()
{
    // m_tx5 is emptied by drop(). The values kept for the confirmation are not touched, so a
    // resend does not depend on the fields.
    clearFields({m_tx0, m_tx1, m_tx2, m_tx3, m_tx4, m_tx6});
    m_infoWait.forget();
    m_inInfoWait.forget();
    m_sharesWait.drop();
}

void FundTransfer::requestShares()
{
    fundCatalogue()->request11906(argument(m_tx0->text()), "0", "100", replytype::kFundHoldingsConversion);
    m_sharesWait.asked();
}

void FundTransfer::viewDidDisappear(bool animated)
{
    FundForm::viewDidDisappear(animated);
    setClear();
}

void FundTransfer::iconAction()
{
    closeAction();
    if (m_submission.isPending())
        return;
    askFundInfoAgainIfLost(m_infoWait, m_tx0->text(), replytype::kFundInfoConversionOut);
    askFundInfoAgainIfLost(m_inInfoWait, m_tx3->text(), replytype::kFundInfoConversionIn);
    m_sharesWait.askAgainIfLost();
    const QString out = m_tx0->text();
    const QString in = m_tx3->text();
    using namespace tradekit::checktext;
    // An empty code meets both the missing and the length condition (0 is not 6), so the missing
    // entry stands before the length one. Both codes must also have found a fund, each judged by
    // its own wait.
    if (!tradekit::passChecks({{out.isEmpty(), missing(u"转出基金代码")},
                               {out.size() != kCodeLength, fullLength(u"转出基金代码", kCodeLength)},
                               {in.isEmpty(), missing(u"转入基金代码")},
                               {in.size() != kCodeLength, fullLength(u"转入基金代码", kCodeLength)},
                               {m_tx6->text().isEmpty(), missing(u"转换份额")},
                               m_infoWait.foundCheck(out, unknownFund()),
                               m_inInfoWait.foundCheck(in, unknownFund())}))
        return;
    // Both sendings read these copies, so later edits cannot change a confirmed order. Converting
    // 100 shares of 000001 into 000002 gives m_jjmoney 000001, m_kymoney 000002 and m_fundname
    // 100.
    m_jjmoney = out;
    m_kymoney = in;
    m_fundname = m_tx6->text();
    confirm(QStringLiteral("开放式基金转换确认信息"),
            tradekit::orderConfirmationText({{QStringLiteral("转出代码"), out},
                                             {QStringLiteral("转入代码"), in},
                                             {QStringLiteral("转换份额"), m_fundname}}));
}

bool FundTransfer::sendOrder()
{
    return sendTransfer(false);
}

bool FundTransfer::sendTransfer(bool confirmed)
{
    // The first sending asks for the server's confirmation (1396 1); the
    // confirmed conversion (1515 1) goes with the values of the confirmation.
    return fundCatalogue()->request11904(TradeCatalogue::Request11904{.fundCode = argument(m_jjmoney),
        .targetFund = argument(m_kymoney), .amount = argument(m_fundname), .shares = argument(m_fundname),
        .tag1396 = confirmed ? "" : "1", .tag1515 = confirmed ? "1" : ""});
}

void FundTransfer::otherAlertTapped(AlertView& alert, int index)
{
    if (&alert != m_messageAlert.data())
        return;
    // Whichever button closes the alert, the form is emptied afterwards; index 1 sends the
    // confirmed conversion first, from the kept copies.
    if (index == 1)
        resend([this] { return sendTransfer(true); });
    setClear();
    closeAction();
}

void FundTransfer::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* c = fundCatalogue();
    switch (number) {
    case 11917:
        // Both look-ups are answered by 11917, so the reply is offered to the out code first and
        // to the in code if the first does not take it. A reply taken for the out code that names
        // no fund ends there and does not reach the in code.
        if (takeFundInfo(m_infoWait, replytype::kFundInfoConversionOut)) {
            if (const std::optional<fundform::FundInfo> out = takenFundInfo(m_infoWait)) {
                m_tx1->setText(out->company);
                m_tx2->setText(out->name);
                requestShares();
            }
        } else if (takeFundInfo(m_inInfoWait, replytype::kFundInfoConversionIn)) {
            if (const std::optional<fundform::FundInfo> in = takenFundInfo(m_inInfoWait))
                m_tx4->setText(in->name);
        }
        return;
    case 11916:
        // A refused look-up shows nothing; it ends the wait all the same.
        if (!takeFundInfo(m_infoWait, replytype::kFundInfoConversionOut))
            (void)takeFundInfo(m_inInfoWait, replytype::kFundInfoConversionIn);
        return;
    case 11907:
        if (c->TYPE11906 == replytype::kFundHoldingsConversion && m_sharesWait.take())
            m_tx5->setText(fundform::heldShares());
        return;
    case 11906:
        // A refused holdings query shows nothing; it ends the wait all the same.
        if (c->TYPE11906 == replytype::kFundHoldingsConversion)
            (void)m_sharesWait.take();
        return;
    case 11904:
    case 11905:
        if (!orderAccepted(true, number == 11905))
            return;
        // A 1396 of "1" means the server wants a second confirmation, and the alert leads to
        // otherAlertTapped. With another value the message is final and is just shown.
        if (c->JJZH1396 == QLatin1String("1")) {
            tradekit::showOrderConfirmation(m_messageAlert, this, QStringLiteral("提示信息"), c->JJZH1208);
        } else {
            showMessage(c->JJZH1208);
        }
        return;
    default:
        return;
    }
}

// ----- dividend method

FundDividend::FundDividend() : FundForm(QStringLiteral("FundDividend"), QStringLiteral("分红方式")) {}

void FundDividend::buildForm(View* content)
{
    m_tx0 = addField(content, QStringLiteral("基金代码"), rowY(0), FieldInput::Code);
    m_tx0->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_tx1 = addShownField(content, QStringLiteral("基金名称"), rowY(1));
    addSubmitButton(content, QStringLiteral("确定"), RectF(140, 150, 80, 40));
    // Added after the button, as on the redemption form, so that its open list lies over what is
    // below it.
    m_tx2 = addChoice(content, QStringLiteral("分红方式"), rowY(2), {});
}

void FundDividend::viewWillAppear(bool animated)
{
    FundForm::viewWillAppear(animated);
    clearFields({m_tx0, m_tx1});
    m_infoWait.forget();
    m_tx2->setList({QStringLiteral("现金分红"), QStringLiteral("红利再投")});
    m_tx2->setCurrentRow(0);
    m_tx2->textField()->setText(QStringLiteral("现金分红"));
}

void FundDividend::viewDidDisappear(bool animated)
{
    FundForm::viewDidDisappear(animated);
    clearFields({m_tx0, m_tx1});
    m_infoWait.forget();
}

void FundDividend::stopEditing()
{
    // Any change of the code drops the name: a shortened code never goes
    // out under the name of the fund looked up before.
    m_tx1->setText(QString());
    m_infoWait.forget();
    const entrust::CodeEdit edit = entrust::codeEdit(m_tx0->text(), m_tx0->isEditing(), kCodeLength, kCodeLength);
    // Deleting one character of a complete code ends here: the name is already empty and the old
    // look-up forgotten, and iconAction refuses the five characters by their length.
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_tx0);
    m_tx0->setText(edit.code);
    askFundInfo(m_infoWait, edit.code, replytype::kFundInfoDividend);
}

void FundDividend::iconAction()
{
    closeAction();
    if (m_submission.isPending())
        return;
    askFundInfoAgainIfLost(m_infoWait, m_tx0->text(), replytype::kFundInfoDividend);
    if (!tradekit::passChecks({{m_tx0->text().isEmpty(), QStringLiteral("  基金代码没有填写！")},
                               {m_tx0->text().size() != kCodeLength,
                                tradekit::checktext::fullLength(u"基金代码", kCodeLength)},
                               m_infoWait.outCheck(m_tx0->text()),
                               {m_tx1->text().isEmpty(), QStringLiteral("  基金名称没有填写！")}}))
        return;
    confirm(QStringLiteral("开放基金分红方式确认信息"),
            QStringLiteral("基金代码：") + m_tx0->text() + u'\n' + QStringLiteral("基金名称：") + m_tx1->text() + u'\n'
                + QStringLiteral("分红方式：")
                + m_tx2->textField()->text() + u'\n' + QStringLiteral("   是否修改？") + u'\n');
}

bool FundDividend::sendOrder()
{
    // Row 1 (红利再投) is sent as "4", anything else as "1" (现金分红). Code and row are read before the
    // fields are cleared.
    const QByteArray method = m_tx2->getSelectedRow() == 1 ? "4" : "1";
    const bool sent = fundCatalogue()->request11914(argument(m_tx0->text()), method);
    clearFields({m_tx0, m_tx1});
    m_infoWait.forget();
    return sent;
}

void FundDividend::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (messageReply(number, 11914, true, fundCatalogue()->FHFS1208))
        return;
    if (number == 11916) {
        // A refused look-up shows nothing; it ends the wait all the same.
        (void)takeFundInfo(m_infoWait, replytype::kFundInfoDividend);
        return;
    }
    // The number is tested first, so an unrelated reply does not reach takeFundInfo and cannot end
    // the look-up.
    if (number != 11917 || !takeFundInfo(m_infoWait, replytype::kFundInfoDividend))
        return;
    // Without a fund the name stays empty, and that empty field is what makes iconAction refuse
    // the order.
    if (const std::optional<fundform::FundInfo> info = fundform::fundInfo())
        m_tx1->setText(info->name);
}

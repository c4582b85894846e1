/*
 * Order forms for listed funds, money-market funds, ETFs and fund splits and merges, all dealt
 * through a shareholder account. A complete code typed into a form starts a quote lookup; the
 * quote's arrival picks an account and asks for the funds, units or limit to show, and the submit
 * button then checks the fields, asks for confirmation and leaves sendOrder to build the request.
 * Replies come back through formReply as bare numbers, with their data in the shared
 * TradeCatalogue, so a form compares the catalogue's type with its own before it takes a value.
 * Wait objects guard the shown amounts: they are dropped when the code changes or the form is
 * cleared, so that a late reply does not fill in a value for another code. Accounts and their
 * markets are parallel lists in TradeDataEngine, joined only by row.
 */
#include "ui/trade-fund/ExchangeFundForms.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-fund/FundFormKit.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "util/Util.h"

namespace {

using fundform::argument;
using fundform::clearFields;
using fundform::showFailure;
using fundform::kCodeLength;

TradeCatalogue* exchangeCatalogue()
{
    return TradeCatalogue::Instance();
}

// The redeemable units of an 11147 reply: the first row's 1061 with a
// column configuration ("0" without rows; unchanged when the row has none),
// else the reply's 1061 ("0" when empty).
void showHeldUnits(TextField* field)
{
    const TradeCatalogue* c = exchangeCatalogue();
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(11147);
    // With no column configuration the reply is read as a single value and the catalogue's own
    // 1061 is used; only with one are the rows in CGMX11146 looked at.
    if (!pair || pair.headers->isEmpty()) {
        field->setText(c->GFCX1061.isEmpty() ? QStringLiteral("0") : c->GFCX1061);
        return;
    }
    if (c->CGMX11146.isEmpty()) {
        field->setText(QStringLiteral("0"));
        return;
    }
    // The test below is for null, not for empty: a tag the row lacks leaves the field alone, while
    // a tag that is there with an empty value blanks it.
    const QString units = WTRow::valueOfTag(c->CGMX11146.first(), u"1061");
    if (!units.isNull())
        field->setText(units);
}

QString closingQuestion()
{
    return QStringLiteral("   是否交易？");
}

} // namespace

// ----- the account list

AccountFundForm::AccountFundForm(const QString& name, const QString& title) : FundForm(name, title) {}

// Makes the caption and the drop-down and puts this form in as the list's delegate. m_accounts is
// set nowhere else here, so a form's buildForm has to call this before fillAccounts or
// chooseQuoteAccount runs, as those two use the list without a null check.
EntrustDropDownList* AccountFundForm::addAccountList(View* parent, const QString& caption, const RectF& frame,
                                                     const RectF& captionFrame)
{
    tradekit::makeLabel(parent, caption, captionFrame, 15);
    m_accounts = new EntrustDropDownList(frame);
    m_accounts->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_accounts->setDelegate(this);
    parent->addSubview(m_accounts);
    return m_accounts;
}

// Empties the list and loads the shareholder accounts again, with the first row selected. False
// means that no accounts could be shown; the list then stays empty with the selection at row 0.
bool AccountFundForm::fillAccounts()
{
    m_accounts->setCurrentRow(0);
    m_accounts->setList({});
    if (!tradekit::showShareholderAccounts(*m_accounts))
        return false;
    m_accounts->setCurrentRow(0);
    return true;
}

// The selected row, or -1 when there is no list or the row does not fit the account data. Both
// list sizes go into the test because callers index GDYD1019 and GDYD1021 with at(), which must
// not be given a row outside the list.
int AccountFundForm::accountRow() const
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int row = m_accounts ? m_accounts->getSelectedRow() : -1;
    return entrust::isAccountRow(row, {engine->GDYD1019.size(), engine->GDYD1021.size()}) ? row : -1;
}

// Moves the selection to an account that suits the quote's market. False means only that the
// account data is empty, and callers then stop handling the quote. When no row suits, the result
// is still true and the user's selection stays as it was.
bool AccountFundForm::chooseQuoteAccount(const QString& market)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return false;
    const int row = entrust::chooseAccount(entrust::AccountPolicy::FlaggedFirst, engine->GDYD1021, engine->GDYD1394,
                                           market, m_accounts->getSelectedRow(), engine->GDYD1019.size());
    if (row >= 0) {
        // Row and text have to change together: the market of an order is read by row, while the
        // money-market and ETF requests send the account as the text shown here.
        m_accounts->setCurrentRow(row);
        m_accounts->textField()->setText(engine->GDYD1019.value(row));
    }
    return true;
}

QString AccountFundForm::accountText() const
{
    return m_accounts ? m_accounts->textField()->text() : QString();
}

// Reads account and market from the same row, so that they belong together. On failure it shows
// the notice itself and leaves both arguments untouched, so callers just return. It serves twice
// per order: as a check before the confirmation, and again in sendOrder, where the row is read
// afresh.
bool AccountFundForm::orderAccount(QByteArray& account, QByteArray& market) const
{
    const int row = accountRow();
    if (row < 0) {
        tradekit::showNotice(tradekit::checktext::noAccount());
        return false;
    }
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    account = argument(engine->GDYD1019.at(row));
    market = argument(engine->GDYD1021.at(row));
    return true;
}

// ----- the code and its value

void CodeValueFundForm::setClear()
{
    // The shown funds or units in m_tx3 are not among the cleared fields, so they stay until a new
    // value arrives or the form blanks them itself.
    clearFields({m_tx1, m_tx2, m_tx4});
    // Without this, the answer to a request made for the cleared code could still be written into
    // m_tx3.
    m_valueWait.drop();
}

// Runs the checks in the order in which the user can mend them: code and amount filled in, quote
// found for that code, account selected. `missing` is the text for an empty code or amount.
bool CodeValueFundForm::orderReady(const QString& missing) const
{
    if (!fundform::checkCodeAndValue(m_tx1->text(), m_tx2->text(), missing)
        || !tradekit::passChecks({quoteFoundCheck(m_tx1->text())}))
        return false;
    QByteArray account;
    QByteArray market;
    // The two values are thrown away; the call is made for its check and its notice.
    return orderAccount(account, market);
}

// Asks for what m_tx3 shows: the available funds (11104) for a purchase, or the units held of the
// typed code (11146) for a redemption. The arguments are kept in m_valueAsk, and `type` comes back
// in the catalogue, where valueReply compares it.
void CodeValueFundForm::askForValue(bool redemption, int type, qsizetype accountBytes)
{
    m_valueAsk = {redemption, type, accountBytes};
    if (!redemption) {
        exchangeCatalogue()->request11104("0", "1", type);
    } else {
        const int row = accountRow();
        // Without a valid row the account goes out empty instead of indexing the list with -1. The
        // cut counts UTF-8 bytes, not characters: with 19 a longer account loses everything after
        // its 19th byte.
        exchangeCatalogue()->request11146(
            row < 0 ? QByteArray() : TradeDataEngine::Instance()->GDYD1019.at(row).toUtf8().left(accountBytes),
            argument(m_tx1->text()), "0", "1", type);
    }
    m_valueWait.asked();
}

// True means that the number belongs to the funds or holdings query, not that a value was shown. A
// reply of another type or direction therefore also returns true, and the caller looks no further
// at it.
bool CodeValueFundForm::valueReply(int number, bool redemption, int type)
{
    const TradeCatalogue* c = exchangeCatalogue();
    switch (number) {
    case 11105:
        // take() stands last in the condition on purpose: && stops at the first false part, so a
        // reply meant for another form cannot use up this form's wait.
        if (!redemption && c->TYPE11104 == type && m_valueWait.take())
            m_tx3->setText(tradekit::availableFunds());
        return true;
    case 11104:
        if (!redemption && c->TYPE11104 == type && m_valueWait.take())
            showFailure();
        return true;
    case 11147:
        if (redemption && c->TYPE11146 == type && m_valueWait.take())
            showHeldUnits(m_tx3);
        return true;
    case 11146:
        // A refused holdings query shows nothing; it ends the wait all the same.
        if (redemption && c->TYPE11146 == type)
            (void)m_valueWait.take();
        return true;
    default:
        return false;
    }
}

// ----- listed funds

namespace {

// The listed forms send at most 19 bytes of the account with the units'
// request.
constexpr qsizetype kListedAccountBytes = 19;

// What sets the three listed forms apart; the form code itself is shared and picks its row by
// m_kind. valueType has to suit the direction: a funds type for rows that pay money, a holdings
// type for the redemption row, as askForValue hands it to a different request for each.
struct ListedKind {
    const char16_t* title;
    const char16_t* amountCaption;
    tradekit::FieldInput amountInput;  // money, or the units redeemed
    const char16_t* valueCaption;
    const char16_t* button;
    int quoteType;
    int valueType;           // the funds (11104) or holdings (11146) type
    const char* business;    // 1026 of 12018
    int orderType;
    const char16_t* confirmTitle;
    const char16_t* missing;
};

// The order of the rows is fixed: it has to match the names in the ListedFundForm constructor, and
// the code tests m_kind == 2 for redemption. Kind 2, for example, gives the name IFundAtone, takes
// units instead of money and sends business "1".
const ListedKind kListedKinds[] = {
    {u"场内认购", u"认购金额", tradekit::FieldInput::Money, u"可用资金", u"认  购", replytype::kQuoteListedSubscription,
     replytype::kFundsListedSubscription, "2", replytype::kListedFundSubscription, u"场内基金认购确认信息",
     u"  基金代码和认购金额必须填写。"},
    {u"场内申购", u"申购金额", tradekit::FieldInput::Money, u"可用资金", u"申  购", replytype::kQuoteListedPurchase,
     replytype::kFundsListedPurchase, "0", replytype::kListedFundPurchase, u"场内基金申购确认信息",
     u"  基金代码和申购金额必须填写。"},
    {u"场内赎回", u"赎回份额", tradekit::FieldInput::Decimal, u"可赎份额", u"赎  回", replytype::kQuoteListedRedemption,
     replytype::kHoldingsListedRedemption, "1", replytype::kListedFundRedemption, u"场内基金赎回确认信息",
     u"  基金代码和赎回金额必须填写。"},
};

} // namespace

// kind must be 0, 1 or 2, since the table is indexed with it unchecked.
ListedFundForm::ListedFundForm(int kind)
    : CodeValueFundForm(QStringList{QStringLiteral("IFundEntrustRG"), QStringLiteral("IFundEntrustSG"),
                                  QStringLiteral("IFundAtone")}
                          .value(kind),
                      QString::fromUtf16(kListedKinds[kind].title)),
      m_kind(kind)
{
}

void ListedFundForm::buildForm(View* content)
{
    const ListedKind& kind = kListedKinds[m_kind];
    m_tx1 = addField(content, QStringLiteral("基金代码"), rowY(1), FieldInput::Code, KeyboardType::NumberPad);
    // Runs on every change of the text; stopEditing itself decides whether the code is ready to be
    // looked up.
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_tx2 = addField(content, QString::fromUtf16(kind.amountCaption), rowY(2), kind.amountInput);
    m_tx2->setClearsOnBeginEditing(true);
    m_tx3 = addShownField(content, QString::fromUtf16(kind.valueCaption), rowY(3));
    m_tx4 = addShownField(content, QStringLiteral("基金名称"), rowY(4));
    addSubmitButton(content, QString::fromUtf16(kind.button), RectF(120, 220, 80, 40));
    addAccountList(content, QStringLiteral("股东账号"), RectF(90, rowY(0), 190, 30), RectF(5, rowY(0), 80, 30));
}

void ListedFundForm::viewWillAppear(bool animated)
{
    AccountFundForm::viewWillAppear(animated);
    if (m_accounts->listView())
        m_accounts->listView()->reloadData();
    fillAccounts();
    // The two purchase forms start with the funds blank, since the amount may have changed while
    // the form was away. The redemption form leaves its field as it stands.
    if (m_kind != 2)
        m_tx3->setText(QString());
}

void ListedFundForm::viewDidDisappear(bool animated)
{
    AccountFundForm::viewDidDisappear(animated);
    m_accounts->setCurrentRow(0);
    m_accounts->textField()->setText(QString());
    setClear();
    // The value belongs to the last quote and setClear does not touch it, so it is dropped here,
    // before the form is used again.
    m_1003.clear();
}

// codeEdited runs the callback when what is shown no longer belongs to the typed code, and returns
// a null string as long as there is nothing to look up. The amount in m_tx2 survives a change of
// code here, unlike in the money-market form.
void ListedFundForm::stopEditing()
{
    const QString code = fundform::codeEdited(m_tx1, [this] {
        m_valueWait.drop();
        clearFields({m_tx4});
    });
    if (!code.isNull())
        lookUpQuote(code);
}

// Submit is ignored while an order is still pending, which keeps a second tap from sending it
// twice. A quote or value whose reply was lost is asked for again before the checks, so a tap that
// fails them still gets the form moving.
void ListedFundForm::iconAction()
{
    if (m_submission.isPending())
        return;
    lookUpQuoteAgainIfLost(m_tx1->text());
    m_valueWait.askAgainIfLost();
    const ListedKind& kind = kListedKinds[m_kind];
    if (!orderReady(QString::fromUtf16(kind.missing)))
        return;
    closeAction();
    confirm(QString::fromUtf16(kind.confirmTitle),
            tradekit::orderConfirmationText({{QStringLiteral("基金代码"), m_tx1->text()},
                                             {QStringLiteral("基金名称"), m_tx4->text()},
                                             {QString::fromUtf16(kind.amountCaption), m_tx2->text()},
                                             {QString::fromUtf16(kind.valueCaption), m_tx3->text()}}));
}

// Called for the confirmed order. False without a request means that the account is no longer
// valid; orderAccount has then shown the notice.
bool ListedFundForm::sendOrder()
{
    const ListedKind& kind = kListedKinds[m_kind];
    QByteArray account;
    QByteArray market;
    if (!orderAccount(account, market))
        return false;
    // The amount field always goes out as the quantity, whether it holds money (kinds 0 and 1) or
    // units (kind 2), and the price stays empty. m_1003 comes from the quote that this form
    // received.
    const bool sent = exchangeCatalogue()->request12018({.business = kind.business, .accountType = market,
        .shareholderAccount = account, .exchange = argument(m_1003), .code = argument(m_tx1->text()), .price = "",
        .quantity = argument(m_tx2->text())}, kind.orderType);
    // Has to follow the request, which reads its code and amount from the fields cleared here.
    // They are cleared even if the request reports failure.
    setClear();
    return sent;
}

int ListedFundForm::quoteType() const
{
    return kListedKinds[m_kind].quoteType;
}

// The account is chosen before the value is asked for, because a redemption asks for the holdings
// of the selected row. Without account data only m_1003 is kept: the name stays blank and no value
// is requested.
void ListedFundForm::quoteArrived()
{
    m_1003 = tradekit::quoteText(1003);
    // The market in 1021 of the quote steers the choice of account.
    if (!chooseQuoteAccount(tradekit::quoteText(1021)))
        return;
    m_tx4->setText(tradekit::quoteText(1037));
    askForValue(m_kind == 2, kListedKinds[m_kind].valueType, kListedAccountBytes);
}

void ListedFundForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const ListedKind& kind = kListedKinds[m_kind];
    const TradeCatalogue* c = exchangeCatalogue();
    // The value query is tried first, then the order's own reply; either one ends the handling.
    // The order reply counts as this form's only if its type matches, as the three listed forms
    // share request 12018.
    if (valueReply(number, m_kind == 2, kind.valueType)
        || contractReply(number, 12018, c->TYPE12018 == kind.orderType, c->CNJJ1042))
        return;
    // Without a quote the funds still show.
    if (number == 11102 && c->SearchHQType == kind.quoteType && m_kind != 2)
        askForValue(false, kind.valueType, kListedAccountBytes);
}

// ----- money-market funds

MoneyFundForm::MoneyFundForm(const QString& name, bool redemption)
    : CodeValueFundForm(name, redemption ? QStringLiteral("货币基金赎回") : QStringLiteral("货币基金申购")),
      m_redemption(redemption)
{
}

IHBFundEntrustRG::IHBFundEntrustRG() : MoneyFundForm(QStringLiteral("IHBFundEntrustRG"), false) {}

// The redemption form differs from the purchase form by this flag and by its applyKind.
IHBFundEntrustSH::IHBFundEntrustSH() : MoneyFundForm(QStringLiteral("IHBFundEntrustSH"), true) {}

void MoneyFundForm::buildForm(View* content)
{
    m_tx1 = addField(content, QStringLiteral("基金代码"), 50, FieldInput::Code, KeyboardType::NumberPad);
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_tx4 = addShownField(content, QStringLiteral("基金名称"), 90);
    m_tx3 = addShownField(content, m_redemption ? QStringLiteral("可用份额") : QStringLiteral("可用资金"), 130);
    // Caption and submit title are left empty here because they depend on the kind, which
    // applyKind settles each time the form appears.
    m_ts2 = addCaption(content, QString(), 170);
    m_tx2 = addField(content, QString(), 170, m_redemption ? FieldInput::Decimal : FieldInput::Money,
                     m_redemption ? KeyboardType::NumberPad : KeyboardType::NumbersAndPunctuation);
    m_tx2->setClearsOnBeginEditing(true);
    addSubmitButton(content, QString(), RectF(40, 220, 80, 40));
    Button* clear = tradekit::makeButton(content, QStringLiteral("清  空"), RectF(180, 220, 80, 40));
    clear->titleLabel()->setFont(Fonts::boldSystemFont(15));
    clear->setTag(1);
    // Clears the code, name and amount and drops the wait; the account selection and the shown
    // funds or units stay.
    clear->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });
    addAccountList(content, QStringLiteral("股东账号"), RectF(90, 10, 190, 30), RectF(5, 10, 80, 30));
}

// Turns the kind handed over in m_viewtype into texts and business: 0 is a purchase (business "0",
// with the code check in iconAction), 1 a subscription (business "2", without it). A value that
// was never set counts as 0.
void IHBFundEntrustRG::applyKind()
{
    // An opener that hands nothing over keeps the kind of the last one.
    m_kind = m_viewtype.isValid() ? m_viewtype.toInt() : 0;
    m_prefixCheck = m_kind == 0;
    if (m_kind == 0 || m_kind == 1) {
        setTitle(m_kind == 0 ? QStringLiteral("货币基金申购") : QStringLiteral("货币基金认购"));
        m_amountCaption = m_kind == 0 ? QStringLiteral("申购金额") : QStringLiteral("认购金额");
        m_submit->setTitle(m_kind == 0 ? QStringLiteral("申购") : QStringLiteral("认购"));
        m_business = m_kind == 0 ? QStringLiteral("0") : QStringLiteral("2");
    } else {
        m_amountCaption.clear();
        m_submit->setTitle(QString());
        // An empty business marks a kind that cannot be ordered: iconAction returns on it before
        // any check or request.
        m_business.clear();
    }
}

// Redemption has a single kind, so the values are fixed. The title was already given in the
// constructor.
void IHBFundEntrustSH::applyKind()
{
    m_amountCaption = QStringLiteral("赎回份额");
    m_submit->setTitle(QStringLiteral("赎  回"));
    m_business = QStringLiteral("1");
}

void MoneyFundForm::viewWillAppear(bool animated)
{
    AccountFundForm::viewWillAppear(animated);
    applyKind();
    // Has to come after applyKind, which sets the caption for this appearance.
    m_ts2->setText(m_amountCaption);
    setClear();
    fillAccounts();
}

void MoneyFundForm::viewDidDisappear(bool animated)
{
    AccountFundForm::viewDidDisappear(animated);
    m_accounts->setCurrentRow(0);
    setClear();
}

// Works like the listed form's stopEditing but also clears the amount, so an amount typed for one
// fund is not carried over to the next.
void MoneyFundForm::stopEditing()
{
    const QString code = fundform::codeEdited(m_tx1, [this] {
        m_valueWait.drop();
        clearFields({m_tx2, m_tx4});
    });
    if (code.isNull())
        return;
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    lookUpQuote(code);
}

void MoneyFundForm::iconAction()
{
    closeAction();
    // The second condition covers the kinds for which applyKind left no business.
    if (m_submission.isPending() || m_business.isEmpty())
        return;
    lookUpQuoteAgainIfLost(m_tx1->text());
    m_valueWait.askAgainIfLost();
    const QString code = m_tx1->text();
    // Only the purchase kind sets m_prefixCheck. A code that codeInclude519 turns down ends here
    // with its own alert, ahead of the general checks in orderReady.
    if (m_prefixCheck && !Util::codeInclude519(code)) {
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("此功能不支持该代码交易"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
        return;
    }
    if (!orderReady(m_redemption ? QStringLiteral("  基金代码和赎回份额必须填写。")
                                 : QStringLiteral("  基金代码和认购金额必须填写。")))
        return;
    if (m_redemption) {
        confirm(QStringLiteral("货币基金赎回确认信息"),
                tradekit::orderConfirmationText({{QStringLiteral("基金代码"), m_tx1->text()},
                                                 {QStringLiteral("基金名称"), m_tx4->text()},
                                                 {QStringLiteral("赎回份额"), m_tx2->text()},
                                                 {QStringLiteral("可用份额"), m_tx3->text()}}));
    } else {
        // Put together by hand, because the amount's caption varies with the kind and the text
        // ends with its own question.
        confirm(QStringLiteral("货币基金申购确认信息"),
                QStringLiteral("基金代码：") + m_tx1->text() + u'\n' + QStringLiteral("基金名称：") + m_tx4->text() + u'\n'
                    + m_amountCaption + u':' + m_tx2->text() + u'\n'
                    + QStringLiteral("可用资金：") + m_tx3->text() + u'\n' + closingQuestion() + u'\n');
    }
}

bool MoneyFundForm::sendOrder()
{
    QByteArray account;
    QByteArray market;
    if (!orderAccount(account, market))
        return false;
    // The market comes from the selected row and the account from the drop-down's text, so the
    // account read by orderAccount is not used here. Purchase and subscription share one order
    // type and differ only in the business sent.
    const bool sent = exchangeCatalogue()->request12342({.business = m_business.toLatin1(), .accountType = market,
        .shareholderAccount = argument(accountText()), .code = argument(m_tx1->text()),
        .quantity = argument(m_tx2->text()), .tag1945 = "1"},
        m_redemption ? replytype::kMoneyFundRedemption : replytype::kMoneyFundPurchase);
    setClear();
    return sent;
}

int MoneyFundForm::quoteType() const
{
    return m_redemption ? replytype::kQuoteMoneyFundRedemption : replytype::kQuoteMoneyFundPurchase;
}

void MoneyFundForm::quoteArrived()
{
    if (!chooseQuoteAccount(tradekit::quoteText(1021)))
        return;
    m_tx4->setText(tradekit::quoteText(1037));
    // The limit of 99 bytes, against 19 in the listed forms, leaves an account of ordinary length
    // whole. It matters only for redemption, as the funds request carries no account.
    askForValue(m_redemption, valueType(), 99);
}

// Used both for asking and for recognising the reply. The two have to agree, or valueReply would
// pass over the answer and the field would stay blank.
int MoneyFundForm::valueType() const
{
    return m_redemption ? replytype::kHoldingsMoneyFundRedemption : replytype::kFundsMoneyFund;
}

void MoneyFundForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* c = exchangeCatalogue();
    const int orderType = m_redemption ? replytype::kMoneyFundRedemption : replytype::kMoneyFundPurchase;
    // Here the value is requested only from quoteArrived or a repeat; unlike the listed forms, a
    // failed quote does not bring up the funds.
    if (!valueReply(number, m_redemption, valueType()))
        contractReply(number, 12342, c->TYPE12342 == orderType, c->TFJJ1042);
}

// ----- ETF

namespace {

// Texts and request values of one ETF form. An order takes two business codes: limitBusiness goes
// with the query for the upper limit, business with the order itself, and both requests carry the
// same etfKind.
struct EtfKind {
    const char16_t* title;
    const char16_t* limitCaption;
    const char16_t* unitsCaption;
    const char16_t* button;
    const char* limitBusiness;  // 1026 of 12124
    const char* etfKind;        // 1906
    const char* business;       // 1026 of 12424
    const char16_t* confirmTitle;
    const char16_t* question;
};

// Indexed by list type. Rows 3 and 4 repeat rows 1 and 2 except for the title and the 1906 value,
// "4" instead of "1": list type 4, for example, queries its limit with "33" and orders with "1",
// just as type 2 does.
const EtfKind kEtfKinds[] = {
    {u"ETF网上认购", u"认购上限", u"认购份额", u"认购", "42", "1", "2", u"认购确认", u"   是否认购？"},
    {u"ETF申购", u"申购上限", u"申购份额", u"申购", "32", "1", "0", u"申购确认", u"   是否申购？"},
    {u"ETF赎回", u"赎回上限", u"赎回份额", u"赎回", "33", "1", "1", u"赎回确认", u"   是否赎回？"},
    {u"货币ETF申购", u"申购上限", u"申购份额", u"申购", "32", "4", "0", u"申购确认", u"   是否申购？"},
    {u"货币ETF赎回", u"赎回上限", u"赎回份额", u"赎回", "33", "4", "1", u"赎回确认", u"   是否赎回？"},
};

// A list type outside the table, such as -1 or 5, falls back to row 0. The 5 is the number of rows
// and has to grow with the table.
const EtfKind& etfKind(int listType)
{
    return kEtfKinds[listType >= 0 && listType < 5 ? listType : 0];
}

} // namespace

EtfFundAtone::EtfFundAtone() : AccountFundForm(QStringLiteral("EtfFundAtone"), QStringLiteral("ETF赎回")) {}

void EtfFundAtone::buildForm(View* content)
{
    // The content is made taller than the view by kEditOffset, the same offset the lift gets
    // below, which leaves room to move the fields up while they are edited.
    m_subview = makeScrollContent(content, content->bounds().height() + kEditOffset);
    View* rows = m_subview;
    const auto caption = [rows](const QString& text, qreal y) {
        return tradekit::makeLabel(rows, text, RectF(15, y, 80, 40), 15);
    };
    caption(QStringLiteral("ETF代码:"), 60);
    m_tfStockCode = addField(rows, QString(), 60, FieldInput::Code, KeyboardType::NumberPad);
    // addField places the field by its own layout; the frame is set afterwards to line it up with
    // the captions made here.
    m_tfStockCode->setFrame(RectF(105, 60, 110, 35));
    m_tfStockCode->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_lbStockName = tradekit::makeLabel(rows, QString(), RectF(215, 60, 80, 40), 15);
    caption(QStringLiteral("可用资金:"), 105);
    m_tfAvailbaleFunds = addShownField(rows, QString(), 105);
    m_tfAvailbaleFunds->setFrame(RectF(105, 105, 190, 35));
    // This label and m_unitsLabel are kept because viewWillAppear rewrites them for the kind; the
    // texts given here are only starting values.
    m_limitLabel = caption(QStringLiteral("赎回上限:"), 150);
    m_tfAtonelimit = addShownField(rows, QString(), 150);
    m_tfAtonelimit->setFrame(RectF(105, 150, 190, 35));
    m_unitsLabel = caption(QStringLiteral("赎回份额:"), 195);
    m_tfAtoneFunds = addField(rows, QString(), 195, FieldInput::Decimal);
    m_tfAtoneFunds->setFrame(RectF(105, 195, 190, 35));
    m_tfAtoneFunds->setClearsOnBeginEditing(true);
    Button* submit = addSubmitButton(rows, QStringLiteral("赎回"), RectF(15, 240, 140, 35));
    submit->setTag(1);
    lift().setContent(m_subview, kEditOffset);
    lift().addFields({m_tfStockCode, m_tfAtoneFunds});
    Button* clear = tradekit::makeButton(rows, QStringLiteral("清空"), RectF(175, 240, 140, 35));
    clear->setTag(2);
    clear->addTarget(Control::TouchUpInside, [this](Control&) {
        m_tfAtoneFunds->resignFirstResponder();
        setClear();
    });
    addAccountList(rows, QStringLiteral("股东账号:"), RectF(105, 15, 190, 35), RectF(15, 15, 80, 40));
    // The captions above were made without a field beside them.
    for (TextField* field : {m_tfAvailbaleFunds.data(), m_tfAtonelimit.data()})
        field->setAlpha(0.6);
}

// Also used after an order has been sent. The wait is forgotten along with the fields, so that a
// limit still under way is not written into a cleared form. The account stays selected.
void EtfFundAtone::setClear()
{
    clearFields({m_tfStockCode, m_tfAvailbaleFunds, m_tfAtonelimit, m_tfAtoneFunds});
    m_lbStockName->setText(QString());
    m_maximumWait.forget();
}

void EtfFundAtone::viewWillAppear(bool animated)
{
    AccountFundForm::viewWillAppear(animated);
    // Read again at each appearance, since the same form serves all five kinds. A value that was
    // never set gives 0, the online subscription, whatever title the constructor passed.
    m_listType = m_listTypeValue.isValid() ? m_listTypeValue.toInt() : 0;
    const EtfKind& kind = etfKind(m_listType);
    setTitle(QString::fromUtf16(kind.title));
    m_limitLabel->setText(QString::fromUtf16(kind.limitCaption));
    m_unitsLabel->setText(QString::fromUtf16(kind.unitsCaption));
    m_submit->setTitle(QString::fromUtf16(kind.button));
    fillAccounts();
}

void EtfFundAtone::viewDidDisappear(bool animated)
{
    AccountFundForm::viewDidDisappear(animated);
    setClear();
    m_accounts->textField()->setText(QString());
    m_accounts->setCurrentRow(0);
}

void EtfFundAtone::stopEditing()
{
    const QString text = m_tfStockCode->text();
    if (text.isEmpty())
        return;
    const entrust::CodeEdit edit = entrust::codeEdit(text, m_tfStockCode->isEditing(), kCodeLength, kCodeLength);
    // Name, funds, limit and units go as soon as the code is incomplete or a new lookup begins. A
    // full code that needs no lookup leaves them in place, so an event that changes nothing does
    // not wipe the form.
    if (text.size() != kCodeLength || edit.lookUp) {
        m_lbStockName->setText(QString());
        clearFields({m_tfAtoneFunds, m_tfAtonelimit, m_tfAvailbaleFunds});
        m_maximumWait.forget();
    }
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_tfStockCode);
    lift().drop();
    // Puts back the code as codeEdit returned it, so that the limit request and the order, which
    // read the field, use the same code as the quote.
    m_tfStockCode->setText(edit.code);
    lookUpQuote(edit.code);
}

void EtfFundAtone::iconAction()
{
    m_tfAtoneFunds->resignFirstResponder();
    if (m_submission.isPending())
        return;
    lookUpQuoteAgainIfLost(m_tfStockCode->text());
    // A lost limit can be recognised by what maximumTimedOut left in the limit field. It is
    // requested again only for a full code, since the request reads the code from the field.
    if (m_tfStockCode->text().size() == kCodeLength && tradekit::MaximumWait::wasLost(*m_tfAtonelimit))
        requestLimit();
    if (!tradekit::passChecks({{m_tfStockCode->text().isEmpty() || m_tfAtoneFunds->text().isEmpty(),
                                QStringLiteral("  ETF代码和交易份额都必须填写。")},
                               quoteFoundCheck(m_tfStockCode->text())}))
        return;
    QByteArray account;
    QByteArray market;
    // Only checks that a valid account is selected; the confirmation below shows the drop-down's
    // text.
    if (!orderAccount(account, market))
        return;
    const EtfKind& kind = etfKind(m_listType);
    const QString limit = QString::fromUtf16(kind.limitCaption);
    const QString units = QString::fromUtf16(kind.unitsCaption);
    const QString text = QStringLiteral("股东账号：") + accountText() + u'\n' + QStringLiteral("ETF代码：")
        + m_tfStockCode->text() + u'\n' + QStringLiteral("代码名称：") + m_lbStockName->text() + u'\n'
        + QStringLiteral("可用资金：") + m_tfAvailbaleFunds->text() + u'\n' + limit + QStringLiteral("：")
        + m_tfAtonelimit->text() + u'\n' + units + QStringLiteral("：") + m_tfAtoneFunds->text() + u'\n' + u'\n'
        + QString::fromUtf16(kind.question) + u'\n';
    confirm(QString::fromUtf16(kind.confirmTitle), text);
}

bool EtfFundAtone::sendOrder()
{
    QByteArray account;
    QByteArray market;
    if (!orderAccount(account, market))
        return false;
    const EtfKind& kind = etfKind(m_listType);
    const bool sent = exchangeCatalogue()->request12424({.etfKind = kind.etfKind,
        .code = argument(m_tfStockCode->text()), .business = kind.business, .accountType = market,
        .shareholderAccount = argument(accountText()), .quantity = argument(m_tfAtoneFunds->text())},
        replytype::kEtfOrder);
    // The request has already copied what it needs from the fields, so they can be cleared
    // whatever the result.
    setClear();
    return sent;
}

int EtfFundAtone::quoteType() const
{
    return replytype::kQuoteEtf;
}

void EtfFundAtone::quoteArrived()
{
    // The name in the form's own text colour: no move colour reads on the
    // light top of the slate behind it.
    m_lbStockName->setText(tradekit::quoteText(1037));
    m_lbStockName->setTextColor(palette::kFormText);
    // Kept in a member because requestLimit also runs later from iconAction, when a lost limit is
    // asked for again, and needs the price of this quote then too.
    m_quotedPrice = entrust::proposedPrice(false, tradekit::quoteText(1167), QString(), tradekit::quoteText(1181),
                                           tradekit::quoteText(1178));
    // Without account data the name is still shown, but no limit is requested.
    if (!chooseQuoteAccount(tradekit::quoteText(1021)))
        return;
    requestLimit();
}

// Asks for the upper limit and the funds in one request, for the account chosen and the price
// quoted. Both have to be settled first, which is why quoteArrived calls it last. Without a valid
// row the account type goes out empty.
void EtfFundAtone::requestLimit()
{
    const int row = accountRow();
    const EtfKind& kind = etfKind(m_listType);
    exchangeCatalogue()->requestETF12124({.business = kind.limitBusiness,
        .accountType = row < 0 ? QByteArray() : argument(TradeDataEngine::Instance()->GDYD1021.at(row)),
        .shareholderAccount = argument(accountText()), .code = argument(m_tfStockCode->text()),
        .price = argument(m_quotedPrice), .currency = "0", .debtContract = "", .etfKind = kind.etfKind},
        replytype::kAmountEtf);
    // Starts the wait that ends either in formReply, with an answer, or in maximumTimedOut,
    // without one.
    m_maximumWait.await();
}

void EtfFundAtone::maximumTimedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_tfStockCode->text().size() != kCodeLength)
        return;
    tradekit::MaximumWait::showLost(*m_tfAtonelimit, view(), *m_tfAvailbaleFunds);
}

void EtfFundAtone::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* c = exchangeCatalogue();
    if (contractReply(number, 12424, c->TYPE12424 == replytype::kEtfOrder, c->Fun12424No1042))
        return;
    // The refusal (12124) answers the request as the amounts (12125) do.
    if (c->type12124 != replytype::kAmountEtf || (number != 12124 && number != 12125) || !m_maximumWait.accept())
        return;
    m_maximumWait.answered();
    if (number == 12124) {
        // A refusal clears both fields, so no limit or funds from an earlier request remain beside
        // the code.
        clearFields({m_tfAtonelimit, m_tfAvailbaleFunds});
    } else if (number == 12125) {
        m_tfAtonelimit->setText(c->Fun12124No1462);
        m_tfAvailbaleFunds->setText(c->Fun12124No1078);
    }
}

// ----- split and merge

FundMergedSplits::FundMergedSplits() : FundForm(QStringLiteral("FundMergedSplits"), QStringLiteral("基金拆分"))
{
    // Only the text shown while sending is this form's own; the other two are shared with the
    // other order forms.
    m_submission.setTexts({QStringLiteral("  委托提交中，请稍后......"), fundform::orderTexts().timedOut,
                           fundform::orderTexts().sentOnly});
}

void FundMergedSplits::buildForm(View* content)
{
    View* rows = makeScrollContent(content, content->bounds().height());
    m_jjdm = addField(rows, QStringLiteral("基金代码"), rowY(0), FieldInput::Code, KeyboardType::NumberPad);
    m_jjdm->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_jjmc = addShownField(rows, QStringLiteral("基金名称"), rowY(1));
    m_kyfe = addShownField(rows, QStringLiteral("可用份额"), rowY(2));
    m_ts4 = addCaption(rows, QStringLiteral("操作份额"), rowY(3));
    m_czfe = addField(rows, QString(), rowY(3), FieldInput::Decimal, KeyboardType::NamePhonePad);
    m_czfe->setClearsOnBeginEditing(true);
    addSubmitButton(rows, QStringLiteral("确定"), RectF(140, 190, 80, 40));
}

void FundMergedSplits::viewWillAppear(bool animated)
{
    FundForm::viewWillAppear(animated);
    // 70 is a split and 71 a merge. The number is not only for the texts: it goes out as the
    // business of both the units query and the order. Another value leaves title and caption as
    // they were.
    m_listType = m_listTypeValue.toInt();
    if (m_listType == 70 || m_listType == 71) {
        setTitle(m_listType == 70 ? QStringLiteral("基金拆分") : QStringLiteral("基金合并"));
        m_ts4->setText(m_listType == 70 ? QStringLiteral("拆分份额") : QStringLiteral("合并份额"));
    }
}

void FundMergedSplits::viewDidDisappear(bool animated)
{
    FundForm::viewDidDisappear(animated);
    // The account, market and 1003 of the last quote are not cleared; the next quote handled with
    // account data overwrites them.
    clearFields({m_jjdm, m_jjmc, m_kyfe, m_czfe});
    m_maximumWait.forget();
}

// Only the name and the available units are cleared when the code changes; the amount typed for
// the operation stays.
void FundMergedSplits::stopEditing()
{
    const entrust::CodeEdit edit = entrust::codeEdit(m_jjdm->text(), m_jjdm->isEditing(), kCodeLength, kCodeLength);
    if (edit.clear || edit.lookUp) {
        // Nothing of the old code's quote or units goes with another.
        clearFields({m_jjmc, m_kyfe});
        m_maximumWait.forget();
    }
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_jjdm);
    m_jjdm->setText(edit.code);
    lookUpQuote(edit.code);
}

void FundMergedSplits::iconAction()
{
    if (m_submission.isPending())
        return;
    lookUpQuoteAgainIfLost(m_jjdm->text());
    if (m_jjdm->text().size() == kCodeLength && tradekit::MaximumWait::wasLost(*m_kyfe))
        requestUnits();
    using namespace tradekit::checktext;
    // The order matters: an empty code meets both of the first two conditions, so the message
    // about a missing code has to stand ahead of the one about its length.
    if (!tradekit::passChecks({{m_jjdm->text().isEmpty(), missing(u"基金代码")},
                               {m_jjdm->text().size() != kCodeLength, wholeCode(u"基金代码", kCodeLength)},
                               {m_czfe->text().isEmpty(), missing(u"交易份额")},
                               quoteFoundCheck(m_jjdm->text())}))
        return;
    closeAction();
    confirm(QStringLiteral("确认信息"), tradekit::orderConfirmationText({{QStringLiteral("基金名称"), m_jjmc->text()},
                                                                    {QStringLiteral("基金代码"), m_jjdm->text()},
                                                                    {QStringLiteral("可用份额"), m_kyfe->text()},
                                                                    {QStringLiteral("操作份额"), m_czfe->text()}}));
}

// There is no account list on this form, so account and market are the ones quoteArrived stored.
// The fields are not cleared after sending and keep their values until the form disappears.
bool FundMergedSplits::sendOrder()
{
    // The 1003 of this form's own quote, not of whatever quote came last.
    return exchangeCatalogue()->request11116({.business = QByteArray::number(m_listType),
        .accountType = argument(m_market), .shareholderAccount = argument(m_account), .exchange = argument(m_1003),
        .code = argument(m_jjdm->text()), .price = "", .tag1029 = "1", .quantity = argument(m_czfe->text())},
        replytype::kSplitMergeOrder);
}

int FundMergedSplits::quoteType() const
{
    return replytype::kQuoteSplitMerge;
}

void FundMergedSplits::quoteArrived()
{
    m_jjmc->setText(tradekit::quoteText(1037));
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return;
    const QString market = tradekit::quoteText(1021);
    // The -1 says that no row is selected, as there is no list to choose from; the choice rests on
    // the flags and the market alone.
    const int row = entrust::chooseAccount(entrust::AccountPolicy::FlaggedFirst, engine->GDYD1021,
                                           engine->GDYD1394, market, -1, engine->GDYD1019.size());
    m_account = row >= 0 ? engine->GDYD1019.at(row) : QString();
    const qsizetype at = engine->GDYD1019.indexOf(m_account);
    // The account's own market is preferred. The quote's market stands in when no account was
    // chosen or the market list is too short: with three accounts and two markets, an account at
    // index 2 takes the quote's.
    m_market = !m_account.isEmpty() && at >= 0 && at < engine->GDYD1021.size() ? engine->GDYD1021.at(at) : market;
    m_1003 = tradekit::quoteText(1003);
    // Comes last because the request is built from the account, market and 1003 set just above.
    requestUnits();
}

// Asks how many units can be split or merged, for the stored account and the code in the field. It
// runs for each quote handled with account data, and again from iconAction when the last answer
// was lost.
void FundMergedSplits::requestUnits()
{
    exchangeCatalogue()->request11110(TradeCatalogue::Request11110WithBusiness{
        .business = QByteArray::number(m_listType), .accountType = argument(m_market),
        .shareholderAccount = argument(m_account), .exchange = argument(m_1003), .code = argument(m_jjdm->text()),
        .price = "1", .availableFunds = "0", .tag1247 = "0"}, replytype::kMaxBuySplitMerge);
    m_maximumWait.await();
}

void FundMergedSplits::maximumTimedOut()
{
    // Left meanwhile: no code waits for it.
    if (!isviewupdate() || m_jjdm->text().size() != kCodeLength)
        return;
    // Marks the units field as lost, which iconAction looks for on the next tap to repeat the
    // request.
    tradekit::MaximumWait::showLost(*m_kyfe, view());
}

void FundMergedSplits::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* c = exchangeCatalogue();
    if (contractReply(number, 11116, c->TYPE11116 == replytype::kSplitMergeOrder, c->GPWT1042))
        return;
    // The type tells this form's units apart from other users of the same query, and accept() is
    // asked last so that their replies leave the wait alone.
    if (number == 11111 && c->TYPE11110 == replytype::kMaxBuySplitMerge && m_maximumWait.accept()) {
        m_maximumWait.answered();
        m_kyfe->setText(c->Str1061);
    }
}

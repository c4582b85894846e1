/*
 * Runs the two forms that move money between a customer's own fund accounts. Each appearance drops
 * the old accounts and requests new ones; formReply stores the answer and has the subclass show it
 * through showAccounts. The button runs the subclass's check and asks for confirmation with its
 * text; sendOrder then passes a short-lived password copy to the subclass's send. The chosen
 * accounts are row numbers into m_accounts, so they are tested against the list again before a
 * request is built. A reply to the order shows its result and asks for the accounts once more.
 */
#include "ui/trade-repurchase/FundAccountForm.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"


using fundaccounts::FundAccount;

namespace {

// The query host's list of the fund accounts.
constexpr int kFundAccountsListType = 4;
// Where the allocation form's content goes while its amount or password
// is edited (above the keyboard).
constexpr qreal kFlittingEditOffset = 100;

// Built once and returned by reference. The timeout and sent texts point to the transfer query,
// because at that moment the outcome is not known to the form.
const tradekit::OrderTexts& fundAccountTexts()
{
    static const tradekit::OrderTexts texts{QStringLiteral("  委托提交中，请稍后......"),
                                            QStringLiteral("请求超时，请查看转账查询，确认是否成功提交 "),
                                            QStringLiteral("委托请求已发送，请查看转账查询，确认是否成功提交")};
    return texts;
}

QString fundCurrencyName(const QString& code)
{
    return TradeHelper::Instance()->getCurrencyName(code);
}

// An account picker's rows show "bank(account)", and two accounts of one
// bank differ only in the number at the end: a longer text shrinks, then
// loses the start of the bank's name rather than any of the number.
constexpr qreal kAccountMinimumFontSize = 11;

void fitAccounts(EntrustDropDownList* list)
{
    list->setTextFit(kAccountMinimumFontSize, LineBreakMode::HeadTruncation);
}

} // namespace

// ----- FundAccountForm

FundAccountForm::FundAccountForm(const QString& name, int accountsType, int request, const QString& title)
    : tradekit::TradeTableForm(name, title, kResultSeconds, fundAccountTexts()), m_accountsType(accountsType),
      m_request(request)
{
    // The rows lie on the view: the allocation form scrolls them itself.
    setRowsOnView(true);
}

FundAccountForm::~FundAccountForm() = default;

QByteArray FundAccountForm::argument(const QString& text)
{
    return tradekit::fitUtf8Bytes(text, kArgumentBytes);
}

TextField* FundAccountForm::addValueField(View* parent, const QString& caption, qreal y)
{
    return addShownField(parent, caption, y, std::nullopt);
}

void FundAccountForm::addPasswordField(View* parent, qreal y)
{
    m_password = addField(parent, QStringLiteral("资金密码"), y,
                          {.keyboard = KeyboardType::NumbersAndPunctuation, .clearsOnBegin = true});
    // Hidden until the appearance tells whether it is asked at all.
    m_password->setSecureTextEntry(true);
}

QString FundAccountForm::passwordText() const
{
    // When no password is asked the field holds the hint "无需填写", which must not go out as a
    // password, so the answer is then empty.
    return m_passwordAsked ? m_password->text() : QString();
}

void FundAccountForm::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    // Read again at each appearance, so a form that is shown once more follows the current login's
    // flag.
    m_passwordAsked = TradeDataEngine::Instance()->RETURN11101_1563 == QLatin1String("1");
    // Secure entry is switched off together with the field, so that the hint can be read instead
    // of showing as masked characters.
    m_password->setSecureTextEntry(m_passwordAsked);
    m_password->setEnabled(m_passwordAsked);
    m_password->setText(m_passwordAsked ? QString() : QStringLiteral("无需填写"));
    // The last visit's accounts and amounts may be stale (a pooling moved
    // the money): nothing is shown or sent from them until the new answer.
    m_accounts.clear();
    // Must be reset before showAccounts, which may consult it: a choice is kept only across the
    // reload that follows a result, not across visits.
    m_keepingChoice = false;
    showAccounts();
    // Holds whether the request went out. If it was refused, the flag stays false and formReply
    // ignores a 12093 that this form did not ask for.
    m_awaitingAccounts = TradeCatalogue::Instance()->request12092(QByteArray::number(m_accountsType));
}

void FundAccountForm::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    // An unasked field keeps its hint; only a typed password is removed.
    if (m_passwordAsked)
        m_password->setText(QString());
}

void FundAccountForm::iconAction()
{
    // A second press while a request is pending does nothing, so one order cannot be sent twice by
    // tapping again.
    if (m_submission.isPending())
        return;
    const QString failed = check();
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    confirm(title(), confirmationText(), QStringLiteral("取消"));
}

bool FundAccountForm::sendOrder()
{
    // The order of steps matters: send needs the bytes, so the copy is wiped after it, and the
    // field is emptied only then because a subclass's send may still read it (FundsFlitting runs
    // its check again). The password field and whatever sent() empties are cleared even if the
    // request was refused, so the customer types them again.
    QByteArray password = argument(passwordText());
    const bool ok = send(password);
    trade::secureWipe(password);
    if (m_passwordAsked)
        m_password->setText(QString());
    sent();
    return ok;
}

QString FundAccountForm::resultMessage() const
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // 12100 is the pooling request; the other form's request, 12094, has its message in a separate
    // member.
    return m_request == 12100 ? catalogue->ZJGJ1208 : catalogue->ZJDB1208;
}

void FundAccountForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // 12093 brings the account list. Both forms use the same number, so it is taken only while
    // this form waits and the type kept in the catalogue is its own: 0 for pooling, 1 for
    // allocation.
    if (number == 12093) {
        if (!m_awaitingAccounts || catalogue->ZJZH12092 != m_accountsType)
            return;
        m_awaitingAccounts = false;
        m_accounts = fundaccounts::fundAccounts(catalogue->ZJDB12093,
                                                TradeDataEngine::Instance()->str1562 == QLatin1String("1"));
        // Shown before the flag below is reset, since showAccounts reads it through keepsChoice().
        showAccounts();
        m_keepingChoice = false;
        return;
    }
    // The request's own number, without a list, ends the wait and leaves the accounts as they are.
    if (number == 12092 && catalogue->ZJZH12092 == m_accountsType) {
        m_awaitingAccounts = false;
        return;
    }
    // The reply comes under the request's number or the one after it, and only the latter is
    // passed on as a success: 12101 for pooling, 12095 for allocation.
    if ((number == m_request || number == m_request + 1) && orderAccepted(true, number == m_request + 1)) {
        showResult(resultMessage());
        // The money moved: the accounts are asked again, so that the
        // amounts shown are the new ones, the choices kept.
        m_keepingChoice = true;
        m_awaitingAccounts = TradeCatalogue::Instance()->request12092(QByteArray::number(m_accountsType));
    }
}

// ----- FundsCollecting

FundsCollecting::FundsCollecting()
    : FundAccountForm(QStringLiteral("FundsCollecting"), 0, 12100, QStringLiteral("资金归集"))
{
}

void FundsCollecting::buildForm(View* content)
{
    m_tx0 = addValueField(content, QStringLiteral("归集账号"), 10);
    m_tx1 = addValueField(content, QStringLiteral("归集币种"), 50);
    m_tx2 = addValueField(content, QStringLiteral("可转金额"), 90);
    addPasswordField(content, 130);
    addSubmitButton(content, QStringLiteral("确定"), RectF(140, 180, 80, 40));
    m_detailButton = tradekit::makeButton(content, QStringLiteral("明细"), RectF(140, 235, 80, 40));
    m_detailButton->titleLabel()->setFont(Fonts::boldSystemFont(15));
    // The handler captures nothing, so it does not depend on the form's members or lifetime.
    m_detailButton->addTarget(Control::TouchUpInside, [](Control&) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kQueryHost, kFundAccountsListType);
    });
}

void FundsCollecting::showAccounts()
{
    // A negative answer leaves the earlier target row in place.
    const int row = fundaccounts::defaultAccount(m_accounts);
    if (row >= 0)
        m_collectrow = row;
    // The kept row can lie beyond a shorter or empty list: with no accounts, row 0 fails 0 < 0 and
    // the account field is emptied.
    const bool inList = m_collectrow >= 0 && m_collectrow < m_accounts.size();
    m_tx0->setText(inList ? m_accounts.at(m_collectrow).text() : QString());
    if (inList)
        m_tx1->setText(fundCurrencyName(m_accounts.at(m_collectrow).currency));
    m_tx2->setText(fundaccounts::pooledAmount(m_accounts, m_collectrow));
}

// The fields stand in for the state of the list: showAccounts empties the account field when there
// is no target, so nothing passes between an appearance and the arrival of the accounts.
QString FundsCollecting::check() const
{
    return tradekit::firstFailure({{m_tx0->text().isEmpty(), QStringLiteral("没有归集账号不能交易。")},
                                   {m_tx1->text().isEmpty(), QStringLiteral("没有归集币种不能交易。")},
                                   {m_tx2->text().isEmpty(), QStringLiteral("没有可转金额不能交易。")}});
}

QString FundsCollecting::confirmationText() const
{
    return QStringLiteral("归集账号：%1\n归集币种：%2\n可转金额：%3\n\n\n   是否确认资金归集？")
        .arg(m_tx0->text(), m_tx1->text(), m_tx2->text());
}

bool FundsCollecting::send(const QByteArray& password)
{
    // The list can be replaced while the confirmation is open, so the row is tested again before
    // it is used as an index.
    if (m_collectrow < 0 || m_collectrow >= m_accounts.size())
        return false;
    const FundAccount& target = m_accounts.at(m_collectrow);
    return TradeCatalogue::Instance()->request12100(argument(target.account), argument(target.currency), password);
}

// ----- FundsFlitting

FundsFlitting::FundsFlitting()
    : FundAccountForm(QStringLiteral("FundsFlitting"), 1, 12094, QStringLiteral("资金调拨"))
{
    setGeometry({.fieldWidth = 210});
}

void FundsFlitting::buildForm(View* root)
{
    m_findView = makeScrollContent(root, 650);
    View* content = m_findView;
    m_tx0 = addValueField(content, QStringLiteral("币种类型"), 10);
    m_tx3 = addValueField(content, QStringLiteral("可转金额"), 130);
    m_tx4 = addField(content, QStringLiteral("转出金额"), 170,
                     {.keyboard = KeyboardType::NumbersAndPunctuation, .clearsOnBegin = true});
    tradekit::setNumberInput(m_tx4, tradekit::NumberKind::Money, kArgumentBytes);
    addPasswordField(content, 210);
    addSubmitButton(content, QStringLiteral("确定"), RectF(150, 260, 80, 40));
    lift().setContent(m_findView, kFlittingEditOffset);
    lift().addFields({m_tx4, m_password});
    // The drop-downs last, so that their open lists lie over the rows.
    m_tx2 = addChoice(content, QStringLiteral("转入账户"), 90, {});
    // Created after the picker at 90 although it sits above it, so that its open list can lie over
    // that one too.
    m_tx1 = addChoice(content, QStringLiteral("转出账户"), 50, {});
    fitAccounts(m_tx1);
    fitAccounts(m_tx2);
}

void FundsFlitting::viewWillAppear(bool animated)
{
    FundAccountForm::viewWillAppear(animated);
    // The base call has just emptied the accounts and so set both rows to 0; the pickers are
    // brought to the same row. A picker may have no list view yet, hence the test.
    for (EntrustDropDownList* list : {m_tx1.data(), m_tx2.data()}) {
        list->setCurrentRow(0);
        if (TableView* table = list->listView())
            table->reloadData();
    }
}

void FundsFlitting::viewWillDisappear(bool animated)
{
    FundAccountForm::viewWillDisappear(animated);
    // Unlike the password, the amount is always typed by the customer, so it is emptied without a
    // condition.
    m_tx4->setText(QString());
}

void FundsFlitting::showAccounts()
{
    QStringList texts;
    for (const FundAccount& account : std::as_const(m_accounts))
        texts.append(account.text());
    // Both pickers get every account in the order of m_accounts, so a picker row is directly an
    // index into that list.
    m_tx1->setList(texts);
    m_tx2->setList(texts);
    // Rows of 0 in an empty list count as gone in check(), so nothing can be sent until accounts
    // arrive.
    if (m_accounts.isEmpty()) {
        m_outrow = 0;
        m_inrow = 0;
        return;
    }
    const auto inList = [this](int row) { return row >= 0 && row < m_accounts.size(); };
    // The choice is kept by row number and only if both rows exist in the new list. Showing the
    // outgoing side again is enough to refresh the currency and the amount, which belong to that
    // account.
    if (keepsChoice() && inList(m_outrow) && inList(m_inrow)) {
        showOut(m_outrow);
        return;
    }
    // With no default account the first is taken; the list is not empty here, so row 0 exists.
    // Both sides start on the same account, which check() refuses until the customer changes one
    // of them.
    const int row = std::max(0, fundaccounts::defaultAccount(m_accounts));
    showOut(row);
    m_tx2->textField()->setText(texts.at(row));
    m_tx2->setCurrentRow(row);
    m_inrow = row;
}

// The row must lie in m_accounts; the callers see to that. Currency, account text, amount and
// m_outrow change together, so that the amount shown is that of the account the request will name.
void FundsFlitting::showOut(int row)
{
    const FundAccount& account = m_accounts.at(row);
    m_tx0->setText(fundCurrencyName(account.currency));
    m_tx1->textField()->setText(account.text());
    m_tx1->setCurrentRow(row);
    m_tx3->setText(account.amount);
    m_outrow = row;
}

void FundsFlitting::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    FundAccountForm::dropdownListDidSelectRowAtIndexPath(list, indexPath);
    const int row = indexPath.row;
    // A row that the current accounts no longer have changes neither the fields nor the remembered
    // rows.
    if (row < 0 || row >= m_accounts.size())
        return;
    if (&list == m_tx1.data())
        showOut(row);
    else if (&list == m_tx2.data())
        m_inrow = row;
}

bool FundsFlitting::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (&field != m_tx4.data())
        return FundAccountForm::shouldChangeCharacters(field, location, length, replacement);
    // Judges the whole text as it would stand after the edit, not the typed characters alone: "."
    // inserted at position 4 of "12.5" is tested as "12.5.".
    return PriceTextField::isAcceptedPrice(field.text().replace(location, length, replacement));
}

QString FundsFlitting::check() const
{
    // The last list may have lost the accounts the fields still show.
    const bool gone = m_outrow < 0 || m_outrow >= m_accounts.size() || m_inrow < 0 || m_inrow >= m_accounts.size();
    // The order decides which alert is shown. With an empty list both rows are 0, so the test for
    // lost accounts must come before the one for equal accounts, or the customer would read that
    // the two accounts are the same. An unasked password passes because its field holds the hint
    // and is not empty.
    return tradekit::firstFailure({{m_tx0->text().isEmpty(), QStringLiteral("没有币种名称不能交易。")},
                                   {m_tx1->textField()->text().isEmpty(), QStringLiteral("没有转出账户不能交易。")},
                                   {m_tx2->textField()->text().isEmpty(), QStringLiteral("没有转入账户不能交易。")},
                                   {m_tx3->text().isEmpty(), QStringLiteral("没有可转金额不能交易。")},
                                   {m_tx4->text().isEmpty(), QStringLiteral("没有转出金额不能交易。")},
                                   {m_password->text().isEmpty(), QStringLiteral("资金密码为空不能交易。")},
                                   {gone, QStringLiteral("没有可用的资金账号不能交易。")},
                                   {m_outrow == m_inrow, QStringLiteral("转出账户与转入账户不能相同。")}});
}

QString FundsFlitting::confirmationText() const
{
    // All values go into one arg() call, which fills the places in a single pass; a "%1" inside an
    // account text is therefore not taken for a place of its own.
    return QStringLiteral("币种类别：%1\n转出账户：%2\n转入账户：%3\n可转金额：%4\n转出金额：%5\n\n\n   是否确认%6？")
        .arg(m_tx0->text(), m_tx1->textField()->text(), m_tx2->textField()->text(), m_tx3->text(), m_tx4->text(),
             title());
}

bool FundsFlitting::send(const QByteArray& password)
{
    // Checked again at sending, since the accounts may have changed after the confirmation opened.
    // This also guards both indexes below, and it reads the password field, which must therefore
    // still be filled at this point.
    if (!check().isEmpty())
        return false;
    const FundAccount& out = m_accounts.at(m_outrow);
    // The currency sent is the outgoing account's, the same one the form shows.
    return TradeCatalogue::Instance()->request12094(argument(out.account), argument(m_accounts.at(m_inrow).account),
                                                    argument(m_tx4->text()), argument(out.currency), password);
}

void FundsFlitting::sent()
{
    // Runs after send(), which takes the amount from this field.
    m_tx4->setText(QString());
}

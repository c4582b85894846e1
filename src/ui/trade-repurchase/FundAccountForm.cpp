#include "ui/trade-kit/FormField.h"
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
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

using fundaccounts::FundAccount;

namespace {

// The query host's list of the fund accounts.
constexpr int kFundAccountsListType = 4;
constexpr qreal kFundRowHeight = 30;
// Where the allocation form's content goes while its amount or password
// is edited (above the keyboard).
constexpr qreal kFlittingEditOffset = 100;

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

} // namespace

// ----- FundAccountForm

FundAccountForm::FundAccountForm(int accountsType, int request, const QString& title)
    : m_submission(*this, this, kResultSeconds), m_title(title), m_accountsType(accountsType), m_request(request)
{
    m_submission.setTexts(fundAccountTexts());
}

FundAccountForm::~FundAccountForm() = default;

QByteArray FundAccountForm::argument(const QString& text)
{
    return tradekit::fitUtf8Bytes(text, kArgumentBytes);
}

TextField* FundAccountForm::addField(View* parent, const QString& caption, qreal y, qreal width, bool editable)
{
    tradekit::makeLabel(parent, caption, RectF(5, y, 80, kFundRowHeight), 15);
    return tradekit::makeFormField(parent, RectF(90, y, width, kFundRowHeight),
                                   {.editable = editable,
                                    .keyboard = KeyboardType::NumbersAndPunctuation,
                                    .clearsOnBegin = true},
                                   this);
}

void FundAccountForm::addPasswordField(View* parent, qreal y, qreal width)
{
    m_password = addField(parent, QStringLiteral("资金密码"), y, width, true);
    // Hidden until the appearance tells whether it is asked at all.
    m_password->setSecureTextEntry(true);
}

Button* FundAccountForm::addButton(View* parent, const QString& title, const RectF& frame)
{
    Button* button = tradekit::makeButton(parent, title, frame);
    button->titleLabel()->setFont(Fonts::boldSystemFont(15));
    return button;
}

void FundAccountForm::addCloseButton(View* parent)
{
    m_closeBtn = tradekit::makeKeyboardCloseButton(parent);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control& button) {
        button.setHidden(true);
        closeKeyboard();
    });
}

void FundAccountForm::closeKeyboard()
{
    if (m_password)
        m_password->resignFirstResponder();
}

QString FundAccountForm::passwordText() const
{
    return m_passwordAsked ? m_password->text() : QString();
}

void FundAccountForm::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_keys.setActive(true);
    setTitle(m_title);
    m_passwordAsked = TradeDataEngine::Instance()->RETURN11101_1563 == QLatin1String("1");
    m_password->setSecureTextEntry(m_passwordAsked);
    m_password->setEnabled(m_passwordAsked);
    m_password->setText(m_passwordAsked ? QString() : QStringLiteral("无需填写"));
    // The last visit's accounts and amounts may be stale (a pooling moved
    // the money): nothing is shown or sent from them until the new answer.
    m_accounts.clear();
    showAccounts();
    m_awaitingAccounts = TradeCatalogue::Instance()->request12092(QByteArray::number(m_accountsType));
}

void FundAccountForm::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_keys.setActive(false);
    closeKeyboard();
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    if (m_passwordAsked)
        m_password->setText(QString());
}

void FundAccountForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    if (TableView* table = list.listView())
        table->reloadData();
}

void FundAccountForm::submit()
{
    if (m_submission.isPending())
        return;
    const QString failed = check();
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    if (m_msg)
        m_msg->dismissWithClickedButtonIndex(0, false);
    m_msg = new AlertView(m_title, confirmationText(), this, QStringLiteral("取消"), {QStringLiteral("确定")});
    m_msg->show();
}

void FundAccountForm::confirm()
{
    if (m_submission.isPending())
        return;
    QByteArray password = argument(passwordText());
    m_submission.place([&] {
        const bool ok = send(password);
        trade::secureWipe(password);
        if (m_passwordAsked)
            m_password->setText(QString());
        sent();
        return ok;
    });
}

QString FundAccountForm::resultMessage() const
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    return m_request == 12100 ? catalogue->ZJGJ1208 : catalogue->ZJDB1208;
}

void FundAccountForm::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == 12093) {
        if (!m_awaitingAccounts || catalogue->ZJZH12092 != m_accountsType)
            return;
        m_awaitingAccounts = false;
        m_accounts = fundaccounts::fundAccounts(catalogue->ZJDB12093,
                                                TradeDataEngine::Instance()->str1562 == QLatin1String("1"));
        showAccounts();
        return;
    }
    if (number == 12092 && catalogue->ZJZH12092 == m_accountsType) {
        m_awaitingAccounts = false;
        return;
    }
    if (number == m_request + 1) {
        if (!m_submission.settle())
            return;
        m_okmsg = new AlertView(QStringLiteral("提示信息"), resultMessage(), this, QStringLiteral("返回"));
        m_okmsg->show();
    } else if (number == m_request) {
        if (m_submission.settle())
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
    }
}

void FundAccountForm::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_msg.data()) {
        if (index == 1)
            confirm();
        return;
    }
    tradekit::resultAlertClosed(alert, *this, m_okmsg, m_submission);
}

// ----- FundsCollecting

FundsCollecting::FundsCollecting() : FundAccountForm(0, 12100, QStringLiteral("资金归集"))
{
    setObjectName(QStringLiteral("FundsCollecting"));
}

void FundsCollecting::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->addSubview(new WT_BG(bounds));
    m_tx0 = addField(root, QStringLiteral("归集账号"), 10, 190, false);
    m_tx1 = addField(root, QStringLiteral("归集币种"), 50, 190, false);
    m_tx2 = addField(root, QStringLiteral("可转金额"), 90, 190, false);
    addPasswordField(root, 130, 190);
    m_okButton = addButton(root, QStringLiteral("确定"), RectF(140, 180, 80, 40));
    m_okButton->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    m_detailButton = addButton(root, QStringLiteral("明细"), RectF(140, 235, 80, 40));
    m_detailButton->addTarget(Control::TouchUpInside, [](Control&) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kQueryHost, kFundAccountsListType);
    });
    addCloseButton(root);
    setView(root);
}

void FundsCollecting::showAccounts()
{
    const int row = fundaccounts::defaultAccount(m_accounts);
    if (row >= 0)
        m_collectrow = row;
    const bool inList = m_collectrow >= 0 && m_collectrow < m_accounts.size();
    m_tx0->setText(inList ? m_accounts.at(m_collectrow).text() : QString());
    if (inList)
        m_tx1->setText(fundCurrencyName(m_accounts.at(m_collectrow).currency));
    m_tx2->setText(fundaccounts::pooledAmount(m_accounts, m_collectrow));
}

QString FundsCollecting::check() const
{
    if (m_tx0->text().isEmpty())
        return QStringLiteral("没有归集账号不能交易。");
    if (m_tx1->text().isEmpty())
        return QStringLiteral("没有归集币种不能交易。");
    if (m_tx2->text().isEmpty())
        return QStringLiteral("没有可转金额不能交易。");
    return QString();
}

QString FundsCollecting::confirmationText() const
{
    return QStringLiteral("归集账号：%1\n归集币种：%2\n可转金额：%3\n\n\n   是否确认资金归集？")
        .arg(m_tx0->text(), m_tx1->text(), m_tx2->text());
}

bool FundsCollecting::send(const QByteArray& password)
{
    if (m_collectrow < 0 || m_collectrow >= m_accounts.size())
        return false;
    const FundAccount& target = m_accounts.at(m_collectrow);
    return TradeCatalogue::Instance()->request12100(argument(target.account), argument(target.currency), password);
}

// ----- FundsFlitting

FundsFlitting::FundsFlitting() : FundAccountForm(1, 12094, QStringLiteral("资金调拨"))
{
    setObjectName(QStringLiteral("FundsFlitting"));
}

void FundsFlitting::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->addSubview(new WT_BG(bounds));
    m_findView = new ScrollView(bounds);
    m_findView->setContentSize(SizeF(320, 650));
    m_findView->setBackgroundColor(clearColor());
    root->addSubview(m_findView);
    View* content = m_findView;
    m_tx0 = addField(content, QStringLiteral("币种类型"), 10, 210, false);
    tradekit::makeLabel(content, QStringLiteral("转出账户"), RectF(5, 50, 80, kFundRowHeight), 15);
    tradekit::makeLabel(content, QStringLiteral("转入账户"), RectF(5, 90, 80, kFundRowHeight), 15);
    m_tx3 = addField(content, QStringLiteral("可转金额"), 130, 210, false);
    m_tx4 = addField(content, QStringLiteral("转出金额"), 170, 210, true);
    tradekit::setNumberInput(m_tx4, tradekit::NumberKind::Decimal, kArgumentBytes);
    addPasswordField(content, 210, 210);
    m_okButton = addButton(content, QStringLiteral("确定"), RectF(150, 260, 80, 40));
    m_okButton->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    // The drop-downs last, so that their open lists lie over the rows.
    m_tx2 = new EntrustDropDownList(RectF(90, 90, 210, kFundRowHeight));
    m_tx1 = new EntrustDropDownList(RectF(90, 50, 210, kFundRowHeight));
    for (EntrustDropDownList* list : {m_tx2.data(), m_tx1.data()}) {
        list->textField()->setPlaceholder(QStringLiteral("请选择"));
        list->setDelegate(this);
        content->addSubview(list);
    }
    addCloseButton(root);
    setView(root);
}

void FundsFlitting::viewWillAppear(bool animated)
{
    FundAccountForm::viewWillAppear(animated);
    for (EntrustDropDownList* list : {m_tx1.data(), m_tx2.data()}) {
        list->setCurrentRow(0);
        if (TableView* table = list->listView())
            table->reloadData();
    }
}

void FundsFlitting::viewWillDisappear(bool animated)
{
    FundAccountForm::viewWillDisappear(animated);
    m_tx4->setText(QString());
    m_tx1->setShowList(false);
    m_tx2->setShowList(false);
    m_findView->setContentOffset(PointF(0, 0));
}

void FundsFlitting::closeKeyboard()
{
    FundAccountForm::closeKeyboard();
    m_tx4->resignFirstResponder();
    m_findView->setContentOffset(PointF(0, 0), true);
}

void FundsFlitting::showAccounts()
{
    QStringList texts;
    for (const FundAccount& account : std::as_const(m_accounts))
        texts.append(account.text());
    m_tx1->setList(texts);
    m_tx2->setList(texts);
    if (m_accounts.isEmpty()) {
        m_outrow = 0;
        m_inrow = 0;
        return;
    }
    const int row = std::max(0, fundaccounts::defaultAccount(m_accounts));
    showOut(row);
    m_tx2->textField()->setText(texts.at(row));
    m_tx2->setCurrentRow(row);
    m_inrow = row;
}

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
        return true;
    return PriceTextField::isAcceptedPrice(field.text().replace(location, length, replacement));
}

void FundsFlitting::didBeginEditing(TextField& field)
{
    const bool lifted = &field == m_tx4.data() || &field == m_password.data();
    m_findView->setContentOffset(PointF(0, lifted ? kFlittingEditOffset : 0), true);
}

QString FundsFlitting::check() const
{
    if (m_tx0->text().isEmpty())
        return QStringLiteral("没有币种名称不能交易。");
    if (m_tx1->textField()->text().isEmpty())
        return QStringLiteral("没有转出账户不能交易。");
    if (m_tx2->textField()->text().isEmpty())
        return QStringLiteral("没有转入账户不能交易。");
    if (m_tx3->text().isEmpty())
        return QStringLiteral("没有可转金额不能交易。");
    if (m_tx4->text().isEmpty())
        return QStringLiteral("没有转出金额不能交易。");
    if (m_password->text().isEmpty())
        return QStringLiteral("资金密码为空不能交易。");
    // The last list may have lost the accounts the fields still show.
    if (m_outrow < 0 || m_outrow >= m_accounts.size() || m_inrow < 0 || m_inrow >= m_accounts.size())
        return QStringLiteral("没有可用的资金账号不能交易。");
    if (m_outrow == m_inrow)
        return QStringLiteral("转出账户与转入账户不能相同。");
    return QString();
}

QString FundsFlitting::confirmationText() const
{
    return QStringLiteral("币种类别：%1\n转出账户：%2\n转入账户：%3\n可转金额：%4\n转出金额：%5\n\n\n   是否确认%6？")
        .arg(m_tx0->text(), m_tx1->textField()->text(), m_tx2->textField()->text(), m_tx3->text(), m_tx4->text(),
             title());
}

bool FundsFlitting::send(const QByteArray& password)
{
    if (!check().isEmpty())
        return false;
    const FundAccount& out = m_accounts.at(m_outrow);
    return TradeCatalogue::Instance()->request12094(argument(out.account), argument(m_accounts.at(m_inrow).account),
                                                    argument(m_tx4->text()), argument(out.currency), password);
}

void FundsFlitting::sent()
{
    m_tx4->setText(QString());
}

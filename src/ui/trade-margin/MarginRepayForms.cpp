#include "ui/trade-margin/MarginRepayForms.h"

#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <QtCore/QRegularExpression>

namespace {

constexpr int kRepayCodeLength = 6;

QByteArray repayArgument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

} // namespace

// ----- RepayForm

RepayForm::RepayForm(int pickerList) : m_submission(*this, this, 0), m_pickerList(pickerList)
{
    tradekit::clearAtLogout(this, [this] { clearPresets(); });
}

void RepayForm::clearPresets()
{
    m_codeString1036.clear();
    m_str1463.clear();
    m_str1221.clear();
    m_str1041.clear();
    m_str1990.clear();
    m_NoNormalEnter = false;
}

View* RepayForm::buildRoot()
{
    auto* root = new View(Screen::main().bounds());
    root->setBackgroundColor(colorWithRGBA(0.2, 0.2, 0.2, 1.0));
    root->addSubview(new LoginBG(Screen::main().bounds()));
    return root;
}

TextField* RepayForm::addField(View* parent, const QString& caption, qreal y, bool editable)
{
    tradekit::makeLabel(parent, caption, RectF(0, y, 80, 30), 15);
    auto* field = new TextField(RectF(80, y, 190, 30));
    field->setTextAlignment(TextAlignment::Center);
    field->setTextColor(colorWithRGBA(0, 0, 0));
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setAdjustsFontSizeToFitWidth(true);
    field->setEnabled(editable);
    field->setDelegate(this);
    parent->addSubview(field);
    return field;
}

Label* RepayForm::addValue(View* parent, const QString& caption, qreal y)
{
    tradekit::makeLabel(parent, caption, RectF(0, y, 80, 30), 15);
    return tradekit::makeLabel(parent, QString(), RectF(80, y, 80, 30), 15, false);
}

void RepayForm::placeButtons(View* parent, qreal y, const QString& submitTitle)
{
    m_repayBtn = tradekit::makeButton(parent, submitTitle, RectF(25, y, 120, 30));
    m_repayBtn->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    m_submission.setButton(m_repayBtn);
    m_clearBtn = tradekit::makeButton(parent, QStringLiteral("清空"), RectF(175, y, 120, 30));
    m_contractBtn = tradekit::makeButton(parent, QStringLiteral("请选择合约编号"), RectF(25, y + 45, 270, 30));
    m_contractBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kDebtContracts, m_pickerList);
    });
}

void RepayForm::showContracts()
{
    QString text = QStringLiteral("请选择合约编号");
    if (!m_str1990.isEmpty())
        text = QStringLiteral("合约：%1").arg(m_str1990);
    else if (m_NoNormalEnter && !m_str1221.isEmpty())
        text = QStringLiteral("合约：%1").arg(m_str1221);
    m_contractBtn->setTitle(text);
}

bool RepayForm::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    Q_UNUSED(field);
    Q_UNUSED(location);
    Q_UNUSED(length);
    return tradekit::isFormText(replacement);
}

void RepayForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    list.setCurrentRow(indexPath.row);
    if (TableView* table = list.listView())
        table->reloadData();
}

void RepayForm::orderReply(bool success)
{
    if (!m_submission.settle())
        return;
    if (!success) {
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    }
    m_okmsg = new AlertView(QStringLiteral("提示信息"),
                            tradekit::successText(TradeCatalogue::Instance()->Fun12026No1042), this,
                            QStringLiteral("返回"));
    m_okmsg->show();
}

void RepayForm::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_AlertMsg.data()) {
        if (index != 1 || m_submission.isPending())
            return;
        m_submission.begin();
        m_submission.sent(sendOrder());
        return;
    }
    if (&alert == m_okmsg.data()) {
        tradekit::leaveIfOnTop(*this);
        return;
    }
    if (m_submission.isWaitingAlert(alert) && m_submission.isPending()) {
        m_submission.giveUp(false);
        waitingClosed();
    }
}



// ----- CashRepayments

CashRepayments::CashRepayments() : RepayForm(4)
{
    setObjectName(QStringLiteral("CashRepayments"));
}

void CashRepayments::loadView()
{
    View* root = buildRoot();
    const qreal width = Screen::main().bounds().width();
    auto* top = new View(RectF(0, 5, width, 90));
    root->addSubview(top);
    m_tx0 = addField(top, QStringLiteral("币    种"), 5, false);
    Button* choose = tradekit::makeButton(top, QStringLiteral("选择"), RectF(275, 5, 40, 30));
    // One currency only: choosing it asks for its amounts again.
    choose->addTarget(Control::TouchUpInside, [this](Control&) {
        TradeCatalogue::Instance()->request12124({.business = "5", .accountType = "", .shareholderAccount = "",
            .code = "", .price = "", .currency = "0"}, replytype::kAmountCashRepay);
    });
    auto* amounts = new View(RectF(0, 50, width, 180));
    root->addSubview(amounts);
    m_tx3 = addField(amounts, QStringLiteral("需还款额"), 5, false);
    m_tx5 = addField(amounts, QStringLiteral("可用金额"), 50, false);
    m_tx4 = addField(amounts, QStringLiteral("还款金额"), 95, true);
    m_tx4->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    tradekit::setNumberInput(m_tx4, tradekit::NumberKind::Decimal);
    m_tx3->setAlpha(0.6);
    m_tx5->setAlpha(0.6);
    auto* buttons = new View(RectF(0, 185, width, 135));
    root->addSubview(buttons);
    placeButtons(buttons, 0, QStringLiteral("还款"));
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        m_tx4->setText(QString());
        m_tx4->resignFirstResponder();
    });
    setTitle(QStringLiteral("现金还款"));
    setView(root);
}

void CashRepayments::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_keys.setActive(true);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() && !engine->GDYD1021.isEmpty())
        return;
    m_tx0->setText(QStringLiteral("人民币"));
    TradeCatalogue::Instance()->request12124({.business = "5", .accountType = "", .shareholderAccount = "", .code = "",
        .price = "", .currency = "0"}, replytype::kAmountCashRepay);
    // A contract row's contract; a plain entry repays in order.
    m_NoNormalEnter = !m_codeString1036.isEmpty() && !m_str1463.isEmpty() && !m_str1221.isEmpty();
    if (m_NoNormalEnter)
        m_tx3->setText(m_str1463);
    showContracts();
}

void CashRepayments::viewDidDisappear(bool animated)
{
    WTTableViewBaseController::viewDidDisappear(animated);
    m_keys.setActive(false);
    for (TextField* field : {m_tx0.data(), m_tx3.data(), m_tx5.data(), m_tx4.data()})
        field->setText(QString());
    m_str1041.clear();
    m_str1990.clear();
}

bool CashRepayments::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (!RepayForm::shouldChangeCharacters(field, location, length, replacement))
        return false;
    if (&field != m_tx4.data())
        return true;
    static const QRegularExpression amount(QStringLiteral("^\\d*(\\d+\\.\\d*)?$"));
    const QString result = field.text().replace(location, length, replacement);
    return amount.match(result).hasMatch();
}

void CashRepayments::submit()
{
    if (m_submission.isPending())
        return;
    if (m_tx4->text().isEmpty()) {
        tradekit::showNotice(QStringLiteral("  还款金额必须填写。"));
        return;
    }
    m_tx4->resignFirstResponder();
    QList<std::pair<QString, QString>> lines{{QStringLiteral("币   种"), m_tx0->text()},
                                             {QStringLiteral("可用金额"), m_tx5->text()},
                                             {QStringLiteral("需还款额"), m_tx3->text()},
                                             {QStringLiteral("还款金额"), m_tx4->text()}};
    tradekit::showOrderConfirmation(m_AlertMsg, this, QStringLiteral("现金还款确认信息"),
                                    tradekit::orderConfirmationText(lines));
}

bool CashRepayments::sendOrder()
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QByteArray amount = repayArgument(m_tx4->text());
    const QByteArray contract = m_NoNormalEnter ? repayArgument(m_str1221) : QByteArray();
    bool sent = false;
    if (!m_str1990.isEmpty()) {
        // The contracts picked together: their numbers go out in 1990.
        catalogue->TYPE12026 = replytype::kCreditCashRepay;
        sent = catalogue->request12026(TradeCatalogue::Request12026WithContracts{.business = "5", .accountType = "",
            .shareholderAccount = "", .code = "", .price = amount, .quantity = "", .currency = "0", .tag1558 = "0",
            .debtContract = contract, .contracts = QByteArrayView(m_str1990.toUtf8())});
    } else {
        sent = catalogue->request12026(TradeCatalogue::Request12026{.business = "5", .accountType = "",
            .shareholderAccount = "", .code = "", .price = amount, .quantity = "", .currency = "0", .tag1558 = "0",
            .debtContract = contract}, replytype::kCreditCashRepay);
    }
    m_tx4->setText(QString());
    return sent;
}

void CashRepayments::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == 12125 && catalogue->type12124 == replytype::kAmountCashRepay) {
        m_tx3->setText(catalogue->Fun12124No1568);
        m_tx5->setText(catalogue->Fun12124No1462);
    } else if ((number == 12026 || number == 12027) && catalogue->TYPE12026 == replytype::kCreditCashRepay) {
        orderReply(number == 12027);
    }
}

// ----- Coupons

Coupons::Coupons() : RepayForm(5)
{
    setObjectName(QStringLiteral("Coupons"));
}

void Coupons::loadView()
{
    View* root = buildRoot();
    auto* trade = new View(RectF(0, 0, 310, 435));
    root->addSubview(trade);
    tradekit::makeLabel(trade, QStringLiteral("股东账号"), RectF(0, 5, 80, 30), 15);
    m_tx1 = addField(trade, QStringLiteral("证券代码"), 50, true);
    m_tx1->setFrame(RectF(80, 50, 120, 30));
    m_tx1->setKeyboardType(KeyboardType::NumberPad);
    tradekit::setCodeInput(m_tx1);
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_tsname = tradekit::makeLabel(trade, QString(), RectF(205, 52, 105, 20), 14);
    m_tx5 = addValue(trade, QStringLiteral("可用数量"), 95);
    tradekit::makeLabel(trade, QStringLiteral("需还:"), RectF(160, 95, 40, 30), 15);
    m_tx6 = tradekit::makeLabel(trade, QString(), RectF(210, 95, 100, 30), 15, false);
    m_tx3 = addField(trade, QStringLiteral("还券数量"), 140, true);
    m_tx3->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    tradekit::setNumberInput(m_tx3, tradekit::NumberKind::Whole);
    placeButtons(trade, 195, QStringLiteral("确定"));
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        m_tx3->resignFirstResponder();
        setClear();
    });
    // Last: open, the list lies over the rows below it.
    m_accounts = new EntrustDropDownList(RectF(80, 5, 190, 30));
    m_accounts->setDelegate(this);
    trade->addSubview(m_accounts);
    setTitle(QStringLiteral("现券还券"));
    setView(root);
}

int Coupons::accountRow() const
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int row = m_accounts ? m_accounts->getSelectedRow() : -1;
    return entrust::isAccountRow(row, {engine->GDYD1019.size(), engine->GDYD1021.size()}) ? row : -1;
}

void Coupons::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_keys.setActive(true);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() && !engine->GDYD1021.isEmpty())
        return;
    m_tx1->setEnabled(true);
    m_tx1->setAlpha(1);
    m_accounts->setList(engine->GDYD1019);
    m_accounts->setCurrentRow(0);
    m_accounts->textField()->setText(engine->GDYD1019.value(0));
    // A contract row's contract; any other entry leaves the contract mode.
    m_NoNormalEnter = !m_codeString1036.isEmpty() && !m_str1463.isEmpty() && !m_str1221.isEmpty();
    if (m_NoNormalEnter)
        m_tx6->setText(m_str1463);
    if (!m_codeString1036.isEmpty())
        setCode(m_codeString1036);
    showContracts();
}

void Coupons::setCode(const QString& code)
{
    m_tx1->setEnabled(false);
    m_tx1->setAlpha(0.6);
    m_tx1->setText(code);
    m_presetCode = tradekit::fitGB18030(code, 9);
    TradeCatalogue::Instance()->request11102("0", tradekit::fitGB18030Bytes(code, 9),
                                             replytype::kQuoteSecuritiesRepay);
}

void Coupons::stopEditing()
{
    const entrust::CodeEdit edit = entrust::codeEdit(m_tx1->text(), m_tx1->isEditing(), kRepayCodeLength,
                                                     kRepayCodeLength);
    if (edit.clear) {
        m_tsname->setText(QString());
        m_tx5->setText(QString());
        if (!m_NoNormalEnter)
            m_tx6->setText(QString());
    }
    if (!edit.lookUp)
        return;
    m_tx1->resignFirstResponder();
    m_tx1->setText(edit.code);
    TradeCatalogue::Instance()->request11102("0", tradekit::fitGB18030Bytes(edit.code, 9),
                                             replytype::kQuoteSecuritiesRepay);
}

void Coupons::setClear()
{
    m_presetCode.clear();
    for (Label* label : {m_tsname.data(), m_tx5.data(), m_tx6.data()})
        label->setText(QString());
    m_tx1->setText(QString());
    m_tx3->setText(QString());
}

void Coupons::waitingClosed()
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
    WTTableViewBaseController::viewDidDisappear(animated);
    m_keys.setActive(false);
    setClear();
}

void Coupons::submit()
{
    if (m_submission.isPending())
        return;
    const QString code = m_tx1->text();
    QString failed;
    if (code.isEmpty())
        failed = QStringLiteral("  股票代码必须填写。");
    else if (m_tx3->text().isEmpty())
        failed = QStringLiteral("  数量必须填写。");
    else if (code.size() != kRepayCodeLength)
        failed = QStringLiteral("  股票代码须为完整 6 位。");
    else if (accountRow() < 0)
        failed = QStringLiteral("  没有可用的股东账号，无法委托。");
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    m_tx3->resignFirstResponder();
    QList<std::pair<QString, QString>> lines{{QStringLiteral("股东账号"), m_accounts->textField()->text()},
                                             {QStringLiteral("股票名称"), m_tsname->text()},
                                             {QStringLiteral("股票代码"), code},
                                             {QStringLiteral("委托数量"), m_tx3->text()}};
    tradekit::showOrderConfirmation(m_AlertMsg, this, QStringLiteral("现券还券确认信息"),
                                    tradekit::orderConfirmationText(lines));
}

bool Coupons::sendOrder()
{
    const int row = accountRow();
    if (row < 0)
        return false;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const bool sent = TradeCatalogue::Instance()->request12026(TradeCatalogue::Request12026{.business = "6",
        .accountType = repayArgument(engine->GDYD1021.value(row)),
        .shareholderAccount = repayArgument(engine->GDYD1019.value(row)), .code = repayArgument(m_tx1->text()),
        .price = "", .quantity = repayArgument(m_tx3->text()), .currency = "0", .tag1558 = "0",
        .debtContract = m_NoNormalEnter ? repayArgument(m_str1221) : QByteArray()}, replytype::kCreditSecuritiesRepay);
    setClear();
    return sent;
}

void Coupons::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    switch (number) {
    case 11103: {
        if (catalogue->SearchHQType != replytype::kQuoteSecuritiesRepay || !isviewupdate())
            return;
        m_tsname->setText(QStringLiteral("(%1)").arg(tradekit::quoteText(1037)));
        if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
            return;
        const int row = entrust::chooseAccount(entrust::AccountPolicy::FlaggedFirst, engine->GDYD1021, engine->GDYD1394,
                                               tradekit::quoteText(1021), m_accounts->getSelectedRow(),
                                               engine->GDYD1019.size());
        if (row >= 0) {
            m_accounts->setCurrentRow(row);
            m_accounts->textField()->setText(engine->GDYD1019.value(row));
        }
        if (!m_presetCode.isEmpty())
            m_tx1->setText(m_presetCode);
        const int chosen = accountRow();
        TradeCatalogue::Instance()->request12124({.business = "6",
            .accountType = repayArgument(engine->GDYD1021.value(chosen)),
            .shareholderAccount = repayArgument(engine->GDYD1019.value(chosen)), .code = repayArgument(m_tx1->text()),
            .price = "", .currency = "0"}, replytype::kAmountSecuritiesRepay);
        return;
    }
    case 12125:
        if (catalogue->type12124 != replytype::kAmountSecuritiesRepay)
            return;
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

#include "ui/trade-repurchase/BankTransferForm.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockQueryHosts.h"

using namespace banktransfer;

namespace {

constexpr qreal kBankRowLabelX = 5;
constexpr qreal kBankRowFieldX = 90;
constexpr qreal kBankRowFieldWidth = 210;
constexpr qreal kBankRowHeight = 30;

struct BankTransferLayout {
    const char16_t* title;
    qreal buttonY;
};

// By list type: the title and where "确定" stands.
constexpr BankTransferLayout kBankTransferLayouts[] = {
    {u"银行转证券", 240}, {u"证券转银行", 240}, {u"银行余额", 200}, {u"转账查询", 120}};

bool isTransferKind(int kind)
{
    return kind == kBankToSecurities || kind == kSecuritiesToBank;
}

TextField* bankTransferField(View* parent, qreal y, TextFieldDelegate* delegate, bool secure)
{
    TextField* field = tradekit::makeFormField(
        parent, RectF(kBankRowFieldX, y, kBankRowFieldWidth, kBankRowHeight),
        {.keyboard = KeyboardType::NumbersAndPunctuation, .clearsOnBegin = true}, delegate);
    field->setSecureTextEntry(secure);
    return field;
}

void bankTransferLabel(View* parent, const QString& text, qreal y)
{
    tradekit::makeLabel(parent, text, RectF(kBankRowLabelX, y, 80, kBankRowHeight), 15);
}

// A password field asked for (empty, editable, hidden) or not ("无需填写").
void bankPasswordState(TextField* field, bool asked)
{
    if (!field)
        return;
    field->setText(asked ? QString() : BankTransferForm::kNoPassword);
    field->setEnabled(asked);
    field->setSecureTextEntry(asked);
}

// A password as the request carries it: empty unless asked for.
QByteArray bankPasswordArgument(const TextField* field, bool asked)
{
    return asked && field ? tradekit::fitGB18030Bytes(field->text(), 19) : QByteArray();
}

} // namespace

const QString BankTransferForm::kNoPassword = QStringLiteral("无需填写");

BankTransferForm::BankTransferForm() : m_submission(*this, this, 0) {}

BankTransferForm::~BankTransferForm() = default;

QByteArray BankTransferForm::argument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

// ----- building

void BankTransferForm::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->addSubview(new WT_BG(bounds));
    setView(root);
}

void BankTransferForm::buildRows()
{
    delete m_container.data();
    const RectF bounds = Screen::main().bounds();
    auto* container = new View(bounds);
    m_container = container;
    view()->addSubview(container);

    const bool transfer = isTransferKind(m_kind);
    bankTransferLabel(container, QStringLiteral("银行名称"), 10);
    bankTransferLabel(container, QStringLiteral("币种类型"), 50);
    if (transfer) {
        bankTransferLabel(container, QStringLiteral("转账金额"), 90);
        m_zzje = bankTransferField(container, 90, this, false);
        tradekit::setNumberInput(m_zzje, tradekit::NumberKind::Decimal);
    }
    if (transfer || m_kind == kBalance) {
        const qreal y = transfer ? 130 : 90;
        bankTransferLabel(container, QStringLiteral("银行密码"), y);
        m_yhmm = bankTransferField(container, y, this, true);
        bankTransferLabel(container, QStringLiteral("资金密码"), y + 40);
        m_zjmm = bankTransferField(container, y + 40, this, true);
    }
    const qreal buttonY = kBankTransferLayouts[qBound(0, m_kind, 3)].buttonY;
    m_okButton = tradekit::makeButton(container, QStringLiteral("确定"), RectF(120, buttonY, 80, 40));
    m_okButton->titleLabel()->setFont(Fonts::boldSystemFont(15));
    m_okButton->setTag(2);
    m_okButton->addTarget(Control::TouchUpInside, [this](Control&) { btnAction(); });
    m_submission.setButton(m_okButton);

    // The pickers last: their open lists lie over the rows below.
    m_bzmc = new EntrustDropDownList(RectF(kBankRowFieldX, 50, kBankRowFieldWidth, kBankRowHeight));
    m_yhmc = new EntrustDropDownList(RectF(kBankRowFieldX, 10, kBankRowFieldWidth, kBankRowHeight));
    for (EntrustDropDownList* picker : {m_bzmc.data(), m_yhmc.data()}) {
        picker->textField()->setPlaceholder(QStringLiteral("请选择"));
        picker->setDelegate(this);
        container->addSubview(picker);
    }
    m_closeBtn = tradekit::makeKeyboardCloseButton(container);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control& button) {
        button.setHidden(true);
        closeKeyboard();
    });
}

void BankTransferForm::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_keys.setActive(true);
    m_kind = m_listType.isValid() ? m_listType.toInt() : m_kind;
    if (m_kind >= kBankToSecurities && m_kind <= kRecords)
        setTitle(QString::fromUtf16(kBankTransferLayouts[m_kind].title));
    buildRows();
    // Nothing of an earlier visit stays: no link, every password asked.
    m_records.clear();
    m_currencyRecords.clear();
    m_current = -1;
    m_allCurrencies = false;
    m_rule = PasswordRule();
    m_yhmc->setList({});
    m_bzmc->setList({});
    m_yhmc->setCurrentRow(0);
    m_submission.setButton(m_okButton);
}

void BankTransferForm::viewDidAppear(bool animated)
{
    WTTableViewBaseController::viewDidAppear(animated);
    m_awaitingBanks = requestBankList();
}

void BankTransferForm::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_keys.setActive(false);
    closeKeyboard();
    for (EntrustDropDownList* picker : {m_yhmc.data(), m_bzmc.data()}) {
        if (picker)
            picker->setShowList(false);
    }
    // Passwords do not wait in the fields for the next visit.
    setClear();
}

void BankTransferForm::closeKeyboard()
{
    for (TextField* field : {m_zzje.data(), m_yhmm.data(), m_zjmm.data()}) {
        if (field)
            field->resignFirstResponder();
    }
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
}

void BankTransferForm::setClear()
{
    if (m_zzje)
        m_zzje->setText(QString());
    if (m_yhmm && m_rule.bankPassword)
        m_yhmm->setText(QString());
    if (m_zjmm && m_rule.fundsPassword)
        m_zjmm->setText(QString());
}

// ----- the bank links

void BankTransferForm::loadBanks()
{
    m_records = bankRecords(*TradeDataEngine::Instance(), bankTable());
    if (m_records.isEmpty() || !m_yhmc)
        return;
    m_yhmc->setList(bankNames(m_records));
    showRecord(defaultRecord(m_records));
}

void BankTransferForm::showRecord(int record)
{
    if (record < 0 || record >= m_records.size())
        return;
    m_current = record;
    m_allCurrencies = false;
    const BankRecord& link = m_records.at(record);
    m_yhmc->textField()->setText(link.name);
    m_yhmc->setCurrentRow(int(bankNames(m_records).indexOf(link.name)));
    fillCurrencies();
    m_bzmc->textField()->setText(TradeHelper::Instance()->getCurrencyName(link.currency));
    applyPasswordRule();
    if (m_kind == kSecuritiesToBank)
        requestFunds(link.currency);
}

void BankTransferForm::fillCurrencies()
{
    m_currencyRecords = recordsOfSameBank(m_records, m_current);
    QStringList names;
    for (const int record : std::as_const(m_currencyRecords))
        names.append(TradeHelper::Instance()->getCurrencyName(m_records.at(record).currency));
    if (m_kind == kRecords) {
        m_currencyRecords.prepend(-1);
        names.prepend(QStringLiteral("全部"));
    }
    m_bzmc->setList(names);
    m_bzmc->setCurrentRow(int(m_currencyRecords.indexOf(m_current)));
}

void BankTransferForm::applyPasswordRule()
{
    m_rule = m_current >= 0 ? passwordRule(m_records.at(m_current), m_kind) : PasswordRule();
    bankPasswordState(m_yhmm, m_rule.bankPassword);
    bankPasswordState(m_zjmm, m_rule.fundsPassword);
}

void BankTransferForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    if (TableView* table = list.listView())
        table->reloadData();
    if (&list == m_yhmc.data()) {
        showRecord(recordOfBank(m_records, list.list().value(indexPath.row)));
        return;
    }
    if (&list != m_bzmc.data() || indexPath.row < 0 || indexPath.row >= m_currencyRecords.size())
        return;
    const int record = m_currencyRecords.at(indexPath.row);
    if (record < 0) {
        m_allCurrencies = true;
        return;
    }
    showRecord(record);
}

bool BankTransferForm::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (&field != m_zzje.data())
        return true;
    return PriceTextField::isAcceptedPrice(field.text().replace(location, length, replacement));
}

// ----- confirmation and sending

void BankTransferForm::btnAction()
{
    if (m_submission.isPending())
        return;
    const auto text = [](const TextField* field) { return field ? field->text() : QString(); };
    const QString failed =
        checkTransfer(m_kind, m_current >= 0, text(m_zzje), text(m_yhmm), text(m_zjmm), m_rule);
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    if (m_kind == kRecords) {
        handOverRecords();
        return;
    }
    if (m_kind != kBalance && !isTransferKind(m_kind))
        return;
    if (m_msg)
        m_msg->dismissWithClickedButtonIndex(0, false);
    m_msg = new AlertView(confirmationTitle(m_kind),
                          confirmationText(m_kind, m_yhmc->textField()->text(), m_bzmc->textField()->text(),
                                           text(m_zzje)),
                          this, QStringLiteral("取消"), {QStringLiteral("确定")});
    m_msg->show();
}

void BankTransferForm::handOverRecords()
{
    const BankRecord& link = m_records.at(m_current);
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    if (auto* history = dynamic_cast<HistoricalCommissionController*>(manager->screenAt(tradeslot::kHistoryHost))) {
        history->setBankid(link.bankId);
        history->setMoneyid(m_allCurrencies ? QString() : link.currency);
    }
    manager->switchCurView(tradeslot::kHistoryHost, kRecords);
}

void BankTransferForm::confirm()
{
    if (m_submission.isPending() || m_current < 0 || m_current >= m_records.size())
        return;
    const BankRecord link = m_records.at(m_current);
    QByteArray bankPassword = bankPasswordArgument(m_yhmm, m_rule.bankPassword);
    QByteArray fundsPassword = bankPasswordArgument(m_zjmm, m_rule.fundsPassword);
    m_submission.begin(!showsWaitingAlert());
    bool sent = false;
    if (m_kind == kBalance) {
        sent = sendBalance(argument(link.bankId), fundsPassword, bankPassword, argument(link.currency));
    } else {
        sent = sendTransfer(m_kind == kBankToSecurities ? "0" : "1", argument(link.bankId), fundsPassword,
                            bankPassword, argument(m_zzje->text()), argument(link.currency));
    }
    trade::secureWipe(bankPassword);
    trade::secureWipe(fundsPassword);
    setClear();
    m_submission.sent(sent);
}

// ----- replies

void BankTransferForm::showResult(const QString& text)
{
    m_okmsg = new AlertView(QStringLiteral("提示信息"), text, this, QStringLiteral("返回"));
    m_okmsg->show();
}

void BankTransferForm::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    switch (number) {
    case 11131:
    case 12639:
        if (m_awaitingBanks && QString::number(number) == bankTable()) {
            m_awaitingBanks = false;
            loadBanks();
        }
        return;
    case 11130:
    case 12638:
        m_awaitingBanks = false;
        return;
    case 11123:
    case 12633:
        if (m_submission.settle())
            showResult(TradeCatalogue::Instance()->YZZZ1208);
        return;
    case 11127:
    case 12637:
        if (m_submission.settle())
            showResult(QStringLiteral("余额为：%1").arg(TradeCatalogue::Instance()->YHYE1194));
        return;
    case 11122:
    case 11126:
    case 12632:
    case 12636:
        if (m_submission.settle())
            tradekit::showNotice(engine->Str21009);
        return;
    default:
        takeOwnReply(number);
        return;
    }
}

void BankTransferForm::popWhenOnTop()
{
    tradekit::leaveIfOnTop(*this);
}

void BankTransferForm::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_msg.data()) {
        if (index == 1)
            confirm();
        return;
    }
    if (&alert == m_okmsg.data()) {
        finished();
        return;
    }
    if (m_submission.isWaitingAlert(alert) && m_submission.isPending()) {
        // The customer stops waiting: the form goes; the reply still shows.
        setMessage(nullptr);
        m_submission.finish();
        popWhenOnTop();
    }
}

/*
 * Runs one form for both transfer directions, the balance query and the way into the transfer
 * records, with m_kind choosing rows, checks and request. A visit builds the rows and clears the
 * old links, then asks for the bank list; its reply fills the pickers and selects a link. That
 * link, m_current as an index into m_records, decides the currencies, the password rule and the
 * ids sent, and -1 means none. The button checks the input, then confirms or hands over to the
 * history screen. Subclasses supply the requests through virtual hooks.
 */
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
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockQueryHosts.h"

using namespace banktransfer;

namespace {

// By list type: where "确定" stands.
constexpr qreal kBankTransferButtonY[] = {240, 240, 200, 120};

bool isTransferKind(int kind)
{
    return kind == kBankToSecurities || kind == kSecuritiesToBank;
}

// A password field asked for (empty, editable, hidden) or not ("无需填写").
void bankPasswordState(TextField* field, bool asked)
{
    // A kind without password rows has no field to set.
    if (!field)
        return;
    // Asking for the password also empties the field, so what was typed for one link is not kept
    // for the next. Hiding is switched off for the notice, which would otherwise be masked like a
    // password.
    field->setText(asked ? QString() : BankTransferForm::kNoPassword);
    field->setEnabled(asked);
    field->setSecureTextEntry(asked);
}

// A password as the request carries it: empty unless asked for.
QByteArray bankPasswordArgument(const TextField* field, bool asked)
{
    // Without the test on asked, the notice text in the field would go out as the password.
    return asked && field ? tradekit::fitGB18030Bytes(field->text(), 19) : QByteArray();
}

} // namespace

const QString BankTransferForm::kNoPassword = QStringLiteral("无需填写");

BankTransferForm::BankTransferForm() : tradekit::TradeTableForm(QString(), QString(), 0)
{
    // Fields 210 points wide; the rows, built on every visit, lie on the view.
    setGeometry({.fieldWidth = 210});
    setRowsOnView(true);
    // Closing the waiting alert leaves the form without a notice.
    setTellsGivenUp(false);
}

BankTransferForm::~BankTransferForm() = default;

QByteArray BankTransferForm::argument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

// ----- building

void BankTransferForm::buildRows()
{
    // The kind can change between visits and with it the set of rows, so the whole container is
    // replaced. On the first visit the pointer is null, which delete accepts.
    delete m_container.data();
    auto* container = new View(Screen::main().bounds());
    m_container = container;
    view()->addSubview(container);

    const bool transfer = isTransferKind(m_kind);
    const tradekit::FieldOptions options{.keyboard = KeyboardType::NumbersAndPunctuation, .clearsOnBegin = true};
    if (transfer) {
        m_zzje = addField(container, QStringLiteral("转账金额"), 90, options);
        setInput(m_zzje, tradekit::FieldInput::Money);
    }
    if (transfer || m_kind == kBalance) {
        // A transfer has its amount at 90 and the passwords at 130 and 170; a balance query has no
        // amount, so they move up to 90 and 130.
        const qreal y = transfer ? 130 : 90;
        m_yhmm = addField(container, QStringLiteral("银行密码"), y, options);
        m_yhmm->setSecureTextEntry(true);
        m_zjmm = addField(container, QStringLiteral("资金密码"), y + 40, options);
        m_zjmm->setSecureTextEntry(true);
    }
    // The bound keeps the index inside the four entries: a kind of 7 would read the last one, 120.
    const qreal buttonY = kBankTransferButtonY[qBound(0, m_kind, 3)];
    addSubmitButton(container, QStringLiteral("确定"), RectF(120, buttonY, 80, 40))->setTag(2);

    // The pickers last: their open lists lie over the rows below.
    m_bzmc = addChoice(container, QStringLiteral("币种类型"), 50, {});
    m_yhmc = addChoice(container, QStringLiteral("银行名称"), 10, {});
    // The keyboard's close button stays over the rows.
    if (m_closeBtn)
        view()->bringSubviewToFront(m_closeBtn);
}

void BankTransferForm::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    // Without a valid list type the form keeps the kind it had.
    m_kind = m_listType.isValid() ? m_listType.toInt() : m_kind;
    if (m_kind >= kBankToSecurities && m_kind <= kRecords)
        setTitle(kindTitle(m_kind));
    // Needs m_kind settled, and has to come before the picker calls below, which use the pickers
    // it creates.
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
}

void BankTransferForm::viewDidAppear(bool animated)
{
    tradekit::TradeTableForm::viewDidAppear(animated);
    // If the request reports false, no bank list is awaited and a list reply is ignored.
    m_awaitingBanks = requestBankList();
}

void BankTransferForm::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    // Passwords do not wait in the fields for the next visit.
    setClear();
}

// Empties only the password fields the rule asks for; the others hold the notice, which has to
// stay.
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
    // With an empty table m_current stays -1, and iconAction then reports that no link is chosen
    // to checkTransfer.
    m_records = bankRecords(*TradeDataEngine::Instance(), bankTable());
    if (m_records.isEmpty() || !m_yhmc)
        return;
    m_yhmc->setList(bankNames(m_records));
    showRecord(defaultRecord(m_records));
}

// Makes a record the current link and brings everything that depends on it into line. An index
// outside the list changes nothing. m_current is set first because fillCurrencies and
// applyPasswordRule read it.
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

// Keeps m_currencyRecords parallel to the picker's rows, so a row can be turned back into a
// record. If records 2 and 3 share a bank and 3 is current, a transfer gets {2, 3} and row 1; the
// records kind gets {-1, 2, 3} and row 2.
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
    // The -1 row stands for all currencies. m_current stays as it is, because the bank id is still
    // taken from it.
    if (record < 0) {
        m_allCurrencies = true;
        return;
    }
    // Another currency is another link, so the password rule is worked out again and typed
    // passwords are dropped.
    showRecord(record);
}

bool BankTransferForm::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (&field != m_zzje.data())
        return true;
    // Judges the text as it would stand after the edit: in "120", replacing one character at
    // position 1 with "5" tests "150".
    return PriceTextField::isAcceptedPrice(field.text().replace(location, length, replacement));
}

// ----- confirmation and sending

void BankTransferForm::iconAction()
{
    // A second press while a submission is pending does nothing, so it cannot start another order.
    if (m_submission.isPending())
        return;
    const auto text = [](const TextField* field) { return field ? field->text() : QString(); };
    const QString failed =
        checkTransfer(m_kind, m_current >= 0, text(m_zzje), text(m_yhmm), text(m_zjmm), m_rule);
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    // The records kind sends no order, so it skips the confirmation.
    if (m_kind == kRecords) {
        handOverRecords();
        return;
    }
    if (m_kind != kBalance && !isTransferKind(m_kind))
        return;
    confirm(confirmationTitle(m_kind),
            confirmationText(m_kind, m_yhmc->textField()->text(), m_bzmc->textField()->text(), text(m_zzje)),
            QStringLiteral("取消"));
}

// Needs a current link, as m_records is read without a check here. The ids are set before the
// switch so that the history screen has them when it is shown; an empty currency stands for all.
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

// Reads the link and the fields at the moment of sending and returns whether the request went out.
bool BankTransferForm::sendOrder()
{
    if (m_current < 0 || m_current >= m_records.size())
        return false;
    const BankRecord link = m_records.at(m_current);
    QByteArray bankPassword = bankPasswordArgument(m_yhmm, m_rule.bankPassword);
    QByteArray fundsPassword = bankPasswordArgument(m_zjmm, m_rule.fundsPassword);
    bool sent = false;
    if (m_kind == kBalance) {
        sent = sendBalance(argument(link.bankId), fundsPassword, bankPassword, argument(link.currency));
    } else {
        sent = sendTransfer(m_kind == kBankToSecurities ? "0" : "1", argument(link.bankId), fundsPassword,
                            bankPassword, argument(m_zzje->text()), argument(link.currency));
    }
    // Runs whether or not the request was sent, so a retry needs the amount and the passwords
    // typed again.
    trade::secureWipe(bankPassword);
    trade::secureWipe(fundsPassword);
    setClear();
    return sent;
}

// ----- replies

void BankTransferForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 11131:
    case 12639:
        // Takes a list only while one is awaited and only from the table of the account now logged
        // in.
        if (m_awaitingBanks && QString::number(number) == bankTable()) {
            m_awaitingBanks = false;
            loadBanks();
        }
        return;
    case 11130:
    case 12638:
        m_awaitingBanks = false;
        return;
    default:
        break;
    }
    // The transfer's and the balance's replies (the ordinary and the option
    // account's): the refusal, and the acceptance one number on.
    const bool transfer = number == 11122 || number == 11123 || number == 12632 || number == 12633;
    const bool balance = number == 11126 || number == 11127 || number == 12636 || number == 12637;
    // Other numbers go to the subclass, which may be waiting for a reply of its own, such as the
    // funds.
    if (!transfer && !balance) {
        takeOwnReply(number);
        return;
    }
    // Parity tells the two apart: 11123 is odd and counts as accepted, 11122 is even and does not.
    if (orderAccepted(true, number % 2 == 1))
        showResult(transfer ? catalogue->YZZZ1208 : QStringLiteral("余额为：%1").arg(catalogue->YHYE1194));
}

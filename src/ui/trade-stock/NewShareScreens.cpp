#include "ui/trade-stock/NewShareScreens.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

constexpr int kNewShareOrderOrdinary = 12508;
constexpr int kNewShareOrderCredit = 12512;
constexpr int kNewShareCodeLength = 6;

// The form's shown values: grey, read-only, as typed.
tradekit::FieldOptions newShareShownOptions()
{
    return {.editable = false, .centred = false, .shrinks = false, .background = palette::kReadOnlyFieldBackground};
}

} // namespace

PurchaseNewStock::PurchaseNewStock()
    : ShareholderAccountForm(QStringLiteral("PurchaseNewStock"), QStringLiteral("新股申购"), 0)
{
}

void PurchaseNewStock::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new WT_BG(bounds);
    const auto row = [this](int i) { return rowY(i); };
    for (const auto& [caption, i] : {std::pair{QStringLiteral("股东账号"), 0}, {QStringLiteral("申购代码"), 1},
                                     {QStringLiteral("申购价格"), 2}, {QStringLiteral("申购数量"), 3},
                                     {QStringLiteral("可申购数量"), 4}, {QStringLiteral("申购额度"), 5}})
        addCaption(root, caption, row(i));

    m_tx1 = tradekit::makeFormField(root, RectF(90, row(1), 100, 30), {.input = tradekit::FieldInput::Code,
        .keyboard = KeyboardType::NumberPad, .shrinks = false});
    takeField(m_tx1, tradekit::FieldInput::Code);
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_lbStockName = tradekit::makeLabel(root, QString(), RectF(190, row(1), 90, 30), 15);

    m_tx2 = addStepField(root, geometry().field(row(2)), tradekit::FieldInput::Decimal, 2, 0.01f, this);
    m_tx3 = addStepField(root, geometry().field(row(3)), tradekit::FieldInput::Whole, 0, 100, this);
    m_tx4 = tradekit::makeFormField(root, RectF(90, row(4), 190, 30), newShareShownOptions());
    m_tx4->setAlpha(0.6);
    m_tx5 = tradekit::makeFormField(root, RectF(90, row(5), 190, 30), newShareShownOptions());

    m_buy = addSubmitButton(root, QStringLiteral("申购"), RectF(70, 260, 80, 35), false);
    Button* clear = tradekit::makeButton(root, QStringLiteral("清空"), RectF(190, 260, 80, 35));
    clear->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });

    addAccountList(root, RectF(90, row(0), 190, 30));
    setView(root);
}

void PurchaseNewStock::viewWillAppear(bool animated)
{
    ShareholderAccountForm::viewWillAppear(animated);
    showAccounts();
    // A code handed over is taken at every appearance, once.
    if (!m_codeString.isEmpty())
        setNewstockCode(std::exchange(m_codeString, QString()));
}

void PurchaseNewStock::viewDidDisappear(bool animated)
{
    ShareholderAccountForm::viewDidDisappear(animated);
    hideAccounts();
    setClear();
}

void PurchaseNewStock::setClear()
{
    m_lbStockName->setText(QString());
    m_tx1->setText(QString());
    m_tx2->setCurValue(0);
    m_tx2->textField()->setText(QString());
    m_tx3->setCurValue(0);
    m_tx3->textField()->setText(QString());
    m_tx4->setText(QString());
    m_tx5->setText(QString());
    m_maximumWait.forget();
    forgetQuote();
}

void PurchaseNewStock::setNewstockCode(const QString& code)
{
    m_tx1->setText(code);
    lookUpQuote(code);
}

void PurchaseNewStock::stopEditing()
{
    const QString code = m_tx1->text();
    if (code.size() <= 5 || m_tx1->isEditing()) {
        // Nothing of the old code's quote or quota goes with another.
        m_lbStockName->setText(QString());
        m_tx4->setText(QString());
        m_tx5->setText(QString());
        m_maximumWait.forget();
        forgetQuote();
    }
    if (code.size() <= 5 || !m_tx1->isEditing())
        return;
    tradekit::endCodeEditing(m_tx1);
    lookUpQuote(code);
}

void PurchaseNewStock::onQuote()
{
    const QString market = tradekit::quoteText(1021);
    const QString name = tradekit::quoteText(1037);
    const QString price = entrust::proposedPrice(false, tradekit::quoteText(1167), QString(),
                                                 tradekit::quoteText(1181), tradekit::quoteText(1178));
    m_lbStockName->setText(name);
    if (!chooseQuoteAccount(market))
        return;

    const entrust::PriceFormat format = entrust::priceFormat(tradekit::quoteText(3801));
    m_tx2->setDigit(format.digits);
    m_tx2->setIncrement(format.step);
    // A price the customer typed before the quote came stays.
    if (!m_tx2->isChosen()) {
        m_tx2->setCurValue(price.toFloat());
        if (format.keepText)
            m_tx2->textField()->setText(price);
        else
            m_tx2->setcurValue(price.toFloat());
    }

    requestQuota(market, price);
}

void PurchaseNewStock::requestAvailaleAmount()
{
    requestQuota(chosenMarket(), m_tx2->textField()->text());
}

void PurchaseNewStock::requestQuota(const QString& market, const QString& price)
{
    TradeCatalogue::Instance()->request12124({.business = "43", .accountType = tradekit::fitGB18030Bytes(market, 19),
        .shareholderAccount = tradekit::fitGB18030Bytes(chosenAccount(), 19),
        .code = tradekit::fitGB18030Bytes(m_tx1->text(), 19), .price = tradekit::fitGB18030Bytes(price, 19),
        .currency = "0"}, kQuotaType);
    m_maximumWait.await();
}

void PurchaseNewStock::maximumTimedOut()
{
    // Cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_tx1->text().size() != kNewShareCodeLength)
        return;
    tradekit::MaximumWait::showLost(*m_tx4, view(), *m_tx5);
}

void PurchaseNewStock::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(updown);
    if (&field == m_tx2.data() && m_tx1->text().size() == kNewShareCodeLength)
        requestAvailaleAmount();
}

void PurchaseNewStock::iconAction()
{
    if (m_submission.isPending())
        return;
    if (m_tx1->text().size() == kNewShareCodeLength && tradekit::MaximumWait::wasLost(*m_tx4))
        requestAvailaleAmount();
    if (!tradekit::passChecks({{m_tx3->textField()->text().isEmpty(), tradekit::checktext::missing(u"申购数量")},
                               quoteCheck(m_tx1->text())}))
        return;
    const QString text = tradekit::orderConfirmationText({
        {QStringLiteral("股东账号"), chosenAccount()},
        {QStringLiteral("申购代码"), m_tx1->text()},
        {QStringLiteral("证券名称"), m_lbStockName->text()},
        {QStringLiteral("申购价格"), m_tx2->textField()->text()},
        {QStringLiteral("申购数量"), m_tx3->textField()->text()},
        {QStringLiteral("可申购数量"), m_tx4->text()},
        {QStringLiteral("申购额度"), m_tx5->text()},
    });
    confirm(QStringLiteral("新股申购确认信息"), text);
}

void PurchaseNewStock::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Only the subscription kinds of the menus order; the customer who stops
    // waiting does not withdraw the subscription.
    if (&alert == alertMsg() && m_listType != 100 && m_listType != 101 && m_listType != 102)
        return;
    ShareholderAccountForm::clickedButtonAtIndex(alert, index);
}

bool PurchaseNewStock::sendOrder()
{
    const QByteArray market = tradekit::fitGB18030Bytes(chosenMarket(), 19);
    const QByteArray account = tradekit::fitGB18030Bytes(chosenAccount(), 19);
    const QByteArray code = tradekit::fitGB18030Bytes(m_tx1->text(), 19);
    const QByteArray price = tradekit::fitGB18030Bytes(m_tx2->textField()->text(), 19);
    const QByteArray quantity = tradekit::fitGB18030Bytes(m_tx3->textField()->text(), 19);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const bool sent = m_listType == 101 ? catalogue->request12512(market, account, code, price, quantity, 1)
                                        : catalogue->request12508(market, account, code, price, quantity, 0);
    setClear();
    return sent;
}

void PurchaseNewStock::quoteArrived()
{
    if (!isviewupdate() || !noteQuote(m_tx1->text()))
        return;
    onQuote();
}

void PurchaseNewStock::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12125:
        if (catalogue->type12124 == kQuotaType && m_maximumWait.accept() && isviewupdate()) {
            m_maximumWait.answered();
            m_tx4->setText(catalogue->Fun12124No1462);
            m_tx5->setText(catalogue->Fun12124No1568);
        }
        return;
    case kNewShareOrderOrdinary:
    case kNewShareOrderCredit:
    case kNewShareOrderOrdinary + 1:
    case kNewShareOrderCredit + 1: {
        const bool ordinary = number == kNewShareOrderOrdinary || number == kNewShareOrderOrdinary + 1;
        const bool accepted = number != kNewShareOrderOrdinary && number != kNewShareOrderCredit;
        if (!orderAccepted(ordinary ? catalogue->TYPE12508 == 0 : catalogue->TYPE12512 == 1, accepted))
            return;
        const QString contract = ordinary ? catalogue->Fun12508No1042 : catalogue->Fun12512No1042;
        if (contract.isEmpty())
            return;
        showResult(tradekit::successText(contract));
        return;
    }
    default:
        return;
    }
}

// ----- NewStockMenu

namespace {

constexpr StockMenuRow kNewStockMenuRows[] = {
    {u"新股申购", PurchaseNewStock::kSlot, 102},
    {u"申购额度查询", tradeslot::kFundQueries, 19},
    {u"新股配号", tradeslot::kFundQueries, 10},
    {u"新股中签", tradeslot::kFundQueries, 11},
};

} // namespace

NewStockMenu::NewStockMenu() : StockSlotMenu(QStringLiteral("新股申购"), kNewStockMenuRows)
{
    setObjectName(QStringLiteral("NewStockMenu"));
}

/*
 * Sends intention and fixed-price orders, four variants of one form told apart by the list type
 * alone. That type and the entered code are file-wide, so all instances share them. The type gives
 * the side through isSell(), the title in viewWillAppear and the business code in sendConfirmed.
 * Leaving the form clears code, entries and quote but keeps the type.
 */
#include "ui/trade-stock/IntentionEntrustBuy.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <iterator>
#include <utility>

namespace {

// Kept for the form's class, not per form: the list type and the code
// entered last.
int g_intentionListType = 1;
QString g_intentionEnteredCode;

} // namespace

IntentionEntrustBuy::IntentionEntrustBuy()
    : QuoteOrderForm(QStringLiteral("IntentionEntrustBuy"), kQuoteType, kMaxBuyType, kMaxSellType)
{
    // The waiting alert's and the result's buttons only close them.
    setWaitingAlertGivesUp(false);
}

IntentionEntrustBuy::~IntentionEntrustBuy() = default;

void IntentionEntrustBuy::setListType(const QVariant& type)
{
    // Side and business code follow at once, but the title only at the next appearance, so the
    // type has to be set before the form shows.
    g_intentionListType = type.toInt();
}

int IntentionEntrustBuy::listType() const
{
    return g_intentionListType;
}

bool IntentionEntrustBuy::isSell() const
{
    // Must agree with the sell flags of kDirections in viewWillAppear, which set the form's look.
    return g_intentionListType == 2 || g_intentionListType == 4;
}

QString& IntentionEntrustBuy::enteredCode()
{
    return g_intentionEnteredCode;
}

void IntentionEntrustBuy::loadView()
{
    View* root = buildForm(Layout{});
    addCloseButton(root);
    // The same default layout as buildForm got, so that the list lands on the account row.
    addAccountList(root, Layout{}.rowY);
    setView(root);
}

void IntentionEntrustBuy::viewWillAppear(bool animated)
{
    QuoteOrderForm::viewWillAppear(animated);
    m_accountDownList->setCurrentRow(0);
    if (TableView* list = m_accountDownList->listView())
        list->reloadData();
    // By list type 1 to 4: whether the form sells, and its title.
    static constexpr std::pair<bool, const char16_t*> kDirections[] = {
        {false, u"意向买入"}, {true, u"意向卖出"}, {false, u"定价买入"}, {true, u"定价卖出"}};
    // Type 3 reads entry 2, a buy titled "定价买入"; a type outside 1 to 4 leaves side and title unset
    // here.
    if (g_intentionListType >= 1 && g_intentionListType <= int(std::size(kDirections))) {
        const auto& [sell, title] = kDirections[g_intentionListType - 1];
        applyDirection(sell, QString::fromUtf16(title));
    }
    tradekit::showShareholderAccounts(*m_accountDownList);
    m_tfPrice->setCurValue(0);
    m_tfPrice->textField()->setText(QString());
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
}

void IntentionEntrustBuy::viewWillDisappear(bool animated)
{
    QuoteOrderForm::viewWillDisappear(animated);
    m_accountDownList->setShowList(false);
    closeAction();
}

void IntentionEntrustBuy::viewDidDisappear(bool animated)
{
    QuoteOrderForm::viewDidDisappear(animated);
    // This text outlives the form object; left filled, it would greet the next instance with the
    // old code.
    g_intentionEnteredCode.clear();
    m_tfStockCode->setText(QString());
    clearEntries();
    forgetQuote();
}

bool IntentionEntrustBuy::sendConfirmed()
{
    // Seat and agreement belong to deal confirmations: always empty here.
    return TradeCatalogue::Instance()->request12072({.business = QByteArray::number(g_intentionListType + 63),
        .accountType = argument(m_order.market), .shareholderAccount = argument(m_order.account),
        .code = argument(m_order.code), .price = argument(m_order.price), .quantity = argument(m_order.quantity),
        .seat = "", .agreementNumber = "", .type = QByteArray::number(kOrderType)});
}

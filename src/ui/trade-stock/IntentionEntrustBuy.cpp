#include "ui/trade-stock/IntentionEntrustBuy.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-kit/TradeKitSupport.h"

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
    g_intentionListType = type.toInt();
}

int IntentionEntrustBuy::listType() const
{
    return g_intentionListType;
}

bool IntentionEntrustBuy::isSell() const
{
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
    addAccountList(root, Layout{}.rowY);
    setView(root);
}

void IntentionEntrustBuy::viewWillAppear(bool animated)
{
    QuoteOrderForm::viewWillAppear(animated);
    m_accountDownList->setCurrentRow(0);
    if (TableView* list = m_accountDownList->listView())
        list->reloadData();
    switch (g_intentionListType) {
    case 1:
        applyDirection(false, QStringLiteral("意向买入"));
        break;
    case 2:
        applyDirection(true, QStringLiteral("意向卖出"));
        break;
    case 3:
        applyDirection(false, QStringLiteral("定价买入"));
        break;
    case 4:
        applyDirection(true, QStringLiteral("定价卖出"));
        break;
    default:
        break;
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

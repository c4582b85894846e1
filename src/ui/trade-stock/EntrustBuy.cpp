/*
 * Takes a stock order from the code to the server's answer. askQuote looks a code up and repeats
 * the lookup on a timer until the quoteTaken or codeCleared hook stops it. The account row in
 * m_selectrow, set by the customer, the quote or the holdings reply, supplies the order's account
 * and market. A confirmed order goes out through sendNJ, and formReply sorts the answers by number
 * and request type. m_visible gates code checks and quotes, so it must be true before a lookup
 * starts.
 */
#include "ui/trade-stock/EntrustBuy.h"

#include "platform/Timer.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// A reply's number is its request's plus one, while the catalogue keeps the type under the
// request's number: 11111 is checked against TYPE11110, 11147 against TYPE11146 and 11117 against
// TYPE11116.
constexpr int kEntrustMaxBuyReply = 11111;
constexpr int kEntrustHoldingsReply = 11147;
constexpr int kEntrustOrderRequest = 11116;
constexpr int kEntrustOrderReply = 11117;
// The code last typed or given to setCode, as its form keeps it: at most 9
// bytes of GB18030.
QString g_entrustLastCode;

} // namespace

EntrustBuy::EntrustBuy() : QuoteOrderForm(QStringLiteral("EntrustBuy"), kQuoteType, kMaxBuyType, kMaxSellType) {}

EntrustBuy::~EntrustBuy() = default;

QString EntrustBuy::lastCodeBuffer()
{
    return g_entrustLastCode;
}

QString& EntrustBuy::enteredCode()
{
    // A reference to the file-wide text, so whatever is written through it is what
    // lastCodeBuffer() returns, for every instance of the form.
    return g_entrustLastCode;
}

void EntrustBuy::setListType(const QVariant& type)
{
    m_listType = type.toInt();
}

void EntrustBuy::setCodeString1036(const QString& code)
{
    m_codeString1036 = code;
}

bool EntrustBuy::isQuoteRetrying() const
{
    return m_HQ_Timer && m_HQ_Timer->isValid();
}

// ----- layout

void EntrustBuy::loadView()
{
    Layout layout;
    // The panel gets the height left after 320: on a screen 480 high, 160.
    layout.panelHeight = Screen::main().bounds().height() - 320;
    View* root = buildForm(layout);
    m_tfStockCode->setDelegate(this);
    m_tfPrice->setTag(4);
    addCloseButton(root);
    // Last: open, the list lies over the rows below it.
    addAccountList(root, layout.rowY);
    setView(root);
}

// ----- appearance

void EntrustBuy::viewWillAppear(bool animated)
{
    QuoteOrderForm::viewWillAppear(animated);
    m_visible = true;
    setClear();
    m_accountDownList->setCurrentRow(0);
    if (TableView* list = m_accountDownList->listView())
        list->reloadData();

    // Fixed for this appearance; a list type other than 1 counts as a buy.
    m_direction = m_listType == 1 ? 1 : 0;
    applyDirection(isSell(), isSell() ? QStringLiteral("委托卖出") : QStringLiteral("委托买入"));
    m_lbStockName->setHidden(false);
    m_lbStockName->setText(QString());

    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (!engine->GDYD1019.isEmpty()) {
        m_listArray.clear();
        // The two lists run parallel by row, market in GDYD1021 and account in GDYD1019; value(i)
        // gives an empty text where the accounts run short.
        for (int i = 0; i < engine->GDYD1021.size(); ++i) {
            m_listArray.append(QStringLiteral("%1 %2").arg(TradeHelper::Instance()->getTradeTypeName(engine->GDYD1021.at(i)),
                                                           engine->GDYD1019.value(i)));
        }
        m_accountDownList->setList(m_listArray);
        m_accountDownList->textField()->setText(m_listArray.value(0));
        m_selectrow = 0;
    }
    m_tfPrice->setCurValue(0);
    m_tfPrice->textField()->setText(QString());
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setText(QString());
    // Last, so that the preset's lookup starts with the accounts loaded and the old price and
    // quantity already emptied.
    if (!m_codeString1036.isEmpty())
        setCode(m_codeString1036);
}

void EntrustBuy::viewWillDisappear(bool animated)
{
    QuoteOrderForm::viewWillDisappear(animated);
    m_visible = false;
    if (m_AlertMsg)
        m_AlertMsg->dismissWithClickedButtonIndex(0, false);
    // Index 0, because otherAlertTapped takes index 1 on this alert as the consent to resend the
    // order.
    if (m_riskAlter)
        m_riskAlter->dismissWithClickedButtonIndex(0, false);
    m_accountDownList->setShowList(false);
    stopQuoteRetry();
    m_closeBtn->setHidden(true);
    view()->endEditing(true);
}

void EntrustBuy::viewDidDisappear(bool animated)
{
    QuoteOrderForm::viewDidDisappear(animated);
    // viewWillDisappear has already lowered m_visible, so canCheckCode() answers false while the
    // texts are emptied here.
    g_entrustLastCode.clear();
    m_tfStockCode->setText(QString());
    m_tfPrice->textField()->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
    m_tfNumber->textField()->setText(QString());
    clearQuote();
}

void EntrustBuy::willResignActive()
{
    if (isviewupdate()) {
        // An alert without buttons stays open, as index 0 would name no button of it.
        if (AlertView* waiting = message(); waiting && waiting->numberOfButtons() > 0)
            waiting->dismissWithClickedButtonIndex(0, false);
        if (m_okmsg && m_okmsg->numberOfButtons() > 0)
            m_okmsg->dismissWithClickedButtonIndex(0, false);
    }
    QuoteOrderForm::willResignActive();
}

// ----- code entry and quote

void EntrustBuy::askQuote(const QString& code)
{
    // The timer starts before the lookup, so a quote taken during that call can already stop it;
    // in the reverse order the retry would start after the quote was in.
    startQuoteRetry();
    lookUpQuote(code);
}

void EntrustBuy::setCode(const QString& code)
{
    // hearsQuote() answers by this flag, so a code set from outside must raise it for its quote to
    // be heard.
    m_visible = true;
    m_tfStockCode->setText(code);
    g_entrustLastCode = tradekit::fitGB18030(code, 9);
    askQuote(code);
}

void EntrustBuy::startQuoteRetry()
{
    // A running timer is kept, so a new code does not restart the five seconds. Each tick reads
    // the field afresh and therefore asks for the code standing there then, not the one that
    // started the timer.
    if (isQuoteRetrying())
        return;
    m_HQ_Timer = Timer::scheduled(kQuoteRetrySeconds, true,
                                  [this](Timer&) { lookUpQuote(m_tfStockCode->text()); });
}

void EntrustBuy::stopQuoteRetry()
{
    if (m_HQ_Timer)
        m_HQ_Timer->invalidate();
    m_HQ_Timer.reset();
}

QString EntrustBuy::accountAt(int row) const
{
    // value() answers an empty text for a row outside the list, so having no accounts needs no
    // check here.
    return TradeDataEngine::Instance()->GDYD1019.value(row);
}

QString EntrustBuy::marketAt(int row) const
{
    return TradeDataEngine::Instance()->GDYD1021.value(row);
}

// Moves the stored row, the list's mark and the shown text together. Orders read m_selectrow
// alone, so changing only the list would show one account and order from another.
void EntrustBuy::chooseAccountRow(int row)
{
    m_selectrow = row;
    m_accountDownList->setCurrentRow(row);
    m_accountDownList->textField()->setText(m_listArray.value(row));
    if (TableView* list = m_accountDownList->listView())
        list->reloadData();
}

// A preset account goes before the choice by market, and is used up even when it is not found; the
// row then stays as it is. False means only that there are no accounts to choose from.
bool EntrustBuy::chooseQuoteAccount(const QString& market)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return false;
    if (!m_accountName.isEmpty()) {
        const int row = int(engine->GDYD1019.indexOf(m_accountName));
        m_accountName.clear();
        if (row >= 0)
            chooseAccountRow(row);
    } else {
        chooseAccountRow(entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, market, m_selectrow));
    }
    return true;
}

void EntrustBuy::onMaximumSell()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QString market = tradekit::quoteText(1021);
    // Without columns the reply is one record; the last matching account
    // then wins, as the form always chose it.
    const bool chooseLast = engine->Headers11147.isEmpty();
    const QString account = showMaximumSell();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty() || account.isEmpty())
        return;
    int chosen = -1;
    // Account and market must both match. If rows 0 and 2 do, a reply with columns stops at 0 and
    // one without goes on to 2; with no match the selected row stays.
    for (int i = 0; i < engine->GDYD1019.size(); ++i) {
        if (engine->GDYD1019.at(i) == account && engine->GDYD1021.value(i) == market) {
            chosen = i;
            if (!chooseLast)
                break;
        }
    }
    if (chosen >= 0)
        chooseAccountRow(chosen);
}

void EntrustBuy::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case kEntrustMaxBuyReply:
        if (!isSell() && catalogue->TYPE11110 == kMaxBuyType && acceptMaximumAnswer())
            showMaximum(catalogue->Str1061);
        return;
    case kEntrustHoldingsReply:
        if (catalogue->TYPE11146 == kMaxSellType && acceptMaximumAnswer())
            onMaximumSell();
        return;
    case kEntrustOrderRequest:
    case kEntrustOrderReply: {
        if (!orderAccepted(catalogue->TYPE11116 == replytype::kStockOrder, number == kEntrustOrderReply))
            return;
        const QString text = catalogue->GPWT1028;
        const QString contract = catalogue->GPWT1042;
        // The server's message goes before the contract number: a reply carrying both shows only
        // the message, whose button 1 resends the order.
        if (!text.isEmpty()) {
            tradekit::showOrderConfirmation(m_riskAlter, this, QStringLiteral("提示信息"), text);
        } else if (!contract.isEmpty()) {
            showSuccess(contract);
        }
        return;
    }
    default:
        return;
    }
}

void EntrustBuy::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    QuoteOrderForm::dropdownListDidSelectRowAtIndexPath(list, indexPath);
    m_selectrow = indexPath.row;
}

// ----- confirmation and submission

void EntrustBuy::otherAlertTapped(AlertView& alert, int index)
{
    // The resend waits without a waiting alert.
    if (&alert == m_riskAlter.data() && index == 1)
        m_submission.place([this] { return sendNJ(true); }, true);
}

void EntrustBuy::resultClosed()
{
    // Only from the form itself: a result shown elsewhere leaves the
    // customer where they are.
    if (isOnTop())
        WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kModeMenuCommand);
}

bool EntrustBuy::sendConfirmed()
{
    // The first sending carries 1396=1 and 1515=0, the reverse of a resend.
    return sendNJ(false);
}

bool EntrustBuy::sendNJ(bool resend)
{
    // The order as confirmed, also when it goes again: a resend confirms
    // the server's message (1396=0, 1515=1).
    return TradeCatalogue::Instance()->requestNJ11116({.business = QByteArray::number(m_direction),
        .accountType = argument(m_order.market), .shareholderAccount = argument(m_order.account),
        .exchange = argument(m_order.exchange), .code = argument(m_order.code), .price = argument(m_order.price),
        .tag1029 = "1", .quantity = argument(m_order.quantity), .tag1396 = resend ? "0" : "1",
        .tag1515 = resend ? "1" : "0"}, replytype::kStockOrder);
}

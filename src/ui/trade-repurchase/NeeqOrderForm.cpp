/*
 * Carries a NEEQ order from the typed code to the reported result. askQuote looks the code up and
 * repeats this on a timer until quoteTaken stops it; requestMaximum then asks how much can be
 * traded, and sendConfirmed sends the order held in m_order. Replies return through formReply,
 * which compares the shared catalogue's request type with this form's own before it acts. Accounts
 * live in the engine's parallel lists GDYD1019 and GDYD1021, so one row index has to fit both.
 */
#include "ui/trade-repurchase/NeeqOrderForm.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/TradeKitSupport.h"

NeeqOrderForm::NeeqOrderForm(int quoteType, int maximumType, int orderType)
    : QuoteOrderForm(QString(), quoteType, -1, -1), m_maximumType(maximumType), m_orderType(orderType)
{
}

NeeqOrderForm::~NeeqOrderForm() = default;

void NeeqOrderForm::finishForm(View* root, qreal accountY)
{
    addCloseButton(root);
    addAccountList(root, accountY);
    // Routes typing in the code field through shouldChangeCharacters, where the filter sits.
    m_tfStockCode->setDelegate(this);
    setView(root);
    // The button's callback may run after the form is gone; the QPointer is null by then and the
    // callback does nothing.
    QPointer<NeeqOrderForm> self(this);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(BarButtonItem::SystemItem::Refresh, [self](BarButtonItem&) {
        if (self)
            self->refreshQuote();
    }));
}

// ----- accounts

int NeeqOrderForm::selectrow() const
{
    return m_accountDownList ? m_accountDownList->getSelectedRow() : 0;
}

bool NeeqOrderForm::hasAccount() const
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    return entrust::isAccountRow(selectrow(), {engine->GDYD1019.size(), engine->GDYD1021.size()});
}

QString NeeqOrderForm::orderAccount() const
{
    // value() gives an empty text for a row outside the list, where at() would not allow it.
    return TradeDataEngine::Instance()->GDYD1019.value(selectrow());
}

QString NeeqOrderForm::orderMarket() const
{
    return TradeDataEngine::Instance()->GDYD1021.value(selectrow());
}

void NeeqOrderForm::showAccounts()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty())
        return;
    QStringList rows;
    // Runs over the market types and reads the account with value(), so a shorter account list
    // leaves the account part empty and does not read past its end.
    for (qsizetype i = 0; i < engine->GDYD1021.size(); ++i)
        rows.append(QStringLiteral("%1 %2").arg(TradeHelper::Instance()->getTradeTypeName(engine->GDYD1021.at(i)),
                                                engine->GDYD1019.value(i)));
    m_accountDownList->setList(rows);
    m_accountDownList->textField()->setText(rows.value(0));
    m_accountDownList->setCurrentRow(0);
}

bool NeeqOrderForm::chooseQuoteAccount(const QString& market)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return false;
    const int row = entrust::chooseAccount(entrust::AccountPolicy::FlaggedFirst, engine->GDYD1021, engine->GDYD1394,
                                           market, selectrow(), engine->GDYD1019.size());
    // A negative row means that no account was chosen for this market: the selection stays as it
    // was and the caller learns it from false.
    if (row < 0)
        return false;
    m_accountDownList->textField()->setText(m_accountDownList->list().value(row));
    m_accountDownList->setCurrentRow(row);
    return true;
}

void NeeqOrderForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    // The new row is set before the base reacts, because orderAccount() and orderMarket() read the
    // selected row.
    list.setCurrentRow(indexPath.row);
    QuoteOrderForm::dropdownListDidSelectRowAtIndexPath(list, indexPath);
}

// ----- appearance

void NeeqOrderForm::viewWillAppear(bool animated)
{
    QuoteOrderForm::viewWillAppear(animated);
    setClear();
    m_accountDownList->setCurrentRow(0);
    // m_type changes only when the subclass accepts the type; a missing or unknown one leaves the
    // previous type in force.
    if (m_listType.isValid() && applyListType(m_listType.toInt()))
        m_type = m_listType.toInt();
    m_lbStockName->setText(QString());
    showAccounts();
    // The value is zeroed first and the text emptied last, so the fields end up blank and not
    // showing a zero.
    for (PriceTextField* field : {m_tfPrice.data(), m_tfNumber.data()}) {
        field->setCurValue(0);
        field->textField()->setText(QString());
    }
}

void NeeqOrderForm::viewWillDisappear(bool animated)
{
    QuoteOrderForm::viewWillDisappear(animated);
    if (m_AlertMsg)
        m_AlertMsg->dismissWithClickedButtonIndex(0, false);
    m_accountDownList->setShowList(false);
    // Without this the timer would go on asking quotes for a form that is no longer shown.
    stopQuoteTimer();
    closeAction();
    view()->endEditing(true);
}

void NeeqOrderForm::viewDidDisappear(bool animated)
{
    QuoteOrderForm::viewDidDisappear(animated);
    enteredCode().clear();
    m_tfStockCode->setText(QString());
    clearEntries();
    // A virtual call, so the subclass's own entries are emptied as well.
    codeCleared();
}

void NeeqOrderForm::willResignActive()
{
    // Read before the base call, which may change what it reports.
    const bool shown = isviewupdate();
    QuoteOrderForm::willResignActive();
    if (!shown)
        return;
    // The alerts go without their actions; a result still comes when the
    // reply does.
    m_submission.dismissWaitingAlert();
    if (m_okmsg)
        m_okmsg->dismissWithClickedButtonIndex(0, false);
}

// ----- code and quote

void NeeqOrderForm::askQuote(const QString& code)
{
    // One timer serves all codes: it reads the code field when it fires, so a code typed later is
    // picked up without a restart. The first lookup goes out at once below, the first repeat after
    // 5 s.
    if (!isQuoteTimerRunning()) {
        QPointer<NeeqOrderForm> self(this);
        m_quoteTimer = Timer::scheduled(kQuoteRetrySeconds, true, [self](Timer&) {
            if (self)
                self->lookUpQuote(self->m_tfStockCode->text());
        });
    }
    m_tfNumber->setCurValue(0);
    m_tfNumber->setIncrement(code.startsWith(QLatin1String("83")) ? 1000 : 100);
    lookUpQuote(code);
}

void NeeqOrderForm::refreshQuote()
{
    if (!m_tfStockCode->text().isEmpty())
        lookUpQuote(m_tfStockCode->text());
}

void NeeqOrderForm::stopQuoteTimer()
{
    // May be called with no timer running, as the clearing, quote and disappearing paths can
    // follow one another.
    if (m_quoteTimer)
        m_quoteTimer->invalidate();
    m_quoteTimer.reset();
}

void NeeqOrderForm::codeCleared()
{
    stopQuoteTimer();
}

void NeeqOrderForm::quoteTaken()
{
    stopQuoteTimer();
}

QColor NeeqOrderForm::priceColor(const QString& latest, const QString& previousClose) const
{
    // Only a strictly higher price counts as up; an unchanged one takes the down colour.
    return entrust::decimalMicros(latest) > entrust::decimalMicros(previousClose) ? tradekit::upColor()
                                                                                 : tradekit::downColor();
}

// ----- maximum

void NeeqOrderForm::sendMaximum(const QString& market, const QString& account, const QString& code,
                                const QString& price)
{
    if (maximumBusiness().isEmpty() || !hasAccount())
        return;
    // The texts are captured by value, so the request carries the entries as they were when asked,
    // even if the fields change before it is built.
    askMaximum([this, market, account, code, price] {
        return TradeCatalogue::Instance()->request12124({.business = maximumBusiness(),
            .accountType = argument(market), .shareholderAccount = argument(account), .code = argument(code),
            .price = argument(price), .currency = "0"}, m_maximumType);
    });
}

void NeeqOrderForm::requestMaximum(const QString& code)
{
    // The hook goes first so that a subclass can adjust the price field, such as its step, before
    // the maximum is asked.
    quoteShown();
    // A repeated quote does not ask again while a maximum is displayed.
    if (lacksMaximum())
        sendMaximum(m_market, orderAccount(), code, m_tfPrice->textField()->text());
}

void NeeqOrderForm::requestAvailaleAmount()
{
    // No lacksMaximum() test here: the number displayed belongs to the earlier price and has to be
    // replaced.
    sendMaximum(orderMarket(), orderAccount(), m_tfStockCode->text(), m_tfPrice->textField()->text());
}

// ----- the order

bool NeeqOrderForm::refuseAccount() const
{
    if (hasAccount())
        return false;
    tradekit::showNotice(QStringLiteral("  没有股东账号不能交易。"));
    return true;
}

bool NeeqOrderForm::sendConfirmed()
{
    // Market, account, code, price and quantity come from m_order, whereas seat, counterparty and
    // agreement are read from the subclass now. A form that does not override those three sends
    // them empty.
    if (m_order.account.isEmpty())
        return false;
    return TradeCatalogue::Instance()->request12526({.business = orderBusiness(),
        .accountType = argument(m_order.market), .shareholderAccount = argument(m_order.account),
        .code = argument(m_order.code), .price = argument(m_order.price), .quantity = argument(m_order.quantity),
        .seat = argument(seat()), .counterpartyAccount = argument(counterparty()),
        .agreementNumber = argument(agreement()), .tag2325 = "", .tag1024 = ""}, m_orderType);
}

void NeeqOrderForm::popWhenOnTop()
{
    tradekit::leaveIfOnTop(*this);
}

void NeeqOrderForm::showModeMenuWhenOnTop()
{
    NavigationController* navigation = WTNavigation::navigationController();
    // A result may arrive after the customer has moved on; the test keeps it from pulling them out
    // of another view.
    if (navigation && navigation->topViewController() == this)
        WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kModeMenuCommand);
}

void NeeqOrderForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12124:
    case 12125:
        // The type is compared first, so another form's answer never reaches acceptMaximumAnswer()
        // and does not disturb this form's count.
        if (catalogue->type12124 != m_maximumType || !acceptMaximumAnswer())
            return;
        // The server answers in order: an answer while a newer request is
        // out is the maximum at an earlier price.
        if (isAwaitingMaximum())
            return;
        // Only 12125 with a non-empty value gives a number; 12124 and an empty 12125 both show
        // kNoMaximum. With the price changed from 1.00 to 1.01 while a request is out, the answer
        // for 1.00 has already been dropped above.
        showMaximum(number == 12125 && !catalogue->Fun12124No1462.isEmpty() ? catalogue->Fun12124No1462
                                                                             : kNoMaximum);
        // Called after the label is set, and for a refusal too.
        maximumArrived();
        return;
    case 12526:
        // settle() is reached only for this form's order type, and the message shows only if it
        // returns true, so an order already settled is not reported twice.
        if (catalogue->TYPE12526 == m_orderType && m_submission.settle())
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    case 12527:
        if (catalogue->TYPE12526 == m_orderType && m_submission.settle())
            showSuccess(catalogue->NSBTrade1042);
        return;
    default:
        return;
    }
}

/*
 * Enters and sends the credit account's orders: a shared base ties account list, presets and quote
 * to the form, and two subclasses add their requests, replies and texts. Each appearance wipes the
 * fields, applies the list type, refills the account list from the login and only then enters a
 * preset code and asks its quote. Requests leave through the TradeCatalogue singleton and
 * formReply reads the answers from its fields, so the reply types stored there are compared first
 * where other requests could have filled them. Orders are sent from m_order, and an empty account
 * in it stops them.
 */
#include "ui/trade-margin/MarginOrderForms.h"

#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// The credit order form's businesses by list type.
struct CreditKind {
    const char16_t* title;
    // Stands beside the maximum that the 12124 answer brings.
    const char16_t* limitCaption;
    // Empty for the two businesses that open a debt, so their debt label shows nothing.
    const char16_t* debtCaption;
    const char16_t* quantityCaption;
    const char16_t* button;
    const char16_t* confirmTitle;
};

// Indexed by list type, so the row order is fixed. The business sent to the server is the index
// plus one: row 2, sell to repay, goes out as "3".
constexpr CreditKind kCreditKinds[] = {
    {u"融资买入", u"可融:", u"", u"买入数量", u"买入", u"融资买入确认信息"},
    {u"融券卖出", u"可卖:", u"", u"卖出数量", u"卖出", u"融券卖出确认信息"},
    {u"卖券还款", u"可卖:", u"需还:", u"卖出数量", u"卖出", u"卖券还款确认信息"},
    {u"买券还券", u"可买数量", u"需还:", u"买入数量", u"买入", u"买券还券确认信息"},
};

const CreditKind& creditKind(int listType)
{
    // Keeps the index inside the table: -1 reads row 0 and 7 reads row 3. Only the captions are
    // clamped; requests use m_listType as it stands.
    return kCreditKinds[std::clamp(listType, 0, 3)];
}

QString creditText(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The short sale's warning: the first rule that holds, single precision
// as the exchange's limits are compared.
QString shortSaleWarning(const QString& price, const QString& quantity, const QString& maximum, const QString& up,
                         const QString& down)
{
    // toFloat gives 0 for text that is not a number, so such a price counts as below a positive
    // lower limit.
    const float p = price.toFloat();
    // An empty limit switches its own check off, and a value equal to the limit passes. With
    // limits 11.00 and 9.00 and a maximum of 500, a price of 11.20 for 600 shares sets above and
    // over.
    const bool above = !up.isEmpty() && p > up.toFloat();
    const bool below = !down.isEmpty() && p < down.toFloat();
    const bool over = !maximum.isEmpty() && quantity.toFloat() > maximum.toFloat();
    // The combined cases come before the single ones; otherwise the price warning alone would hide
    // that the quantity is too large as well.
    if (above && over)
        return QStringLiteral("卖出的价格高于涨停价,卖出数量大于最大可卖,交易可能不会成功!");
    if (below && over)
        return QStringLiteral("卖出的价格低于跌停价,卖出数量大于最大可卖,交易可能不会成功!");
    if (above)
        return QStringLiteral("卖出的价格高于涨停价,交易可能不会成功!");
    if (below)
        return QStringLiteral("卖出的价格低于跌停价,交易可能不会成功!");
    if (over)
        return QStringLiteral("卖出数量大于最大可卖,交易可能不会成功!");
    // A null string means no warning; confirmationMessage tests it with isEmpty.
    return QString();
}

} // namespace

// ----- MarginOrderForm

MarginOrderForm::MarginOrderForm(const QString& name, int quoteType, int maxBuyType, int maxSellType)
    : QuoteOrderForm(name, quoteType, maxBuyType, maxSellType)
{
    // The call in the lambda is virtual, so at logout MarginTransaction's override runs and drops
    // its contract flag as well.
    tradekit::clearAtLogout(this, [this] { clearPresets(); });
}

void MarginOrderForm::clearPresets()
{
    m_codeString1036.clear();
    m_str1463.clear();
    m_str1221.clear();
}

void MarginOrderForm::setListType(const QVariant& type)
{
    // An invalid or null type keeps the one set before, so reopening the form without a type stays
    // with the last business.
    if (type.isValid() && !type.isNull())
        m_listType = type.toInt();
}

void MarginOrderForm::loadView()
{
    const Layout layout = formLayout();
    View* root = buildForm(layout);
    m_tfStockCode->setDelegate(this);
    m_tfPrice->textField()->setDelegate(this);
    m_tfNumber->textField()->setDelegate(this);
    // Goes to the virtual priceEdited, which does nothing in the base; each subclass decides there
    // whether a new price needs a new maximum.
    m_tfPrice->textField()->addTarget(Control::EditingChanged, [this](Control&) { priceEdited(); });
    addCloseButton(root);
    addAccountList(root, layout.rowY);
    setView(root);
}

void MarginOrderForm::viewWillAppear(bool animated)
{
    QuoteOrderForm::viewWillAppear(animated);
    setClear();
    // Runs before the presets because it resets captions, and in MarginTransaction the debt, which
    // enterPresets may fill again.
    applyListType();
    m_lbStockName->setText(QString());
    m_accountDownList->setCurrentRow(0);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // Without accounts from the login the list keeps its content, and accountRow then answers -1.
    // The check reads GDYD1019, while the list shows the texts of GDYD1019All.
    if (!engine->GDYD1019.isEmpty()) {
        m_accountDownList->setList(engine->GDYD1019All);
        m_accountDownList->textField()->setText(engine->GDYD1019All.value(0));
    }
    m_tfPrice->setCurValue(0);
    m_tfPrice->textField()->setText(QString());
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setText(QString());
    // Last, since the lines above empty the name, price and quantity that a preset's quote is to
    // fill.
    enterPresets();
}

void MarginOrderForm::enterPresets()
{
    if (m_codeString1036.isEmpty())
        return;
    m_tfStockCode->setText(m_codeString1036);
    // The form's stored code is set together with the field, before the quote is asked;
    // viewDidDisappear clears both again.
    enteredCode() = tradekit::fitGB18030(m_codeString1036, 9);
    askQuote(m_codeString1036);
}

// Empties what was entered but keeps the presets, so the same code is entered again at the next
// appearance until a setter or a logout changes it.
void MarginOrderForm::viewDidDisappear(bool animated)
{
    QuoteOrderForm::viewDidDisappear(animated);
    enteredCode().clear();
    m_tfStockCode->setText(QString());
    m_tfPrice->textField()->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
    m_tfNumber->textField()->setText(QString());
    clearQuote();
}

void MarginOrderForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    QuoteOrderForm::dropdownListDidSelectRowAtIndexPath(list, indexPath);
    // accountRow reads the selection back from the list, so the touched row has to be stored in
    // it.
    list.setCurrentRow(indexPath.row);
}

int MarginOrderForm::accountRow() const
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int row = m_accountDownList ? m_accountDownList->getSelectedRow() : -1;
    // The row must lie inside both lists, as account and market are read by the same index. With
    // three accounts but two markets, row 2 gives -1.
    return entrust::isAccountRow(row, {engine->GDYD1019.size(), engine->GDYD1021.size()}) ? row : -1;
}

QString MarginOrderForm::orderAccount() const
{
    // For row -1, value returns an empty string, so no separate range check is needed here or in
    // orderMarket.
    return TradeDataEngine::Instance()->GDYD1019.value(accountRow());
}

QString MarginOrderForm::orderMarket() const
{
    return TradeDataEngine::Instance()->GDYD1021.value(accountRow());
}

// When it returns true the notice has already been shown, and the caller only has to stop.
bool MarginOrderForm::refuseWithoutAccount() const
{
    if (accountRow() >= 0)
        return false;
    tradekit::showNotice(tradekit::checktext::noAccount());
    return true;
}

bool MarginOrderForm::chooseQuoteAccount(const QString& market)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // False means that the login brought no accounts to choose from. Past this point the answer is
    // true even when no row fits the market; the selection then stays as it was.
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return false;
    const int row = entrust::chooseAccount(entrust::AccountPolicy::FlaggedFirst, engine->GDYD1021, engine->GDYD1394,
                                           market, m_accountDownList->getSelectedRow(), engine->GDYD1019.size());
    if (row >= 0) {
        m_accountDownList->setCurrentRow(row);
        // Falls back to the plain account when GDYD1019All is shorter than GDYD1019, so the field
        // does not go blank.
        m_accountDownList->textField()->setText(engine->GDYD1019All.value(row, engine->GDYD1019.value(row)));
        if (TableView* table = m_accountDownList->listView())
            table->reloadData();
    }
    return true;
}

// Only button 1 of the order confirmation is held back, and then the base never sees the touch, so
// nothing is sent. Other buttons and alerts pass straight through.
void MarginOrderForm::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The account may have gone while the confirmation showed.
    if (&alert == m_AlertMsg.data() && index == 1 && refuseWithoutAccount())
        return;
    QuoteOrderForm::clickedButtonAtIndex(alert, index);
}

// ----- MarginGeneralTrading

MarginGeneralTrading::MarginGeneralTrading()
    : MarginOrderForm(QStringLiteral("MarginGeneralTrading"), replytype::kQuoteCollateralOrder,
                      replytype::kMaxBuyCollateralOrder, replytype::kCreditHoldingsCollateralSell)
{
}

QuoteOrderForm::Layout MarginGeneralTrading::formLayout() const
{
    Layout layout;
    layout.buttonY = 195;
    layout.quoteY = 230;
    layout.panelY = 252;
    return layout;
}

void MarginGeneralTrading::applyListType()
{
    // Any list type other than 1 counts as a buy, for the title as well as the direction.
    applyDirection(isSell(), isSell() ? QStringLiteral("普通卖出") : QStringLiteral("普通买入"));
}

void MarginGeneralTrading::requestMaximum(const QString& code)
{
    // A purchase is limited by money and so needs the price; a sale is limited by the holding and
    // needs only code and account. The reply type passed with each request is what formReply
    // checks later.
    askMaximum([this, code] {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        if (isSell())
            catalogue->request12130("0", "1", argument(code), argument(orderAccount()),
                                    replytype::kCreditHoldingsCollateralSell);
        else
            catalogue->request11110(TradeCatalogue::Request11110{.accountType = argument(m_market),
                .shareholderAccount = argument(orderAccount()), .exchange = argument(m_exchange),
                .code = argument(code), .price = argument(m_tfPrice->textField()->text()), .availableFunds = "0",
                .tag1247 = "0"}, replytype::kMaxBuyCollateralOrder);
        return true;
    });
}

void MarginGeneralTrading::priceEdited()
{
    // Only the buying limit depends on the price, and it is asked only for a complete code of six
    // characters.
    if (!isSell() && m_tfStockCode->text().size() == 6)
        requestAvailaleAmount();
}

QString MarginGeneralTrading::confirmationMessage() const
{
    return tradekit::orderConfirmationText({{QStringLiteral("股东账号"), m_accountDownList->textField()->text()},
                                            {QStringLiteral("股票名称"), m_lbStockName->text()},
                                            {QStringLiteral("股票代码"), m_tfStockCode->text()},
                                            {QStringLiteral("委托数量"), m_tfNumber->textField()->text()},
                                            {QStringLiteral("委托价格"), m_tfPrice->textField()->text()}});
}

bool MarginGeneralTrading::sendConfirmed()
{
    // An empty account ends the attempt with false, before anything reaches the catalogue.
    if (m_order.account.isEmpty())
        return false;
    // The same number serves as the business in the request and as the reply type.
    const int direction = isSell() ? replytype::kCollateralSell : replytype::kCollateralBuy;
    return TradeCatalogue::Instance()->request12134({.business = QByteArray::number(direction),
        .accountType = argument(m_order.market), .shareholderAccount = argument(m_order.account),
        .exchange = argument(m_order.exchange), .code = argument(m_order.code), .price = argument(m_order.price),
        .quantity = argument(m_order.quantity)}, direction);
}

void MarginGeneralTrading::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 11111:
        // The type is compared first, so an 11110 answer to another request never reaches
        // acceptMaximumAnswer. The 12131 case below keeps the same order.
        if (catalogue->TYPE11110 == replytype::kMaxBuyCollateralOrder && acceptMaximumAnswer())
            showMaximum(catalogue->Str1061);
        return;
    case 12131:
        if (catalogue->TYPE12130 == replytype::kCreditHoldingsCollateralSell && acceptMaximumAnswer()) {
            // No holding row means nothing to sell and shows "0". A row without tag 1061 gives a
            // null string, and the maximum on screen is then left alone.
            const QString sellable =
                catalogue->NSMU12130.isEmpty() ? QStringLiteral("0") : WTRow::valueOfTag(catalogue->NSMU12130.first(), u"1061");
            if (!sellable.isNull())
                showMaximum(sellable);
        }
        return;
    case 12134:
    case 12135:
        // Both numbers answer the order; the second argument tells orderAccepted which of them
        // arrived.
        if (orderAccepted(true, number == 12135))
            showSuccess(catalogue->Fun12134No1042);
        return;
    default:
        return;
    }
}

// ----- MarginTransaction

MarginTransaction::MarginTransaction()
    : MarginOrderForm(QStringLiteral("MarginTransaction"), replytype::kQuoteCreditOrder,
                      replytype::kAmountCreditOrder, replytype::kAmountCreditOrder)
{
}

void MarginTransaction::loadView()
{
    MarginOrderForm::loadView();
    View* root = view();
    const Layout layout = formLayout();
    const qreal row3 = layout.rowY + 3 * layout.rowStep;
    // The base's limit label and value are narrowed so that the debt fits on the same row, which
    // ends at 310.
    m_lbAvailbaleAmount->setFrame(RectF(10, row3, 60, 30));
    m_tfAvailbaleAmount->setFrame(RectF(80, row3, 85, 30));
    m_lbDebt = tradekit::makeLabel(root, QStringLiteral("需还"), RectF(160, row3, 35, 30), 15);
    m_tfDebtAccount = tradekit::makeLabel(root, QString(), RectF(205, row3, 105, 30), 15, false);
    // The contract of a repayment, picked in the debt-contract picker.
    m_contractBtn = tradekit::makeButton(root, QStringLiteral("请选择合约编号"),
                                         RectF(80, layout.panelY + layout.panelHeight + 5, 220, 30));
    // m_listType is read at the touch, not when the button is made, so the picker opens for the
    // business now shown.
    m_contractBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kDebtContracts, m_listType);
    });
    // Views added later lie on top, so the account list is raised again; otherwise the debt labels
    // and contract button could cover it when it drops down.
    root->bringSubviewToFront(m_accountDownList);
}

void MarginTransaction::applyListType()
{
    const CreditKind& kind = creditKind(m_listType);
    setTitle(creditText(kind.title));
    m_lbAvailbaleAmount->setText(creditText(kind.limitCaption));
    m_lbDebt->setText(creditText(kind.debtCaption));
    m_lbNumber->setText(creditText(kind.quantityCaption));
    m_submit->setTitle(creditText(kind.button));
    // Drops the debt of the previous showing; enterPresets or the 12124 answer fills it again.
    m_tfDebtAccount->setText(QString());
    const bool repays = m_listType == 2 || m_listType == 3;
    m_contractBtn->setHidden(!repays);
}

void MarginTransaction::enterPresets()
{
    // A contract counts only when code, amount and number are all there. With one of them missing,
    // a preset code is entered like an ordinary one.
    if (!m_codeString1036.isEmpty() && !m_str1463.isEmpty() && !m_str1221.isEmpty()) {
        // A contract: its amount owed shows, and (to buy back) its security.
        m_NoNormalEnter = true;
        m_tfDebtAccount->setText(m_str1463);
        // Buying back needs the very security owed, so its code is entered. For a sale to repay
        // the code field stays empty, and the customer picks what to sell.
        if (m_listType == 3)
            MarginOrderForm::enterPresets();
    } else {
        m_NoNormalEnter = false;
        MarginOrderForm::enterPresets();
    }
    // After both branches, because the button's text depends on the flag they set.
    showContract();
}

void MarginTransaction::showContract()
{
    const bool named = m_NoNormalEnter && !m_str1221.isEmpty();
    m_contractBtn->setTitle(named ? QStringLiteral("合约：%1").arg(m_str1221) : QStringLiteral("请选择合约编号"));
}

void MarginTransaction::clearPresets()
{
    MarginOrderForm::clearPresets();
    // Falls together with the strings, so a later order cannot claim a contract whose number is
    // gone.
    m_NoNormalEnter = false;
}

void MarginTransaction::codeCleared()
{
    // A debt from a 12124 answer belongs to the code and goes with it; one from a contract stays.
    // The label is null until loadView has made it.
    if (m_tfDebtAccount && !m_NoNormalEnter)
        m_tfDebtAccount->setText(QString());
}

QString MarginTransaction::proposeFromQuote(const QString& latest, const QString& previousClose) const
{
    // A short sale starts from the latest price, in line with the rule quoted in its confirmation.
    // Before the first trade, with latest 0.00 and previous close 10.50, it proposes 10.50.
    if (m_listType == 1)
        return entrust::isZeroPrice(latest) ? previousClose : latest;
    return entrust::proposedPrice(m_listType == 2, tradekit::quoteText(1167), tradekit::quoteText(1156), latest,
                                  previousClose);
}

void MarginTransaction::requestMaximum(const QString& code)
{
    // 12124 needs both a whole code and a price, so nothing is asked until both are there.
    if (code.size() != 6 || m_tfPrice->textField()->text().isEmpty())
        return;
    askMaximum([this, code] {
        TradeCatalogue::Instance()->request12124({.business = QByteArray::number(m_listType + 1),
            .accountType = argument(m_market), .shareholderAccount = argument(orderAccount()),
            .code = argument(code), .price = argument(m_tfPrice->textField()->text()), .currency = "0"},
            replytype::kAmountCreditOrder);
        return true;
    });
}

// Asks the same 12124 as requestMaximum, but takes the code from the field and the market from the
// selected account row instead of the quote's m_market.
void MarginTransaction::requestAvailaleAmount()
{
    if (m_tfStockCode->text().size() != 6 || m_tfPrice->textField()->text().isEmpty())
        return;
    askMaximum([this] {
        TradeCatalogue::Instance()->request12124({.business = QByteArray::number(m_listType + 1),
            .accountType = argument(orderMarket()), .shareholderAccount = argument(orderAccount()),
            .code = argument(m_tfStockCode->text()), .price = argument(m_tfPrice->textField()->text()),
            .currency = "0"}, replytype::kAmountCreditOrder);
        return true;
    });
}

void MarginTransaction::priceEdited()
{
    // Spares a request at each keystroke when selling to repay, where the limit does not move with
    // the price.
    if (maximumFollowsPrice())
        requestAvailaleAmount();
}

void MarginTransaction::setValue(FiveBuySellPanel& panel, const QString& price)
{
    Q_UNUSED(panel);
    // The price goes into the field first, since priceEdited builds its request from the field's
    // text.
    m_tfPrice->choose(price);
    priceChanged();
    priceEdited();
}

QString MarginTransaction::checkEntries() const
{
    const QString code = m_tfStockCode->text();
    using namespace tradekit::checktext;
    // The order sets which message shows: an empty code also fails the length test, so the
    // missing-code entry has to stand before it.
    return tradekit::firstFailure({{code.isEmpty(), missing(u"股票代码")},
                                   {m_tfPrice->textField()->text().isEmpty(), missing(u"价格")},
                                   {m_tfNumber->textField()->text().isEmpty(), missing(u"数量")},
                                   {code.size() != 6, wholeCode(u"股票代码", 6)}});
}

QString MarginTransaction::confirmationTitle() const
{
    return creditText(creditKind(m_listType).confirmTitle);
}

QString MarginTransaction::confirmationMessage() const
{
    const QString code = m_tfStockCode->text();
    const QString price = m_tfPrice->textField()->text();
    const QString quantity = m_tfNumber->textField()->text();
    QList<std::pair<QString, QString>> lines{{QStringLiteral("股东账号"), orderAccount()},
                                             {QStringLiteral("股票名称"), m_lbStockName->text()},
                                             {QStringLiteral("股票代码"), code},
                                             {QStringLiteral("委托数量"), quantity},
                                             {QStringLiteral("委托价格"), price}};
    if (m_listType == 3)
        lines.append({QStringLiteral("需还数量"), m_tfDebtAccount->text()});
    // The same conditions as in sendConfirmed, plus a non-empty number, so the customer sees the
    // contract that the order will name.
    if ((m_listType == 2 || m_listType == 3) && m_NoNormalEnter && !m_str1221.isEmpty())
        lines.append({QStringLiteral("合约编号"), m_str1221});
    QString extra;
    if (m_listType == 1) {
        const QString warning =
            shortSaleWarning(price, quantity, orderMaximum(), m_tfheighPrice->text(), m_tflowPrice->text());
        // The exchange's notice is added to every short sale. A warning ends with a line break and
        // the notice starts with one, which leaves a blank line between them.
        extra = (warning.isEmpty() ? QString() : warning + u'\n')
            + QStringLiteral("\n交易所规定融券卖出价格不能低于最新成交价，当天未成交的，不能低于前收盘价，"
                             "低于上述价格的申报为无效申报。因此可能造成废单，请及时查看委托状态，关注下单结果。");
    }
    return tradekit::orderConfirmationText(lines, extra);
}

bool MarginTransaction::sendConfirmed()
{
    if (m_order.account.isEmpty())
        return false;
    // Without a picked contract the field goes out empty. List type 3 with contract "A1" sends
    // business "4" and debtContract "A1".
    const bool namesContract = (m_listType == 2 || m_listType == 3) && m_NoNormalEnter;
    return TradeCatalogue::Instance()->request12026(TradeCatalogue::Request12026{
        .business = QByteArray::number(m_listType + 1), .accountType = argument(m_order.market),
        .shareholderAccount = argument(m_order.account), .code = argument(m_order.code),
        .price = argument(m_order.price), .quantity = argument(m_order.quantity), .currency = "0", .tag1558 = "0",
        .debtContract = namesContract ? argument(m_str1221) : QByteArray()}, replytype::kCreditOrder);
}

void MarginTransaction::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12125:
        // Skips 12124 answers to other requests, and those acceptMaximumAnswer turns down, before
        // any label changes.
        if (catalogue->type12124 != replytype::kAmountCreditOrder || !acceptMaximumAnswer())
            return;
        // The debt in the answer replaces the one on screen, including an amount that came with a
        // contract.
        if (m_listType == 2 || m_listType == 3)
            m_tfDebtAccount->setText(catalogue->Fun12124No1568);
        showMaximum(catalogue->Fun12124No1462);
        return;
    case 12026:
    case 12027:
        // Here the stored type is compared, unlike the 12134 orders, so only a credit order's
        // answer can show success.
        if (orderAccepted(catalogue->TYPE12026 == replytype::kCreditOrder, number == 12027))
            showSuccess(catalogue->Fun12026No1042);
        return;
    default:
        return;
    }
}

/*
 * Runs a buy or sell form whose price, account and maximum quantity are filled from the quote of
 * the security code entered. stopEditing() drops the old code's data and asks for the quote,
 * onQuote() fills in the answer and asks for the maximum, and formReply() shows that maximum and
 * later the order's result. m_quotedCode, m_market and m_exchange come from the last quote taken
 * and are emptied together in forgetQuote(), while m_maximumWait decides which maximum answers
 * still count. iconAction() lets an order reach the confirmation only when the quote held is the
 * entered code's, and sendOrder() clears the form after sending.
 */
#include "ui/trade-kit/QuoteOrderForm.h"

#include "platform/RunLoop.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/KeyboardCloseButton.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

constexpr int kQuoteFormCodeLength = 6;

} // namespace

QuoteOrderForm::QuoteOrderForm(const QString& name, int quoteType, int maxBuyType, int maxSellType)
    : tradekit::TradeTableForm(name, QString(), kResultSeconds),
      m_setcolor(tradekit::upColor()),
      m_quoteType(quoteType),
      m_maxBuyType(maxBuyType),
      m_maxSellType(maxSellType)
{
    // The retry is refused once the field holds another code, so a lost quote is not asked again
    // for a code the customer has left.
    m_quoteWait.setAskAgain([this](const QString& code) {
        if (!retriesQuote() || code != m_tfStockCode->text())
            return false;
        lookUpQuote(code);
        return true;
    });
}

QuoteOrderForm::~QuoteOrderForm() = default;

// Cuts by encoded bytes, not by characters: 19 is the size of a request field, and a Chinese
// character takes more than one byte in GB18030.
QByteArray QuoteOrderForm::argument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

// ----- layout

View* QuoteOrderForm::buildForm(const Layout& layout)
{
    auto* root = new View(Screen::main().bounds());
    root->setBackgroundColor(palette::kFormBackground);
    root->addSubview(new LoginBG(RectF(5, 10, 310, layout.backgroundHeight)));
    // Captions of 65 points at x 10; the fields from x 80, 220 wide.
    setGeometry({.captionX = 10, .captionWidth = 65, .fieldX = 80, .fieldWidth = 220, .rowHeight = 30,
                 .firstRowY = layout.rowY, .rowPitch = layout.rowStep});
    const tradekit::FormGeometry& rows = geometry();

    addCaption(root, QStringLiteral("股东账号"), rowY(0));
    addCaption(root, QStringLiteral("证券代码"), rowY(1));
    m_tfStockCode = tradekit::makeFormField(root, RectF(80, rowY(1), 110, 30),
                                            {.input = tradekit::FieldInput::Code, .keyboard = KeyboardType::NumberPad});
    takeField(m_tfStockCode, tradekit::FieldInput::Code);
    // Runs on each edit of the code; stopEditing() starts the lookup without the customer having
    // to leave the field.
    m_tfStockCode->addTarget(Control::EditingChanged, [this](Control&) {
        if (canCheckCode())
            stopEditing();
    });
    m_lbStockName = tradekit::makeLabel(root, QString(), RectF(200, rowY(1), 110, 30), 15);

    addCaption(root, QStringLiteral("委托价格"), rowY(2));
    // The 2 and 0.01 hold only until a quote comes: onQuote() sets the digits and the step of the
    // security itself.
    m_tfPrice = addStepField(root, rows.field(rowY(2)), tradekit::FieldInput::Decimal, 2, 0.01f, this);
    // Typing only drops a maximum that no longer fits the price. A new one is asked for from
    // priceTextField().
    m_tfPrice->textField()->addTarget(Control::EditingChanged, [this](Control&) { priceChanged(); });

    m_lbAvailbaleAmount = addCaption(root, QStringLiteral("可买数量"), rowY(3));
    m_tfAvailbaleAmount = tradekit::makeLabel(root, QString(), RectF(80, rowY(3), 65, 30), 15, false);
    m_lbNumber = addCaption(root, QStringLiteral("买入数量"), rowY(4));
    m_tfNumber = addStepField(root, rows.field(rowY(4)), tradekit::FieldInput::Whole, 0, 100, this);

    addSubmitButton(root, QStringLiteral("买入"), RectF(50, layout.buttonY, 80, 30), false);
    m_clearBtn = tradekit::makeButton(root, QStringLiteral("清空"), RectF(210, layout.buttonY, 80, 30));
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });

    const qreal q = layout.quoteY;
    // The labels are made even for a layout that hides them: onQuote() writes to them
    // unconditionally, and confirmationMessage() reads two of them for its warning.
    const QList<Label*> quoteRow = {
        tradekit::makeLabel(root, QStringLiteral("最新:"), RectF(5, q, 35, 25), 12),
        m_tfNewPrice = tradekit::makeLabel(root, QString(), RectF(40, q, 45, 25), 12, false),
        tradekit::makeLabel(root, QStringLiteral("昨收:"), RectF(85, q, 35, 25), 12),
        m_tflastClose = tradekit::makeLabel(root, QString(), RectF(120, q, 45, 25), 12, false),
        tradekit::makeLabel(root, QStringLiteral("涨停:"), RectF(165, q, 35, 25), 12),
        m_tfheighPrice = tradekit::makeLabel(root, QString(), RectF(200, q, 45, 25), 12, false),
        tradekit::makeLabel(root, QStringLiteral("跌停:"), RectF(245, q, 35, 25), 12),
        m_tflowPrice = tradekit::makeLabel(root, QString(), RectF(280, q, 45, 25), 12, false),
    };
    for (Label* label : quoteRow)
        label->setHidden(!layout.quoteRow);

    // Made even when hidden, as clearQuote() and onQuote() use the panel without a null check.
    m_fiveBuySell = new FiveBuySell(RectF(5, layout.panelY, 310, layout.panelHeight));
    m_fiveBuySell->setDelegate(this);
    m_fiveBuySell->setHidden(!layout.panel);
    root->addSubview(m_fiveBuySell);
    return root;
}

void QuoteOrderForm::addCloseButton(View* root)
{
    m_closeBtn = keyboardclose::make(root, 25);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
}

void QuoteOrderForm::addAccountList(View* root, qreal y)
{
    m_accountDownList = new EntrustDropDownList(RectF(80, y, 220, 30));
    m_accountDownList->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_accountDownList->setDelegate(this);
    root->addSubview(m_accountDownList);
}

// Changes the wording only. The requests and the confirmation go by isSell(), so the argument has
// to agree with it.
void QuoteOrderForm::applyDirection(bool sell, const QString& title)
{
    setTitle(title);
    m_lbAvailbaleAmount->setText(sell ? QStringLiteral("可卖数量") : QStringLiteral("可买数量"));
    m_lbNumber->setText(sell ? QStringLiteral("卖出数量") : QStringLiteral("买入数量"));
    m_submit->setTitle(sell ? QStringLiteral("卖出") : QStringLiteral("买入"));
}

// ----- code entry and quote

void QuoteOrderForm::clearQuote()
{
    for (Label* label : {m_tfNewPrice.data(), m_tflastClose.data(), m_tfheighPrice.data(), m_tflowPrice.data()})
        label->setText(QString());
    tradekit::clearFiveLevels(*m_fiveBuySell, m_setcolor);
}

// Leaves the code and the account as they are. The maximum wait is forgotten along with its label,
// or an answer still under way could fill the label again.
void QuoteOrderForm::clearEntries()
{
    m_lbStockName->setText(QString());
    m_tfPrice->setCurValue(0);
    m_tfPrice->textField()->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
    m_maximumWait.forget();
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setText(QString());
    clearQuote();
}

void QuoteOrderForm::forgetQuote()
{
    m_quoteWait.forget();
    // With m_quotedCode empty, refuseBeforeQuote() turns every order away until a new quote is
    // taken.
    m_quotedCode.clear();
    m_market.clear();
    m_exchange.clear();
    // Lets the next quote choose the account again, even when a price is already in the field.
    m_accountFromQuote = true;
}

void QuoteOrderForm::setClear()
{
    codeCleared();
    forgetQuote();
    enteredCode().clear();
    m_accountDownList->setShowList(false);
    m_tfStockCode->setText(QString());
    clearEntries();
}

// Acts on what entrust::codeEdit() makes of the text: clear empties the entries, lookUp asks for a
// quote, and with neither set the form stays as it is. The old quote is forgotten before the new
// one is asked for, so that no order can go out with the new code and the old market or exchange.
void QuoteOrderForm::stopEditing()
{
    const entrust::CodeEdit edit =
        entrust::codeEdit(m_tfStockCode->text(), m_tfStockCode->isEditing(), kQuoteFormCodeLength, kQuoteFormCodeLength);
    if (edit.clear) {
        codeCleared();
        clearEntries();
    }
    if (edit.clear || edit.lookUp) {
        // Another code: nothing of the old one's quote or maximum may go
        // with it.
        forgetQuote();
        m_lbStockName->setText(QString());
        m_accountDownList->textField()->setText(QString());
        m_tfAvailbaleAmount->setText(QString());
        m_maximumWait.forget();
    }
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_tfStockCode);
    const QString& code = edit.code;
    // The text is written back because edit.code may differ from what was typed, for instance when
    // a longer code was cut to its six characters.
    m_tfStockCode->setText(code);
    enteredCode() = tradekit::fitGB18030(code, 9);
    askQuote(code);
}

QString QuoteOrderForm::orderAccount() const
{
    return m_accountDownList->textField()->text();
}

// Selects the account that fits the quote's market, starting from the row now selected. False
// means the engine has no accounts or no markets listed, and the list is left untouched.
bool QuoteOrderForm::chooseQuoteAccount(const QString& market)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return false;
    const int row = entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, market,
                                           m_accountDownList->getSelectedRow());
    m_accountDownList->textField()->setText(engine->GDYD1019.value(row));
    m_accountDownList->setCurrentRow(row);
    return true;
}

void QuoteOrderForm::onQuote()
{
    const QString entered = enteredCode();
    // The code kept by stopEditing() stands in while the field is empty; further down the field is
    // refilled from it.
    const QString code = m_tfStockCode->text().isEmpty() ? entered : m_tfStockCode->text();
    // The answer to an earlier code's request, come after the code changed.
    const QString quoted = tradekit::quoteText(1036).trimmed();
    // An answer that names no code is taken as the current one's. With 123456 entered, an answer
    // for 654321 ends here, before any field or m_quotedCode changes.
    if (!quoted.isEmpty() && quoted != code)
        return;
    quoteTaken();
    const QString latest = tradekit::quoteText(1181);
    const QString previousClose = tradekit::quoteText(1178);
    m_market = tradekit::quoteText(1021);
    m_exchange = tradekit::quoteText(1003);
    m_quotedCode = code;
    // Set before the levels are drawn below, since showQuoteLevels() is given this colour.
    m_setcolor = priceColor(latest, previousClose);
    const QString proposed = proposeFromQuote(latest, previousClose);
    m_lbStockName->setText(tradekit::quoteText(1037));
    // A repeated quote for the same code keeps the account the customer picked meanwhile; only the
    // first quote after forgetQuote(), or one that finds the price empty, chooses it.
    const bool chooseAccount = m_accountFromQuote || m_tfPrice->textField()->text().isEmpty();
    m_accountFromQuote = false;
    // Without an account neither a price is proposed nor a maximum asked for, though the name is
    // shown and the code already counts as quoted.
    if (chooseAccount && !chooseQuoteAccount(m_market))
        return;

    const entrust::PriceFormat format = entrust::priceFormat(tradekit::quoteText(3801));
    m_tfPrice->setDigit(format.digits);
    m_tfPrice->setIncrement(format.step);
    // A price the customer typed before the quote came stays.
    if (!m_tfPrice->isChosen()) {
        m_tfPrice->textField()->setText(proposed);
        m_tfPrice->setCurValue(proposed.toFloat());
        // setcurValue and setCurValue are two methods that differ in the case of one letter; this
        // one is called only when the format does not keep the text.
        if (!format.keepText)
            m_tfPrice->setcurValue(proposed.toFloat());
    }

    m_tfNewPrice->setText(latest);
    m_tfNewPrice->setTextColor(m_setcolor);
    m_tflastClose->setText(previousClose);
    m_tfheighPrice->setText(tradekit::quoteText(1172));
    m_tfheighPrice->setTextColor(tradekit::upColor());
    m_tflowPrice->setText(tradekit::quoteText(1173));
    m_tflowPrice->setTextColor(tradekit::downColor());
    tradekit::showQuoteLevels(*m_fiveBuySell, m_setcolor);

    // Has to come before requestMaximum(), which asks only when no maximum is shown. If the one
    // shown was asked at 10.00 and the price is now 10.05, it is dropped here and so asked for
    // again, provided the maximum follows the price.
    priceChanged();
    if (!entered.isEmpty() && m_tfStockCode->text().isEmpty())
        m_tfStockCode->setText(entered);
    requestMaximum(entered.isEmpty() ? m_tfStockCode->text() : entered);
}

QColor QuoteOrderForm::priceColor(const QString& latest, const QString& previousClose) const
{
    return tradekit::moveColor(latest, previousClose);
}

QString QuoteOrderForm::proposeFromQuote(const QString& latest, const QString& previousClose) const
{
    return entrust::proposedPrice(isSell(), tradekit::quoteText(1167), tradekit::quoteText(1156), latest,
                                  previousClose);
}

void QuoteOrderForm::requestMaximum(const QString& entry)
{
    // A lost maximum ("-") counts as lacking too, so it is asked for again.
    if (!lacksMaximum())
        return;
    // The request may go later, once an earlier one is answered. The code is therefore copied into
    // it, while account, market, exchange and price are read at the moment it goes.
    askMaximum([this, entry] {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        const QByteArray account = argument(orderAccount());
        const QByteArray code = argument(entry);
        if (isSell())
            catalogue->request11146(account, code, "0", "1", m_maxSellType);
        else
            catalogue->request11110(TradeCatalogue::Request11110{.accountType = argument(m_market),
                .shareholderAccount = account, .exchange = argument(m_exchange), .code = code,
                .price = argument(m_tfPrice->textField()->text()), .availableFunds = "0", .tag1247 = "0"},
                m_maxBuyType);
        // Tells the wait that a request went out, so that its ticket is awaited.
        return true;
    });
}

void QuoteOrderForm::askMaximum(std::function<bool()> send)
{
    // The price is read right after the request is sent, in the same call, so it matches the price
    // sent. An empty entry marks a maximum that does not depend on the price.
    m_maximumWait.ask(std::move(send),
                      [this] { return maximumFollowsPrice() ? m_tfPrice->textField()->text() : QString(); });
}

// To be called after acceptMaximumAnswer() said yes: answered() stops the time-out only when no
// awaited ticket is left.
void QuoteOrderForm::showMaximum(const QString& text)
{
    m_maximumWait.answered();
    m_tfAvailbaleAmount->setText(text);
}

// accept() has to stay first: it takes the ticket off the wait, and the && would skip it if a
// later condition failed earlier. An answer that may not be shown still ends its wait that way.
bool QuoteOrderForm::acceptMaximumAnswer()
{
    // The maximum at another price than the one shown (typed since, its
    // own request still to go) is not shown beside it.
    return m_maximumWait.accept() && isviewupdate() && !m_tfStockCode->text().isEmpty()
           && (!maximumFollowsPrice() || m_maximumWait.takenAt(m_tfPrice->textField()->text()));
}

bool QuoteOrderForm::lacksMaximum() const
{
    return tradekit::MaximumWait::lacks(*m_tfAvailbaleAmount);
}

void QuoteOrderForm::priceChanged()
{
    if (maximumFollowsPrice())
        m_maximumWait.dropUnlessAt(*m_tfAvailbaleAmount, m_tfPrice->textField()->text());
}

// Gives the warning a maximum that fits the price being ordered. Taken at 10.00 with 10.50 now in
// the field, it yields "-" instead of the label's number; without a kept entry the label's text is
// used.
QString QuoteOrderForm::orderMaximum() const
{
    if (maximumFollowsPrice() && !m_maximumWait.takenEntry().isEmpty()
        && !m_maximumWait.takenAt(m_tfPrice->textField()->text()))
        return kNoMaximum;
    return m_tfAvailbaleAmount->text();
}

void QuoteOrderForm::maximumTimedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_tfStockCode->text().isEmpty())
        return;
    // The "-" written here is also what askLostMaximum() looks for when it decides whether to ask
    // again.
    tradekit::MaximumWait::showLost(*m_tfAvailbaleAmount, view());
}

// Asks again only for a maximum marked lost, and only while the field holds the quoted code,
// because requestMaximum() sends the market and exchange of that quote.
void QuoteOrderForm::askLostMaximum()
{
    const QString code = m_tfStockCode->text();
    if (!tradekit::MaximumWait::wasLost(*m_tfAvailbaleAmount) || code.size() != kQuoteFormCodeLength || code != m_quotedCode)
        return;
    requestMaximum(code);
}

// Reads the reply in either of its two forms: as rows when it came with headers, otherwise from
// single fields. No row, or an empty field, shows "0". Returns the account the holding belongs to,
// empty when there is no row, for formReply() to select.
QString QuoteOrderForm::showMaximumSell()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (!TradeDataEngine::Instance()->Headers11147.isEmpty()) {
        if (catalogue->CGMX11146.isEmpty()) {
            showMaximum(QStringLiteral("0"));
            return QString();
        }
        const HoldingTableList& first = catalogue->CGMX11146.first();
        showMaximum(WTRow::valueOfTag(first, u"1061"));
        return WTRow::valueOfTag(first, u"1019");
    }
    showMaximum(catalogue->GFCX1061.isEmpty() ? QStringLiteral("0") : catalogue->GFCX1061);
    return catalogue->GFCX1019;
}

// ----- price changes

void QuoteOrderForm::requestAvailaleAmount()
{
    // Unlike requestMaximum() this asks even while a maximum is shown, and reads the code as late
    // as the price. Stepping from 10.00 to 10.03 while a request is out leads to one more request,
    // at 10.03, not to three.
    askMaximum([this] {
        TradeCatalogue::Instance()->request11110(TradeCatalogue::Request11110{.accountType = argument(orderMarket()),
            .shareholderAccount = argument(orderAccount()), .exchange = "", .code = argument(m_tfStockCode->text()),
            .price = argument(m_tfPrice->textField()->text()), .availableFunds = "0", .tag1247 = "0"},
            m_maxBuyType);
        return true;
    });
}

void QuoteOrderForm::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(updown);
    // The quantity field reports to this same delegate, and its steps do not change the maximum.
    if (&field != m_tfPrice.data())
        return;
    priceChanged();
    // With an incomplete code there is nothing to ask a maximum for; askLostMaximum() then returns
    // without asking as well, since it wants the full length.
    if (maximumFollowsPrice() && m_tfStockCode->text().size() == kQuoteFormCodeLength)
        requestAvailaleAmount();
    else
        askLostMaximum();
}

// A price tapped in the five-level panel takes the same road as a stepped one: the maximum of the
// old price goes first, then the new one is asked for.
void QuoteOrderForm::setValue(FiveBuySellPanel& panel, const QString& price)
{
    Q_UNUSED(panel);
    m_tfPrice->choose(price);
    priceChanged();
    if (maximumFollowsPrice())
        requestAvailaleAmount();
    else
        askLostMaximum();
}

void QuoteOrderForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    if (TableView* table = list.listView())
        table->reloadData();
}

// ----- confirmation and submission

void QuoteOrderForm::iconAction()
{
    if (m_submission.isPending())
        return;
    const QString code = m_tfStockCode->text();
    lookUpQuoteAgainIfLost(code);
    // Only asked for here: the check below waits for the quote, not for this maximum.
    askLostMaximum();
    // The quote fills what the checks look at (the price): while it is
    // out the order waits for it.
    if (!tradekit::passChecks({m_quoteWait.outCheck(code)}))
        return;
    const QString failed = checkEntries();
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    if (refuseAccount())
        return;
    if (refuseBeforeQuote()) {
        // The quote asked for may have been lost on the link: "请稍后再试"
        // finds it asked again.
        if (m_tfStockCode->text().size() == kQuoteFormCodeLength)
            askQuote(m_tfStockCode->text());
        return;
    }
    const QString message = confirmationMessage();
    // Kept in the same pass as the message is built, so m_order holds the code, price and quantity
    // the customer is asked to confirm.
    keepOrder();
    confirm(confirmationTitle(), message);
}

QString QuoteOrderForm::checkEntries() const
{
    return entrust::checkOrder(m_tfStockCode->text(), m_tfPrice->textField()->text(), m_tfNumber->textField()->text());
}

QString QuoteOrderForm::confirmationTitle() const
{
    return isSell() ? QStringLiteral("卖出确认信息") : QStringLiteral("买入确认信息");
}

QString QuoteOrderForm::confirmationMessage() const
{
    const QString price = m_tfPrice->textField()->text();
    const QString quantity = m_tfNumber->textField()->text();
    // Both price limits are read back from their labels, so they are empty after clearQuote().
    const QString warning = entrust::warningLine(isSell(), price, quantity, orderMaximum(), m_tfheighPrice->text(),
                                                 m_tflowPrice->text());
    return entrust::confirmationText(m_accountDownList->textField()->text(), m_lbStockName->text(),
                                     m_tfStockCode->text(), quantity, price, warning);
}

bool QuoteOrderForm::refuseBeforeQuote() const
{
    // The test for empty matters: an empty field equals an empty m_quotedCode, and would otherwise
    // pass as quoted.
    if (!m_quotedCode.isEmpty() && m_quotedCode == m_tfStockCode->text())
        return false;
    tradekit::showNotice(tradekit::checktext::unquoted());
    return true;
}

void QuoteOrderForm::keepOrder()
{
    m_order = {orderMarket(), orderAccount(), m_exchange, m_tfStockCode->text(), m_tfPrice->textField()->text(),
               m_tfNumber->textField()->text()};
}

bool QuoteOrderForm::sendOrder()
{
    // Sent before the clearing, which empties the fields, the market and the exchange. The form is
    // cleared also when the request was refused, and that result is still returned to the caller.
    const bool sent = sendConfirmed();
    setClear();
    return sent;
}

void QuoteOrderForm::showSuccess(const QString& contract)
{
    tradekit::showOrderSuccess(m_okmsg, this, contract);
}

void QuoteOrderForm::quoteArrived()
{
    if (hearsQuote())
        onQuote();
}

void QuoteOrderForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    // The type is compared first, so an answer asked for under another type does not reach this
    // form's wait.
    case 11111:
        // An answer come after the form was sent or cleared belongs to a code
        // no longer shown, even when another code was typed since.
        if (catalogue->TYPE11110 == m_maxBuyType && acceptMaximumAnswer())
            showMaximum(catalogue->Str1061);
        return;
    case 11147:
        if (catalogue->TYPE11146 == m_maxSellType && acceptMaximumAnswer()) {
            const QString holding = showMaximumSell();
            // The row serves only to tell whether the engine lists this account; an unknown one
            // leaves the customer's choice in place.
            const int row = holding.isEmpty() ? -1 : int(TradeDataEngine::Instance()->GDYD1019.indexOf(holding));
            if (row >= 0)
                m_accountDownList->textField()->setText(holding);
        }
        return;
    // The even number is the failure reply and the odd one the success, hence the comparison
    // passed to orderAccepted(). The contract number is shown only when that returns true.
    case 12072:
    case 12073:
        if (orderAccepted(catalogue->TYPE12072 == orderReplyType(), number == 12073))
            showSuccess(catalogue->GFZRWT1042);
        return;
    default:
        return;
    }
}

#include "ui/trade-stock/EntrustBuy.h"

#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeText.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-stock/EntrustRules.h"
#include "ui/trade-stock/TradeStockSupport.h"

namespace {

constexpr int kEntrustQuoteReply = 11103;
constexpr int kEntrustMaxBuyReply = 11111;
constexpr int kEntrustHoldingsReply = 11147;
constexpr int kEntrustOrderRequest = 11116;
constexpr int kEntrustOrderReply = 11117;
constexpr int kEntrustCodeLength = 6;
// The code last typed or given to setCode, as its form keeps it: at most 9
// bytes of GB18030.
QString g_entrustLastCode;

const QString& entrustCodeChars()
{
    static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.");
    return chars;
}

} // namespace

EntrustBuy::EntrustBuy() : m_setcolor(tradestock::upColor())
{
    setObjectName(QStringLiteral("EntrustBuy"));
}

EntrustBuy::~EntrustBuy() = default;

QString EntrustBuy::lastCodeBuffer()
{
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

bool EntrustBuy::isResultTimerRunning() const
{
    return m_WT_Timer && m_WT_Timer->isValid();
}

// ----- layout

void EntrustBuy::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(colorWithRGBA(0.2, 0.2, 0.2, 1.0));
    root->addSubview(new LoginBG(RectF(5, 10, 310, 215)));

    tradestock::makeLabel(root, QStringLiteral("股东账号"), RectF(10, 15, 65, 30), 15);
    tradestock::makeLabel(root, QStringLiteral("证券代码"), RectF(10, 50, 65, 30), 15);
    m_tfStockCode = new TextField(RectF(80, 50, 110, 30));
    m_tfStockCode->setTextAlignment(TextAlignment::Center);
    m_tfStockCode->setTextColor(colorWithRGBA(0, 0, 0));
    m_tfStockCode->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_tfStockCode->setKeyboardType(KeyboardType::NumberPad);
    m_tfStockCode->setAdjustsFontSizeToFitWidth(true);
    m_tfStockCode->setDelegate(this);
    m_tfStockCode->addTarget(Control::EditingChanged, [this](Control&) {
        if (m_visible)
            stopEditing();
    });
    root->addSubview(m_tfStockCode);
    m_lbStockName = tradestock::makeLabel(root, QString(), RectF(200, 50, 110, 30), 15);

    tradestock::makeLabel(root, QStringLiteral("委托价格"), RectF(10, 85, 65, 30), 15);
    m_tfPrice = new PriceTextField(RectF(80, 85, 220, 30));
    m_tfPrice->setDigit(2);
    m_tfPrice->setIncrement(0.01f);
    m_tfPrice->textField()->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    m_tfPrice->setTag(4);
    m_tfPrice->setDelegate(this);
    root->addSubview(m_tfPrice);

    m_lbAvailbaleAmount = tradestock::makeLabel(root, QStringLiteral("可买数量"), RectF(10, 120, 65, 30), 15);
    m_tfAvailbaleAmount = tradestock::makeLabel(root, QString(), RectF(80, 120, 65, 30), 15, false);
    m_lbNumber = tradestock::makeLabel(root, QStringLiteral("买入数量"), RectF(10, 155, 65, 30), 15);
    m_tfNumber = new PriceTextField(RectF(80, 155, 220, 30));
    m_tfNumber->setDigit(0);
    m_tfNumber->setIncrement(100);
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setKeyboardType(KeyboardType::NumberPad);
    m_tfNumber->setDelegate(this);
    root->addSubview(m_tfNumber);

    m_EntrustBtn = tradestock::makeButton(root, QStringLiteral("买入"), RectF(50, 190, 80, 30));
    m_EntrustBtn->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(); });
    m_clearBtn = tradestock::makeButton(root, QStringLiteral("清空"), RectF(210, 190, 80, 30));
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });

    tradestock::makeLabel(root, QStringLiteral("最新:"), RectF(5, 225, 35, 25), 12);
    m_tfNewPrice = tradestock::makeLabel(root, QString(), RectF(40, 225, 45, 25), 12, false);
    tradestock::makeLabel(root, QStringLiteral("昨收:"), RectF(85, 225, 35, 25), 12);
    m_tflastClose = tradestock::makeLabel(root, QString(), RectF(120, 225, 45, 25), 12, false);
    tradestock::makeLabel(root, QStringLiteral("涨停:"), RectF(165, 225, 35, 25), 12);
    m_tfheighPrice = tradestock::makeLabel(root, QString(), RectF(200, 225, 45, 25), 12, false);
    tradestock::makeLabel(root, QStringLiteral("跌停:"), RectF(245, 225, 35, 25), 12);
    m_tflowPrice = tradestock::makeLabel(root, QString(), RectF(280, 225, 45, 25), 12, false);

    m_fiveBuySell = new FiveBuySell(RectF(5, 250, 310, bounds.height() - 320));
    m_fiveBuySell->setDelegate(this);
    root->addSubview(m_fiveBuySell);

    m_closeBtn = new Button(Button::Type::Custom, RectF(0, 0, 25, 25));
    m_closeBtn->setImage(Image::named(QStringLiteral("close.png")));
    m_closeBtn->setHidden(true);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
    root->addSubview(m_closeBtn);

    // Last: open, the list lies over the rows below it.
    m_accountDownList = new EntrustDropDownList(RectF(80, 15, 220, 30));
    m_accountDownList->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_accountDownList->setDelegate(this);
    root->addSubview(m_accountDownList);

    setView(root);
}

// ----- appearance

void EntrustBuy::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_visible = true;
    setClear();
    m_accountDownList->setCurrentRow(0);
    if (TableView* list = m_accountDownList->listView())
        list->reloadData();

    m_direction = m_listType == 1 ? 1 : 0;
    if (isSell()) {
        setTitle(QStringLiteral("委托卖出"));
        m_lbAvailbaleAmount->setText(QStringLiteral("可卖数量"));
        m_lbNumber->setText(QStringLiteral("卖出数量"));
        m_EntrustBtn->setTitle(QStringLiteral("卖出"));
    } else {
        setTitle(QStringLiteral("委托买入"));
        m_lbAvailbaleAmount->setText(QStringLiteral("可买数量"));
        m_lbNumber->setText(QStringLiteral("买入数量"));
        m_EntrustBtn->setTitle(QStringLiteral("买入"));
    }
    m_lbStockName->setHidden(false);
    m_lbStockName->setText(QString());

    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (!engine->GDYD1019.isEmpty()) {
        m_listArray.clear();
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
    if (!m_codeString1036.isEmpty())
        setCode(m_codeString1036);
}

void EntrustBuy::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_visible = false;
    if (m_AlertMsg)
        m_AlertMsg->dismissWithClickedButtonIndex(0, false);
    if (m_riskAlter)
        m_riskAlter->dismissWithClickedButtonIndex(0, false);
    m_accountDownList->setShowList(false);
    stopQuoteRetry();
    m_closeBtn->setHidden(true);
    view()->endEditing(true);
}

void EntrustBuy::viewDidDisappear(bool animated)
{
    WTTableViewBaseController::viewDidDisappear(animated);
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
        if (AlertView* waiting = message(); waiting && waiting->numberOfButtons() > 0)
            waiting->dismissWithClickedButtonIndex(0, false);
        if (m_okmsg && m_okmsg->numberOfButtons() > 0)
            m_okmsg->dismissWithClickedButtonIndex(0, false);
    }
    WTTableViewBaseController::willResignActive();
}

// ----- code entry and quote

bool EntrustBuy::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    Q_UNUSED(location);
    Q_UNUSED(length);
    if (&field != m_tfStockCode.data())
        return true;
    for (const QChar c : replacement) {
        if (!entrustCodeChars().contains(c))
            return false;
    }
    return true;
}

void EntrustBuy::stopEditing()
{
    const QString text = m_tfStockCode->text();
    if (text.isEmpty())
        return;
    if (text.size() != kEntrustCodeLength) {
        stopQuoteRetry();
        m_lbStockName->setText(QString());
        m_tfPrice->setCurValue(0);
        m_tfPrice->textField()->setText(QString());
        m_tfAvailbaleAmount->setText(QString());
        m_tfNumber->setCurValue(0);
        m_tfNumber->textField()->setText(QString());
        clearQuote();
    }
    if (text.size() < kEntrustCodeLength || !m_tfStockCode->isEditing())
        return;
    m_tfStockCode->resignFirstResponder();
    const QString code = text.left(kEntrustCodeLength);
    m_tfStockCode->setText(code);
    g_entrustLastCode = tradestock::fitGB18030(code, 9);
    startQuoteRetry();
    requestQuote(code);
}

void EntrustBuy::setCode(const QString& code)
{
    m_visible = true;
    m_tfStockCode->setText(code);
    g_entrustLastCode = tradestock::fitGB18030(code, 9);
    startQuoteRetry();
    requestQuote(code);
}

void EntrustBuy::requestQuote(const QString& code)
{
    TradeCatalogue::Instance()->request11102("0", tradestock::fitGB18030Bytes(code, 9), kQuoteType);
}

void EntrustBuy::startQuoteRetry()
{
    if (isQuoteRetrying())
        return;
    m_HQ_Timer = Timer::scheduled(kQuoteRetrySeconds, true,
                                  [this](Timer&) { requestQuote(m_tfStockCode->text()); });
}

void EntrustBuy::stopQuoteRetry()
{
    if (m_HQ_Timer)
        m_HQ_Timer->invalidate();
    m_HQ_Timer.reset();
}

void EntrustBuy::clearQuote()
{
    m_tfNewPrice->setText(QString());
    m_tflastClose->setText(QString());
    m_tfheighPrice->setText(QString());
    m_tflowPrice->setText(QString());
    tradestock::clearFiveLevels(*m_fiveBuySell, m_setcolor);
}

QString EntrustBuy::accountAt(int row) const
{
    return TradeDataEngine::Instance()->GDYD1019.value(row);
}

QString EntrustBuy::marketAt(int row) const
{
    return TradeDataEngine::Instance()->GDYD1021.value(row);
}

void EntrustBuy::chooseAccountRow(int row)
{
    m_selectrow = row;
    m_accountDownList->setCurrentRow(row);
    m_accountDownList->textField()->setText(m_listArray.value(row));
    if (TableView* list = m_accountDownList->listView())
        list->reloadData();
}

void EntrustBuy::onQuote()
{
    stopQuoteRetry();
    const QString market = tradestock::quoteText(1021);
    const QString value1003 = tradestock::quoteText(1003);
    const QString latest = tradestock::quoteText(1181);
    const QString previousClose = tradestock::quoteText(1178);
    const QString name = tradestock::quoteText(1037);
    const QString upper = tradestock::quoteText(1172);
    const QString lower = tradestock::quoteText(1173);
    const QString decimals = tradestock::quoteText(3801);

    m_setcolor = entrust::decimalMicros(latest) - entrust::decimalMicros(previousClose) > 10'000
                     ? tradestock::upColor()
                     : tradestock::downColor();
    const QString proposed = entrust::proposedPrice(isSell(), tradestock::quoteText(1167),
                                                    tradestock::quoteText(1156), latest, previousClose);
    m_lbStockName->setText(name);

    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (m_tfPrice->textField()->text().isEmpty()) {
        if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
            return;
        if (!m_accountName.isEmpty()) {
            const int row = int(engine->GDYD1019.indexOf(m_accountName));
            m_accountName.clear();
            if (row >= 0)
                chooseAccountRow(row);
        } else {
            m_accountName.clear();
            chooseAccountRow(entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, market, m_selectrow));
        }
    }

    const entrust::PriceFormat format = entrust::priceFormat(decimals);
    m_tfPrice->setDigit(format.digits);
    m_tfPrice->setIncrement(format.step);
    m_tfPrice->textField()->setText(proposed);
    m_tfPrice->setCurValue(proposed.toFloat());
    if (!format.keepText)
        m_tfPrice->setcurValue(proposed.toFloat());

    m_tfNewPrice->setText(latest);
    m_tfNewPrice->setTextColor(m_setcolor);
    m_tflastClose->setText(previousClose);
    m_tfheighPrice->setText(upper);
    m_tfheighPrice->setTextColor(tradestock::upColor());
    m_tflowPrice->setText(lower);
    m_tflowPrice->setTextColor(tradestock::downColor());
    tradestock::showQuoteLevels(*m_fiveBuySell, m_setcolor);

    if (!g_entrustLastCode.isEmpty() && m_tfStockCode->text().isEmpty())
        m_tfStockCode->setText(g_entrustLastCode);
    const QString code = g_entrustLastCode.isEmpty() ? m_tfStockCode->text() : g_entrustLastCode;
    if (!m_tfAvailbaleAmount->text().isEmpty())
        return;
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QByteArray account = tradestock::fitGB18030Bytes(accountAt(m_selectrow), 19);
    const QByteArray codeBytes = tradestock::fitGB18030Bytes(code, 19);
    if (isSell()) {
        catalogue->request11146(account, codeBytes, "0", "1", kMaxSellType);
    } else {
        catalogue->request11110(tradestock::fitGB18030Bytes(market, 19), account,
                                tradestock::fitGB18030Bytes(value1003, 19), codeBytes,
                                tradestock::fitGB18030Bytes(m_tfPrice->textField()->text(), 19), "0", "0",
                                kMaxBuyType);
    }
}

void EntrustBuy::onMaximumSell()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QString market = tradestock::quoteText(1021);
    const QStringList* headers = &catalogue->engine().Headers11147;
    QString account;
    bool chooseLast = false;
    if (!headers->isEmpty()) {
        if (catalogue->CGMX11146.isEmpty()) {
            m_tfAvailbaleAmount->setText(QStringLiteral("0"));
        } else {
            const HoldingTableList& first = catalogue->CGMX11146.first();
            m_tfAvailbaleAmount->setText(WTRow::valueOfTag(first, u"1061"));
            account = WTRow::valueOfTag(first, u"1019");
        }
    } else {
        m_tfAvailbaleAmount->setText(catalogue->GFCX1061.isEmpty() ? QStringLiteral("0") : catalogue->GFCX1061);
        account = catalogue->GFCX1019;
        chooseLast = true;
    }
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty() || account.isEmpty())
        return;
    int chosen = -1;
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

void EntrustBuy::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case kEntrustQuoteReply:
        if (catalogue->SearchHQType == kQuoteType && m_visible)
            onQuote();
        return;
    case kEntrustMaxBuyReply:
        if (!isSell() && catalogue->TYPE11110 == kMaxBuyType)
            m_tfAvailbaleAmount->setText(catalogue->Str1061);
        return;
    case kEntrustHoldingsReply:
        if (catalogue->TYPE11146 == kMaxSellType)
            onMaximumSell();
        return;
    case kEntrustOrderRequest:
        if (!isviewupdate())
            return;
        orderFinished();
        showAlert(TradeDataEngine::Instance()->Str21009);
        return;
    case kEntrustOrderReply: {
        if (!isviewupdate())
            return;
        orderFinished();
        const QString text = catalogue->GPWT1028;
        const QString contract = catalogue->GPWT1042;
        if (!text.isEmpty()) {
            if (m_riskAlter)
                m_riskAlter->dismissWithClickedButtonIndex(0, false);
            m_riskAlter = new AlertView(QStringLiteral("提示信息"), text, this, QStringLiteral("返回"),
                                        {QStringLiteral("确定")});
            m_riskAlter->show();
        } else if (!contract.isEmpty()) {
            m_okmsg = new AlertView(QStringLiteral("提示信息"),
                                    QStringLiteral("  委托请求提交成功。合同号为：%1").arg(contract), this,
                                    QStringLiteral("返回"));
            m_okmsg->show();
        }
        return;
    }
    default:
        return;
    }
}

// ----- maximum on price changes

void EntrustBuy::requestAvailaleAmount()
{
    TradeCatalogue::Instance()->request11110(
        tradestock::fitGB18030Bytes(marketAt(m_selectrow), 19), tradestock::fitGB18030Bytes(accountAt(m_selectrow), 19),
        "", tradestock::fitGB18030Bytes(m_tfStockCode->text(), 19),
        tradestock::fitGB18030Bytes(m_tfPrice->textField()->text(), 19), "0", "0", kMaxBuyType);
}

void EntrustBuy::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(updown);
    if (&field == m_tfPrice.data() && !isSell() && m_tfStockCode->text().size() == kEntrustCodeLength)
        requestAvailaleAmount();
}

void EntrustBuy::setValue(FiveBuySellPanel& panel, const QString& price)
{
    Q_UNUSED(panel);
    m_tfPrice->textField()->setText(price);
    m_tfPrice->setcurValue(price.toFloat());
    if (!isSell())
        requestAvailaleAmount();
}

void EntrustBuy::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    if (TableView* table = list.listView())
        table->reloadData();
    m_selectrow = indexPath.row;
}

void EntrustBuy::setClear()
{
    stopQuoteRetry();
    g_entrustLastCode.clear();
    m_accountDownList->setShowList(false);
    m_tfStockCode->setText(QString());
    m_lbStockName->setText(QString());
    m_tfPrice->setCurValue(0);
    m_tfPrice->textField()->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setText(QString());
    clearQuote();
}

// ----- confirmation and submission

void EntrustBuy::showAlert(const QString& text, const QString& button)
{
    tradestock::showNotice(text, button);
}

void EntrustBuy::iconAction()
{
    if (m_orderPending)
        return;
    const QString code = m_tfStockCode->text();
    const QString price = m_tfPrice->textField()->text();
    const QString quantity = m_tfNumber->textField()->text();
    const QString failed = entrust::checkOrder(code, price, quantity);
    if (!failed.isEmpty()) {
        showAlert(failed);
        return;
    }
    const QString warning = entrust::warningLine(isSell(), price, quantity, m_tfAvailbaleAmount->text(),
                                                 m_tfheighPrice->text(), m_tflowPrice->text());
    const QString text = entrust::confirmationText(m_accountDownList->textField()->text(), m_lbStockName->text(),
                                                   code, quantity, price, warning);
    if (m_AlertMsg)
        m_AlertMsg->dismissWithClickedButtonIndex(0, false);
    m_AlertMsg = new AlertView(isSell() ? QStringLiteral("卖出确认信息") : QStringLiteral("买入确认信息"), text, this,
                               QStringLiteral("返回"), {QStringLiteral("确定")});
    m_AlertMsg->show();
}

void EntrustBuy::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_AlertMsg.data()) {
        if (index == 1)
            sendOrder(false);
        return;
    }
    if (&alert == m_riskAlter.data()) {
        if (index == 1)
            sendOrder(true);
        return;
    }
    if (&alert == m_okmsg.data()) {
        WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kModeMenuCommand);
        return;
    }
    if (&alert == message() && m_orderPending) {
        // The customer stops waiting: the order may still be placed.
        orderFinished();
        showAlert(QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交"), QStringLiteral("确定"));
    }
}

void EntrustBuy::sendOrder(bool resend)
{
    if (m_orderPending)
        return;
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QByteArray direction = QByteArray::number(m_direction);
    const QByteArray market = tradestock::fitGB18030Bytes(marketAt(m_selectrow), 19);
    const QByteArray value1003 = tradestock::fitGB18030Bytes(tradestock::quoteText(1003), 19);
    bool sent = false;
    if (!resend) {
        auto* waiting = new AlertView(QStringLiteral("提示信息"), QStringLiteral("  委托提交中，请稍后......"), this,
                                      QStringLiteral("返回"));
        setMessage(waiting);
        m_string1019 = accountAt(m_selectrow);
        m_NJstr1036 = m_tfStockCode->text();
        m_str1041 = m_tfPrice->textField()->text();
        m_str1040 = m_tfNumber->textField()->text();
        m_orderPending = true;
        waiting->show();
        sent = catalogue->requestNJ11116(direction, market, tradestock::fitGB18030Bytes(m_string1019, 19), value1003,
                                         tradestock::fitGB18030Bytes(m_NJstr1036, 19),
                                         tradestock::fitGB18030Bytes(m_str1041, 19), "1",
                                         tradestock::fitGB18030Bytes(m_str1040, 19), "1", "0", 0);
        setClear();
    } else {
        m_orderPending = true;
        sent = catalogue->requestNJ11116(direction, market, tradestock::fitGB18030Bytes(m_string1019, 19), value1003,
                                         tradestock::fitGB18030Bytes(m_NJstr1036, 19),
                                         tradestock::fitGB18030Bytes(m_str1041, 19), "1",
                                         tradestock::fitGB18030Bytes(m_str1040, 19), "0", "1", 0);
    }
    if (!sent) {
        // Refused before sending (the engine told why): nothing to wait for.
        orderFinished();
        return;
    }
    m_EntrustBtn->setEnabled(false);
    WTTimeCounter();
}

void EntrustBuy::WTTimeCounter()
{
    stopResultTimer();
    m_WT_Timer = Timer::scheduled(kResultSeconds, false, [this](Timer&) { getResults(); });
}

void EntrustBuy::stopResultTimer()
{
    if (m_WT_Timer)
        m_WT_Timer->invalidate();
    m_WT_Timer.reset();
}

void EntrustBuy::orderFinished()
{
    m_orderPending = false;
    stopResultTimer();
    if (m_EntrustBtn)
        m_EntrustBtn->setEnabled(true);
    if (AlertView* waiting = message()) {
        setMessage(nullptr);
        waiting->dismissWithClickedButtonIndex(0, false);
    }
}

void EntrustBuy::getResults()
{
    if (!m_orderPending)
        return;
    orderFinished();
    showAlert(QStringLiteral("请求超时，请查询当日委托，确认是否成功提交"), QStringLiteral("确定"));
}

// ----- keyboard close button

void EntrustBuy::showCloseKeyBoard(const QVariantMap& userInfo)
{
    if (!m_closeBtn || !m_closeBtn->isHidden())
        return;
    const RectF begin = userInfo.value(Keyboard::kFrameBeginKey).value<RectF>();
    const RectF end = userInfo.value(Keyboard::kFrameEndKey).value<RectF>();
    const RectF status = Application::shared().statusBarFrame();
    const qreal statusHeight = std::min(status.width(), status.height());
    const qreal y = std::floor(Screen::main().bounds().height()) - end.height() - statusHeight - 44 - 32;
    m_closeBtn->setFrame(RectF(begin.x() + 4, y, 30, 30));
    m_closeBtn->setHidden(false);
    view()->bringSubviewToFront(m_closeBtn);
}

void EntrustBuy::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (m_closeBtn && !m_closeBtn->isHidden())
        m_closeBtn->setHidden(true);
}

void EntrustBuy::closeAction()
{
    m_closeBtn->setHidden(true);
    m_tfStockCode->resignFirstResponder();
    m_tfPrice->textField()->resignFirstResponder();
    m_tfNumber->textField()->resignFirstResponder();
}

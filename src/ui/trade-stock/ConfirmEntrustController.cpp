#include "ui/trade-stock/ConfirmEntrustController.h"

#include "platform/Timer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-stock/EntrustRules.h"
#include "ui/trade-stock/TradeStockSupport.h"

namespace {

constexpr int kConfirmOrder = 12072;

TextField* confirmField(View* parent, const RectF& frame)
{
    auto* field = new TextField(frame);
    field->setTextAlignment(TextAlignment::Center);
    field->setTextColor(colorWithRGBA(0, 0, 0));
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setKeyboardType(KeyboardType::NumberPad);
    field->setAdjustsFontSizeToFitWidth(true);
    parent->addSubview(field);
    return field;
}

QByteArray confirmBytes(const QString& text)
{
    return tradestock::fitGB18030Bytes(text, 19);
}

} // namespace

ConfirmEntrustController::ConfirmEntrustController() : m_setcolor(tradestock::upColor())
{
    setObjectName(QStringLiteral("ConfirmEntrustController"));
}

ConfirmEntrustController::~ConfirmEntrustController() = default;

void ConfirmEntrustController::loadView()
{
    auto* root = new View(Screen::main().bounds());
    root->setBackgroundColor(colorWithRGBA(0.2, 0.2, 0.2, 1.0));
    root->addSubview(new LoginBG(RectF(5, 10, 310, 235)));
    tradestock::makeLabel(root, QStringLiteral("股东账号"), RectF(10, 13, 65, 30), 15);
    tradestock::makeLabel(root, QStringLiteral("证券代码"), RectF(10, 46, 65, 30), 15);
    m_tfStockCode = confirmField(root, RectF(80, 46, 110, 30));
    m_lbStockName = tradestock::makeLabel(root, QString(), RectF(200, 46, 110, 30), 15);
    tradestock::makeLabel(root, QStringLiteral("委托价格"), RectF(10, 79, 65, 30), 15);
    m_tfPrice = new PriceTextField(RectF(80, 79, 220, 30));
    m_tfPrice->setDigit(2);
    m_tfPrice->setIncrement(0.01f);
    m_tfPrice->textField()->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    m_tfPrice->setDelegate(this);
    root->addSubview(m_tfPrice);
    m_lbAvailbaleAmount = tradestock::makeLabel(root, QStringLiteral("可买数量"), RectF(10, 112, 65, 30), 15);
    m_tfAvailbaleAmount = tradestock::makeLabel(root, QString(), RectF(80, 112, 65, 30), 15, false);
    m_lbNumber = tradestock::makeLabel(root, QStringLiteral("买入数量"), RectF(10, 145, 65, 30), 15);
    m_tfNumber = new PriceTextField(RectF(80, 145, 220, 30));
    m_tfNumber->setDigit(0);
    m_tfNumber->setIncrement(100);
    m_tfNumber->textField()->setKeyboardType(KeyboardType::NumberPad);
    m_tfNumber->setDelegate(this);
    root->addSubview(m_tfNumber);
    tradestock::makeLabel(root, QStringLiteral("对方席位"), RectF(10, 178, 65, 30), 15);
    m_tx8 = confirmField(root, RectF(80, 178, 70, 30));
    tradestock::makeLabel(root, QStringLiteral("约定序号"), RectF(160, 178, 65, 30), 15);
    m_tx9 = confirmField(root, RectF(230, 178, 70, 30));
    m_EntrustBtn = tradestock::makeButton(root, QStringLiteral("买入"), RectF(50, 212, 80, 30));
    m_EntrustBtn->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(); });
    Button* clear = tradestock::makeButton(root, QStringLiteral("清空"), RectF(210, 212, 80, 30));
    clear->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });
    tradestock::makeLabel(root, QStringLiteral("最新:"), RectF(5, 245, 35, 25), 12);
    m_tfNewPrice = tradestock::makeLabel(root, QString(), RectF(40, 245, 45, 25), 12, false);
    tradestock::makeLabel(root, QStringLiteral("昨收:"), RectF(85, 245, 35, 25), 12);
    m_tflastClose = tradestock::makeLabel(root, QString(), RectF(120, 245, 45, 25), 12, false);
    tradestock::makeLabel(root, QStringLiteral("涨停:"), RectF(165, 245, 35, 25), 12);
    m_tfheighPrice = tradestock::makeLabel(root, QString(), RectF(200, 245, 45, 25), 12, false);
    tradestock::makeLabel(root, QStringLiteral("跌停:"), RectF(245, 245, 35, 25), 12);
    m_tflowPrice = tradestock::makeLabel(root, QString(), RectF(280, 245, 45, 25), 12, false);
    m_fiveBuySell = new FiveBuySell(RectF(5, 270, 310, 160));
    m_fiveBuySell->setDelegate(this);
    root->addSubview(m_fiveBuySell);
    m_accountDownList = new EntrustDropDownList(RectF(80, 13, 220, 30));
    m_accountDownList->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_accountDownList->setDelegate(this);
    root->addSubview(m_accountDownList);
    // Every field's change runs the code check, as the form always did.
    for (TextField* field : {m_tfStockCode.data(), m_tfPrice->textField(), m_tfNumber->textField(), m_tx8.data(),
                             m_tx9.data()})
        field->addTarget(Control::EditingChanged, [this](Control&) {
            if (isviewupdate())
                stopEditing();
        });
    setView(root);
}

void ConfirmEntrustController::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_accountDownList->setCurrentRow(0);
    m_direction = m_listType;
    if (m_direction == 6) {
        setTitle(QStringLiteral("成交确认卖出"));
        m_lbAvailbaleAmount->setText(QStringLiteral("可卖数量"));
        m_lbNumber->setText(QStringLiteral("卖出数量"));
        m_EntrustBtn->setTitle(QStringLiteral("卖出"));
    } else if (m_direction == 5) {
        setTitle(QStringLiteral("成交确认买入"));
        m_lbAvailbaleAmount->setText(QStringLiteral("可买数量"));
        m_lbNumber->setText(QStringLiteral("买入数量"));
        m_EntrustBtn->setTitle(QStringLiteral("买入"));
    }
    const QStringList& accounts = TradeDataEngine::Instance()->GDYD1019;
    if (!accounts.isEmpty()) {
        m_accountDownList->setList(accounts);
        m_accountDownList->textField()->setText(accounts.first());
    }
    m_tx8->setText(m_seatCode);
    m_tx9->setText(m_promiseCode);
    if (!m_gpcode.isEmpty()) {
        m_tfStockCode->setText(m_gpcode);
        TradeCatalogue::Instance()->request11102("0", tradestock::fitGB18030Bytes(m_gpcode, 9), kQuoteType);
    }
}

void ConfirmEntrustController::viewDidDisappear(bool animated)
{
    WTTableViewBaseController::viewDidDisappear(animated);
    m_accountDownList->setShowList(false);
    view()->endEditing(true);
    m_enteredCode.clear();
    for (TextField* field : {m_tfStockCode.data(), m_tfPrice->textField(), m_tfNumber->textField(), m_tx8.data(),
                             m_tx9.data()})
        field->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
    m_lbStockName->setText(QString());
    clearQuote();
    m_gpcode.clear();
    m_seatCode.clear();
    m_promiseCode.clear();
}

void ConfirmEntrustController::clearQuote()
{
    for (Label* label : {m_tfNewPrice.data(), m_tflastClose.data(), m_tfheighPrice.data(), m_tflowPrice.data()})
        label->setText(QString());
    tradestock::clearFiveLevels(*m_fiveBuySell, m_setcolor);
}

void ConfirmEntrustController::setClear()
{
    m_enteredCode.clear();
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

void ConfirmEntrustController::stopEditing()
{
    const QString code = m_tfStockCode->text();
    if (code.isEmpty())
        return;
    if (code.size() != 6) {
        m_lbStockName->setText(QString());
        m_tfPrice->textField()->setText(QString());
        m_tfAvailbaleAmount->setText(QString());
        m_tfNumber->textField()->setText(QString());
        clearQuote();
    }
    if (code.size() < 6 || !m_tfStockCode->isEditing())
        return;
    m_tfStockCode->resignFirstResponder();
    m_enteredCode = tradestock::fitGB18030(code.left(6), 9);
    m_tfStockCode->setText(code.left(6));
    TradeCatalogue::Instance()->request11102("0", tradestock::fitGB18030Bytes(m_enteredCode, 9), kQuoteType);
}

void ConfirmEntrustController::onQuote()
{
    const QString latest = tradestock::quoteText(1181);
    const QString previousClose = tradestock::quoteText(1178);
    m_market = tradestock::quoteText(1021);
    m_setcolor = entrust::decimalMicros(latest) - entrust::decimalMicros(previousClose) > 10'000
                     ? tradestock::upColor()
                     : tradestock::downColor();
    const QString proposed = entrust::proposedPrice(isSell(), tradestock::quoteText(1167), tradestock::quoteText(1156),
                                                    latest, previousClose);
    m_lbStockName->setText(tradestock::quoteText(1037));
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (m_tfPrice->textField()->text().isEmpty()) {
        if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
            return;
        const int row = entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, m_market,
                                               m_accountDownList->getSelectedRow());
        m_accountDownList->textField()->setText(engine->GDYD1019.value(row));
        m_accountDownList->setCurrentRow(row);
    }
    const entrust::PriceFormat format = entrust::priceFormat(tradestock::quoteText(3801));
    m_tfPrice->setDigit(format.digits);
    m_tfPrice->setIncrement(format.step);
    m_tfPrice->textField()->setText(proposed);
    m_tfPrice->setCurValue(proposed.toFloat());
    if (!format.keepText)
        m_tfPrice->setcurValue(proposed.toFloat());
    m_tfNewPrice->setText(latest);
    m_tfNewPrice->setTextColor(m_setcolor);
    m_tflastClose->setText(previousClose);
    m_tfheighPrice->setText(tradestock::quoteText(1172));
    m_tfheighPrice->setTextColor(tradestock::upColor());
    m_tflowPrice->setText(tradestock::quoteText(1173));
    m_tflowPrice->setTextColor(tradestock::downColor());
    tradestock::showQuoteLevels(*m_fiveBuySell, m_setcolor);
    if (!m_enteredCode.isEmpty() && m_tfStockCode->text().isEmpty())
        m_tfStockCode->setText(m_enteredCode);
    if (!m_tfAvailbaleAmount->text().isEmpty())
        return;
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QByteArray account = confirmBytes(m_accountDownList->textField()->text());
    const QByteArray code = confirmBytes(m_tfStockCode->text());
    if (isSell())
        catalogue->request11146(account, code, "0", "1", kMaxSellType);
    else
        catalogue->request11110(confirmBytes(m_market), account, confirmBytes(tradestock::quoteText(1003)), code,
                                confirmBytes(proposed), "0", "0", kMaxBuyType);
}

void ConfirmEntrustController::requestAvailaleAmount()
{
    TradeCatalogue::Instance()->request11110(confirmBytes(m_market), confirmBytes(m_accountDownList->textField()->text()),
                                             "", confirmBytes(m_tfStockCode->text()),
                                             confirmBytes(m_tfPrice->textField()->text()), "0", "0", kMaxBuyType);
}

void ConfirmEntrustController::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(updown);
    if (&field == m_tfPrice.data() && m_tfStockCode->text().size() == 6 && !isSell())
        requestAvailaleAmount();
}

void ConfirmEntrustController::setValue(FiveBuySellPanel& panel, const QString& price)
{
    Q_UNUSED(panel);
    m_tfPrice->textField()->setText(price);
    m_tfPrice->setcurValue(price.toFloat());
    if (!isSell())
        requestAvailaleAmount();
}

void ConfirmEntrustController::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                   const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    if (TableView* table = list.listView())
        table->reloadData();
}

void ConfirmEntrustController::iconAction()
{
    if (m_orderPending)
        return;
    const QString code = m_tfStockCode->text();
    const QString price = m_tfPrice->textField()->text();
    const QString quantity = m_tfNumber->textField()->text();
    const QString failed = entrust::checkOrder(code, price, quantity);
    if (!failed.isEmpty()) {
        tradestock::showNotice(failed);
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

void ConfirmEntrustController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert != m_AlertMsg.data() || index != 1 || m_orderPending)
        return;
    auto* waiting = new AlertView(QStringLiteral("提示信息"), QStringLiteral("  委托提交中，请稍后......"), this,
                                  QStringLiteral("返回"));
    setMessage(waiting);
    waiting->show();
    m_orderPending = true;
    const bool sent = TradeCatalogue::Instance()->request12072(
        QByteArray::number(m_direction + 63), confirmBytes(m_market), confirmBytes(m_accountDownList->textField()->text()),
        confirmBytes(m_tfStockCode->text()), confirmBytes(m_tfPrice->textField()->text()),
        confirmBytes(m_tfNumber->textField()->text()), confirmBytes(m_tx8->text()), confirmBytes(m_tx9->text()), "1");
    setClear();
    if (!sent) {
        finishOrder();
        return;
    }
    m_EntrustBtn->setEnabled(false);
    if (m_WT_Timer)
        m_WT_Timer->invalidate();
    m_WT_Timer = Timer::scheduled(kResultSeconds, false, [this](Timer&) { getResults(); });
}

void ConfirmEntrustController::finishOrder()
{
    m_orderPending = false;
    if (m_WT_Timer)
        m_WT_Timer->invalidate();
    m_WT_Timer.reset();
    if (m_EntrustBtn)
        m_EntrustBtn->setEnabled(true);
    if (AlertView* waiting = message()) {
        setMessage(nullptr);
        waiting->dismissWithClickedButtonIndex(0, false);
    }
}

void ConfirmEntrustController::getResults()
{
    if (!m_orderPending)
        return;
    finishOrder();
    tradestock::showNotice(QStringLiteral("请求超时，请查询当日委托，确认是否成功提交"), QStringLiteral("确定"));
}

void ConfirmEntrustController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 11103:
        if (catalogue->SearchHQType == kQuoteType && isviewupdate())
            onQuote();
        return;
    case 11111:
        if (catalogue->TYPE11110 == kMaxBuyType && isviewupdate())
            m_tfAvailbaleAmount->setText(catalogue->Str1061);
        return;
    case 11147:
        if (catalogue->TYPE11146 != kMaxSellType || !isviewupdate())
            return;
        if (!TradeDataEngine::Instance()->Headers11147.isEmpty())
            m_tfAvailbaleAmount->setText(catalogue->CGMX11146.isEmpty()
                                             ? QStringLiteral("0")
                                             : WTRow::valueOfTag(catalogue->CGMX11146.first(), u"1061"));
        else
            m_tfAvailbaleAmount->setText(catalogue->GFCX1061.isEmpty() ? QStringLiteral("0") : catalogue->GFCX1061);
        return;
    case kConfirmOrder:
        if (catalogue->TYPE12072 != 1 || !m_orderPending)
            return;
        finishOrder();
        {
            tradestock::showNotice(TradeDataEngine::Instance()->Str21009);
        }
        return;
    case kConfirmOrder + 1:
        if (catalogue->TYPE12072 != 1 || !m_orderPending)
            return;
        finishOrder();
        m_okmsg = new AlertView(QStringLiteral("提示信息"),
                                QStringLiteral("  委托请求提交成功。合同号为：") + catalogue->GFZRWT1042, this,
                                QStringLiteral("返回"));
        m_okmsg->show();
        return;
    default:
        return;
    }
}

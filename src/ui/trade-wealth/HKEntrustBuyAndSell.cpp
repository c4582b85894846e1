/*
 * Runs one order form for both sides, from the typed code to the order's reply. A complete code
 * empties the old quote and sends a look-up; formReply passes the answer to onQuote, which fills
 * the fields and then asks for the maximum and the price-step table. iconAction checks the fields
 * and asks for confirmation; sendOrder copies code, price and quantity before it clears the form,
 * so sendKept can send them again after a risk warning. Replies are read from the shared
 * catalogue, so handlers first check that they still fit what is shown. The side is process-wide
 * and set in viewWillAppear.
 */
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"

#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-wealth/HKStockLists.h"

namespace {

// The side of the last appearance, for the whole process.
int g_hkSide = 0;

const QString kHKMarket = QStringLiteral("17");
const QString kHKSystem = QStringLiteral("3");

// The text is both what the list shows and the key by which orderTypeCode finds the code, so
// changing a text changes both together.
struct HKOrderType {
    const char16_t* text;
    const char* code;
};
// The order of the rows matters: hkOrderTypes drops the last one for a buy, and applySide
// preselects index 1.
constexpr HKOrderType kHKOrderTypes[] = {{u"竞价限价", "1"}, {u"增强限价", "2"}, {u"零股限价", "3"}};

// The captions at x 10, the code field beside them; a row every 35 points.
constexpr tradekit::FormGeometry kHKOrderGeometry{
    .captionX = 10, .captionWidth = 65, .fieldX = 80, .fieldWidth = 110, .firstRowY = 15, .rowPitch = 35};

QByteArray hkArgument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

// A sell offers all three types, a buy only the first two, because the last row of the table is
// removed for it.
QStringList hkOrderTypes(bool sell)
{
    QStringList out;
    for (const HKOrderType& type : kHKOrderTypes)
        out.append(QString::fromUtf16(type.text));
    if (!sell)
        out.removeLast();
    return out;
}

} // namespace

HKEntrustBuyAndSell::HKEntrustBuyAndSell()
    : tradekit::TradeTableForm(QStringLiteral("HKEntrustBuyAndSell"), QString(), kResultSeconds)
{
    setGeometry(kHKOrderGeometry);
    // The refresh would ask again anyway.
    m_lookUpWait.setAskAgain([this](const QString& code) {
        // Asking again is of use only while the refresh runs and the field still holds the code
        // that was asked for; false means that nothing was sent.
        if (!isQuoteTimerRunning() || code != m_tfStockCode->text())
            return false;
        sendLookUp(code, kLookUp);
        return true;
    });
}

HKEntrustBuyAndSell::~HKEntrustBuyAndSell() = default;

int HKEntrustBuyAndSell::side()
{
    return g_hkSide;
}

// Only stores the type. The side changes at the next viewWillAppear, so a call while the form is
// shown does not turn a buy into a sell.
void HKEntrustBuyAndSell::setListType(const QVariant& type)
{
    m_listType = type;
}

// Matches the whole displayed text; any other text gives an empty code.
QString HKEntrustBuyAndSell::orderTypeCode(const QString& text)
{
    for (const HKOrderType& type : kHKOrderTypes) {
        if (text == QString::fromUtf16(type.text))
            return QString::fromLatin1(type.code);
    }
    return QString();
}

// Multiplies whole millionths instead of floats. For quantity 200, rate 0.92 and price 10.5 the
// factors are 200000000, 920000 and 10500000; their product divided by 10^16 is 193200 cents,
// shown as ￥1932.00.
QString HKEntrustBuyAndSell::yuanAmount(const QString& quantity, const QString& rate, const QString& price)
{
    const qint64 q = entrust::decimalMicros(quantity);
    const qint64 r = entrust::decimalMicros(rate);
    const qint64 p = entrust::decimalMicros(price);
    // A result of 0 for a text that is not zero means the value did not fit in millionths. A real
    // zero stays on the exact path and ends as ￥0.00.
    const auto outOfRange = [](qint64 micros, const QString& text) {
        return micros == 0 && !entrust::isZeroPrice(text);
    };
    if (outOfRange(q, quantity) || outOfRange(r, rate) || outOfRange(p, price)) {
        // A value of up to 19 digits, too large for millionths: in doubles.
        const double amount = quantity.toDouble() * rate.toDouble() * price.toDouble();
        return amount > 0 ? QStringLiteral("￥%1").arg(amount, 0, 'f', 2) : QStringLiteral("￥0.00");
    }
    // Millionths of each: the product is in 10^-18 yuan; rounded half up to cents.
    const __int128 product = __int128(q) * r * p;
    const __int128 unit = __int128(10'000'000'000'000'000LL);  // 10^16: 10^-18 to cents
    __int128 cents = product / unit;
    // Doubling the remainder compares it with one half without a fraction: 1.005 yuan leaves 100
    // cents and a remainder of exactly half a unit, so it becomes 101 cents.
    if (product % unit * 2 >= unit)
        ++cents;
    if (cents <= 0)
        return QStringLiteral("￥0.00");
    const qint64 whole = qint64(cents / 100);
    // The cents are padded to two digits: 1205 cents give ￥12.05, not ￥12.5.
    return QStringLiteral("￥%1.%2").arg(whole).arg(qint64(cents % 100), 2, 10, QLatin1Char('0'));
}

// ----- building

View* HKEntrustBuyAndSell::makeBackground(const RectF& bounds)
{
    Q_UNUSED(bounds);
    // Ends 20 points below the button row: it starts at y 10 and is rowY(6) + 40 high, while the
    // buttons end at rowY(6) + 30.
    return new LoginBG(RectF(5, 10, 310, kHKOrderGeometry.rowY(6) + 40));
}

// Builds the rows with the buying texts; applySide replaces them at each appearance, so a caption
// that differs by side must be kept in a member.
void HKEntrustBuyAndSell::buildForm(View* content)
{
    using tradekit::FieldInput;
    const auto y = [this](int i) { return rowY(i); };
    addCaption(content, QStringLiteral("股东账号"), y(0));
    m_tfStockCode = addField(content, QStringLiteral("证券代码"), y(1),
                             {.input = FieldInput::Code, .keyboard = KeyboardType::NumberPad, .shrinks = false});
    m_tfStockCode->addTarget(Control::EditingChanged, [this](Control&) {
        if (isviewupdate())
            codeChanged();
    });
    m_lbStockName = tradekit::makeLabel(content, QString(), RectF(195, y(1), 115, 30), 15);

    addCaption(content, QStringLiteral("委托方式"), y(2));
    addCaption(content, QStringLiteral("委托价格"), y(3));
    // Has no step at first; setMinChangePrice sets one when the band of the price is known. The 3
    // decimals are those onQuote uses for the proposed price.
    m_tfPrice = addStepField(content, RectF(80, y(3), 180, 30), FieldInput::Decimal, 3, 0, this);
    m_tfPrice->textField()->setTag(4);
    m_tfPrice->textField()->addTarget(Control::EditingChanged, [this](Control&) {
        if (isviewupdate())
            priceChanged();
    });
    Label* unit = tradekit::makeLabel(content, QStringLiteral("港币"), RectF(265, y(3), 45, 30), 15);
    unit->setTextColor(palette::kUnitText);

    m_lbAvailbaleAmount = addCaption(content, QStringLiteral("可买数量"), y(4));
    // A label in spite of its prefix: the customer cannot type here, and the text comes from the
    // maximum's answer or its time-out.
    m_tfAvailbaleAmount = tradekit::makeLabel(content, QString(), RectF(80, y(4), 100, 30), 15, false);
    m_moneyLab = new Label(RectF(230, y(4), 80, 30));
    m_moneyLab->setFont(Fonts::systemFont(14));
    // Light on the form's dark background, as the figures beside it.
    m_moneyLab->setTextColor(palette::kFormText);
    m_moneyLab->setBackgroundColor(clearColor());
    m_moneyLab->setTextAlignment(TextAlignment::Right);
    m_moneyLab->setAdjustsFontSizeToFitWidth(true);
    m_moneyLab->setMinimumFontSize(kMinimumAmountFont);
    m_moneyLab->setText(QStringLiteral("￥0.00"));
    content->addSubview(m_moneyLab);

    m_lbNumber = addCaption(content, QStringLiteral("买入数量"), y(5));
    m_tfNumber = addStepField(content, RectF(80, y(5), 180, 30), FieldInput::Whole, 0, 100, this);
    m_tfNumber->setCurValue(0);
    // The maximum request carries no quantity, so typing one only redraws the amount.
    m_tfNumber->textField()->addTarget(Control::EditingChanged, [this](Control&) {
        if (isviewupdate() && m_tfStockCode->text().size() == kCodeLength)
            showAmount(false);
    });

    addSubmitButton(content, QStringLiteral("买入"), RectF(50, y(6), 80, 30), false);
    m_clearBtn = tradekit::makeButton(content, QStringLiteral("清空"), RectF(190, y(6), 80, 30));
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });

    // Starts 5 points below the background: row 7 lies 35 points under row 6 and 20 are added, 55
    // in all, against the background's end at 50.
    m_infoView = new HKStocksInfo(RectF(5, y(7) + 20, 310, 120));
    m_infoView->setDelegate(this);
    content->addSubview(m_infoView);

    // The lists open over the rows below them.
    m_typeDownList = new EntrustDropDownList(RectF(80, y(2), 220, 30));
    m_typeDownList->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_typeDownList->setDelegate(this);
    content->addSubview(m_typeDownList);
    // Added after the order-type list because it opens downwards from row 0 across row 2, where
    // that list sits.
    m_accountDownList = new EntrustDropDownList(RectF(80, y(0), 220, 30));
    m_accountDownList->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_accountDownList->setDelegate(this);
    content->addSubview(m_accountDownList);
}

// ----- appearance

void HKEntrustBuyAndSell::applySide()
{
    const bool sell = isSell();
    setTitle(sell ? QStringLiteral("委托卖出") : QStringLiteral("委托买入"));
    m_lbAvailbaleAmount->setText(sell ? QStringLiteral("可卖数量") : QStringLiteral("可买数量"));
    m_lbNumber->setText(sell ? QStringLiteral("卖出数量") : QStringLiteral("买入数量"));
    m_submit->setTitle(sell ? QStringLiteral("卖出") : QStringLiteral("买入"));
    const QStringList types = hkOrderTypes(sell);
    m_typeDownList->setList(types);
    // sendKept turns this text, not the selected row, into the order-type code, so the two must be
    // set together. Index 1 exists for both sides.
    m_typeDownList->textField()->setText(types.value(1));
    m_typeDownList->setSelectedRow(1);
}

// Called without a market at appearance and with the record's 1021 once a quote is in. The rows
// and the selection go along because orderAccount finds the account through them.
void HKEntrustBuyAndSell::showAccounts(const QString& market)
{
    hkShowAccounts(m_accountDownList, hkAccountList(market, false), m_accountRows, m_selectrow);
}

QString HKEntrustBuyAndSell::orderAccount() const
{
    return hkOrderAccount(m_accountRows, m_selectrow);
}

void HKEntrustBuyAndSell::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    m_riskNumber = 1;
    // Without a list type the side of the last appearance stays in force. Any value other than 1
    // means buying.
    if (m_listType.isValid() && !m_listType.isNull())
        g_hkSide = m_listType.toInt() == 1 ? 1 : 0;
    // Must follow the choice of side above, since the captions and order types are taken from
    // isSell().
    applySide();
    m_lbStockName->setText(QString());
    m_selectrow = 0;
    showAccounts(QString());
    for (PriceTextField* field : {m_tfPrice.data(), m_tfNumber.data()}) {
        field->setCurValue(0);
        field->textField()->setText(QString());
    }
    m_tfPrice->setIncrement(0);
    // Comes last because the steps above empty the fields that the look-up's answer will fill.
    if (!m_codeString1036.isEmpty())
        setCode(m_codeString1036);
}

void HKEntrustBuyAndSell::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    // Index -1 is not the 1 that otherAlertTapped takes as consent, so closing a risk warning here
    // does not send the order again.
    for (QPointer<AlertView>* alert : {&m_AlertMsg, &m_riskAlter}) {
        if (*alert)
            (*alert)->dismissWithClickedButtonIndex(-1, false);
    }
    m_accountDownList->setShowList(false);
    m_typeDownList->setShowList(false);
    stopQuoteTimer();
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    view()->endEditing(true);
    m_tfPrice->setIncrement(0);
    // Also forgets both waits, the quoted code and the preset, so that the next appearance starts
    // with nothing of this one.
    setClear();
}

void HKEntrustBuyAndSell::viewDidDisappear(bool animated)
{
    tradekit::TradeTableForm::viewDidDisappear(animated);
    m_tfStockCode->setText(QString());
    m_tfPrice->textField()->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
    m_tfNumber->textField()->setText(QString());
    m_codeString1036.clear();
}

void HKEntrustBuyAndSell::willResignActive()
{
    // Read before the base call, which may change the answer.
    const bool shown = isviewupdate();
    tradekit::TradeTableForm::willResignActive();
    if (!shown)
        return;
    m_submission.dismissWaitingAlert();
    if (m_okmsg) {
        // Without going back to the menu.
        AlertView* done = m_okmsg;
        // Emptied before the dismissal, so that the member no longer names the alert while it
        // closes; the local pointer serves for the call.
        m_okmsg = nullptr;
        done->dismissWithClickedButtonIndex(0, false);
    }
}

// ----- code and quote

bool HKEntrustBuyAndSell::shouldChangeCharacters(TextField& field, int location, int length,
                                                 const QString& replacement)
{
    Q_UNUSED(field);
    Q_UNUSED(location);
    Q_UNUSED(length);
    // A deletion brings an empty replacement and passes. One unfit character refuses the whole
    // insertion, so pasting 12a changes nothing.
    for (const QChar c : replacement) {
        if (!c.isDigit() && c != u'.')
            return false;
    }
    return true;
}

// Unlike codeChanged this clears no earlier quote; it relies on viewWillAppear having emptied the
// fields. The timer starts before the look-up because the wait's ask-again declines while the
// refresh is not running.
void HKEntrustBuyAndSell::setCode(const QString& code)
{
    m_tfStockCode->setText(code);
    startQuoteTimer();
    sendLookUp(code, kLookUp);
}

// Leaves the code field alone, so codeChanged can call it while the customer types. With
// m_quotedCode empty, the next record accepted for a code counts as its first quote, even if a
// refresh brought it.
void HKEntrustBuyAndSell::clearQuoteFields()
{
    m_lbStockName->setText(QString());
    for (PriceTextField* field : {m_tfPrice.data(), m_tfNumber.data()}) {
        field->setCurValue(0);
        field->textField()->setText(QString());
    }
    m_tfAvailbaleAmount->setText(QString());
    m_maximumWait.forget();
    m_lookUpWait.forget();
    m_quotedCode.clear();
    m_infoView->clearAllData();
}

void HKEntrustBuyAndSell::codeChanged()
{
    // The helper answers two separate questions: whether the old quote must go and whether a
    // look-up is due. An edit that only clears also ends the refresh, as there is no complete code
    // left to ask about.
    const entrust::CodeEdit edit =
        entrust::codeEdit(m_tfStockCode->text(), m_tfStockCode->isEditing(), kCodeLength, kCodeLength);
    if (edit.clear) {
        stopQuoteTimer();
        clearQuoteFields();
    }
    if (!edit.lookUp)
        return;
    // Another code: nothing of the old one's quote or maximum goes with it.
    clearQuoteFields();
    tradekit::endCodeEditing(m_tfStockCode);
    if (m_tfStockCode->text() != edit.code)
        m_tfStockCode->setText(edit.code);
    startQuoteTimer();
    sendLookUp(edit.code, kLookUp);
    m_riskNumber = 1;
}

void HKEntrustBuyAndSell::sendLookUp(const QString& code, int type)
{
    // Only a look-up that was really sent is waited for. A refresh is not, since the next one
    // follows by itself.
    if (TradeCatalogue::Instance()->request12670(tradekit::fitGB18030Bytes(code, 9), kHKMarket.toLatin1(),
                                                 kHKSystem.toLatin1(), type)
        && type == kLookUp)
        m_lookUpWait.asked(code);
}

void HKEntrustBuyAndSell::refreshQuote()
{
    sendLookUp(m_tfStockCode->text(), kRefresh);
}

void HKEntrustBuyAndSell::startQuoteTimer()
{
    // A running timer is kept for a new code, because refreshQuote reads the code field at each
    // tick.
    if (isQuoteTimerRunning())
        return;
    // The guarded pointer turns null when the form is destroyed, so a late tick does nothing.
    QPointer<HKEntrustBuyAndSell> self(this);
    m_HQ_Timer = Timer::scheduled(kQuoteRefreshSeconds, true, [self](Timer&) {
        if (self)
            self->refreshQuote();
    });
}

void HKEntrustBuyAndSell::stopQuoteTimer()
{
    if (m_HQ_Timer)
        m_HQ_Timer->invalidate();
    m_HQ_Timer.reset();
}

bool HKEntrustBuyAndSell::isQuoteTimerRunning() const
{
    return m_HQ_Timer && m_HQ_Timer->isValid();
}

void HKEntrustBuyAndSell::onQuote(int type)
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Only a record of the code shown is its quote: none (a code the
    // server does not know), or one of a code typed over since, is not.
    const QString code = m_tfStockCode->text();
    if (catalogue->NSMU12670.isEmpty())
        return;
    QMap<QString, QString> record = TradeHelper::Instance()->getRowDict(&catalogue->NSMU12670.first());
    const QString named = record.value(QStringLiteral("1036")).trimmed();
    // A record that names no code is taken for the one shown, while one that names another is
    // dropped: with 00700 in the field, a record for 00005 changes nothing.
    if (record.isEmpty() || (!named.isEmpty() && named != code))
        return;
    // Stored only after the checks, so a refused record leaves the previous data and its rate in
    // place.
    m_HKdataDic = std::move(record);
    if (type == kLookUp)
        m_lookUpWait.found(named);
    const auto value = [&](const char* tag) { return m_HKdataDic.value(QLatin1String(tag)); };
    m_lbStockName->setText(value("1037"));
    // Set at refreshes too. A 1224 that is missing or not a whole number reads as 0 and leaves the
    // quantity without a step.
    m_tfNumber->setIncrement(float(value("1224").toInt()));
    const bool buy = !isSell();
    // A refresh stands in for a look-up whose answer was lost.
    if (type == kLookUp || m_quotedCode != code) {
        // From here on refreshes of the same code skip this block, so they overwrite neither the
        // price nor the account list.
        m_quotedCode = code;
        const QString level = buy ? value("1167") : value("1156");
        // A level of 0 gives way to the latest price: with a best ask of 0 and a latest of 12.34,
        // a buy proposes 12.34.
        const QString proposed = !entrust::isZeroPrice(level) ? level : value("1181");
        // A price the customer typed before the quote came stays.
        if (!proposed.isEmpty() && !m_tfPrice->isChosen()
            && (type == kLookUp || m_tfPrice->textField()->text().isEmpty())) {
            m_tfPrice->setcurValue(proposed.toFloat());
            // The text is made from whole thousandths rather than the float: 12.34 is 12340000
            // millionths, hence 12340 ticks at three decimals. Requests and the amount read this
            // text, so it has to be exact.
            m_tfPrice->textField()->setText(PriceTextField::formatTicks(entrust::decimalMicros(proposed) / 1000, 3));
            dropMaximumAtOtherPrice();
        }
        showAccounts(value("1021"));
        // Follows the price and the accounts because the request carries both. The step table
        // asked for next comes back as 12679, which runs setMinChangePrice.
        requestAvailaleAmount();
        TradeCatalogue::Instance()->request12678("2", kHKSystem.toLatin1());
    }
    m_infoView->setHKStocksInfo(m_HKdataDic, buy);
}

// ----- price step, maximum and amount

void HKEntrustBuyAndSell::setMinChangePrice()
{
    const QList<ListNormal>& table = TradeCatalogue::Instance()->CJ12678;
    // Until the table has arrived the current step and the panel stay as they are.
    if (table.isEmpty())
        return;
    const qint64 price = entrust::decimalMicros(m_tfPrice->textField()->text());
    for (const ListNormal& row : table) {
        // 1175 is the lower end of a band and 1174 the upper, both included, and the first match
        // wins: with bands 5 to 10 and 10 to 20 in that order, a price of 10 takes the step of the
        // first.
        if (entrust::decimalMicros(WTRow::valueOfTag(row, u"1175")) <= price &&
            price <= entrust::decimalMicros(WTRow::valueOfTag(row, u"1174"))) {
            const QString step = WTRow::valueOfTag(row, u"6027");
            // At the price's decimals, as the price itself shows.
            m_infoView->setMinPriceChange(entrust::decimalText(step, m_tfPrice->digit()));
            m_tfPrice->setIncrement(step.toFloat());
            return;
        }
    }
    m_infoView->setMinPriceChange(QStringLiteral("0"));
    m_tfPrice->setIncrement(0);
}

void HKEntrustBuyAndSell::requestAvailaleAmount()
{
    // The delayed timer can fire after the form was cleared; without a complete code there is
    // nothing to ask.
    if (m_tfStockCode->text().size() != kCodeLength)
        return;
    // The first function reads the fields when it runs, so the request carries the price of that
    // moment. The second names the price the answer belongs to; a sell gives none, as its maximum
    // is not tied to a price.
    m_maximumWait.ask([this] {
        TradeCatalogue::Instance()->request12124({.business = isSell() ? "55" : "54",
            .accountType = kHKMarket.toLatin1(), .shareholderAccount = hkArgument(orderAccount()),
            .code = hkArgument(m_tfStockCode->text()), .price = hkArgument(m_tfPrice->textField()->text()),
            .currency = "0"}, kMaximumType);
        return true;
    }, [this] { return isSell() ? QString() : m_tfPrice->textField()->text(); });
}

void HKEntrustBuyAndSell::dropMaximumAtOtherPrice()
{
    if (!isSell())
        m_maximumWait.dropUnlessAt(*m_tfAvailbaleAmount, m_tfPrice->textField()->text());
}

void HKEntrustBuyAndSell::maximumTimedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_tfStockCode->text().size() != kCodeLength)
        return;
    // The label itself carries the mark of the lost answer: iconAction finds it there with wasLost
    // and asks again. Its new text may be wider, hence the layout.
    tradekit::MaximumWait::showLost(*m_tfAvailbaleAmount, view());
    layoutAmount();
}

void HKEntrustBuyAndSell::priceChanged()
{
    if (m_tfStockCode->text().size() != kCodeLength)
        return;
    // The old maximum goes before the delay starts, so it does not stand beside the new price in
    // the meantime.
    dropMaximumAtOtherPrice();
    setMinChangePrice();
    QPointer<HKEntrustBuyAndSell> self(this);
    // Typing waits 2 seconds before the maximum is asked, and each change replaces the timer held.
    // Stepping asks at once, in priceTextField.
    m_updatetimer = Timer::scheduled(kAmountDelaySeconds, false, [self](Timer&) {
        if (self)
            self->requestAvailaleAmount();
    });
    showAmount(false);
}

void HKEntrustBuyAndSell::showAmount(bool keepWithoutRate)
{
    const QString rate = m_HKdataDic.value(HKStocksInfo::rateTag(m_HKdataDic, !isSell()));
    // Stepping passes true and keeps the amount shown while no rate is known; typing passes false,
    // and a missing rate then gives ￥0.00.
    if (keepWithoutRate && entrust::isZeroPrice(rate))
        return;
    m_moneyLab->setText(yuanAmount(m_tfNumber->textField()->text(), rate, m_tfPrice->textField()->text()));
    layoutAmount();
}

void HKEntrustBuyAndSell::layoutAmount()
{
    // The amount keeps its right edge and takes its text's width, but not
    // past the available quantity's figure in the same row: a wider amount
    // is drawn smaller there (an absurd one elided), never over that figure.
    const RectF available = m_tfAvailbaleAmount->frame();
    // The figure counts with the width it is drawn in, which is at most that of its label.
    const qreal figure =
        std::min(available.width(), m_tfAvailbaleAmount->sizeThatFits(SizeF(0, available.height())).width());
    const RectF frame = m_moneyLab->frame();
    // With the frames from buildForm and a figure 60 wide, 310 - (80 + 60 + 6) leaves 164 points;
    // the widest figure, 100, leaves 124.
    const qreal room = frame.right() - (available.x() + figure + kFigureGap);
    const qreal width = std::min(room, m_moneyLab->sizeThatFits(SizeF(0, frame.height())).width() + 2);
    // The right edge is read from the label's own frame and written back unchanged, so repeated
    // calls do not shift the amount.
    m_moneyLab->setFrame(RectF(frame.right() - width, frame.y(), width, frame.height()));
}

void HKEntrustBuyAndSell::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(updown);
    // An empty field stays empty: a 0 written into it would be typed after.
    for (PriceTextField* entry : {m_tfNumber.data(), m_tfPrice.data()}) {
        // A field stepped to zero or below is set back to 0, so no negative price or quantity
        // stands.
        if (!entry->textField()->text().isEmpty() && entry->curValue() <= 0)
            entry->setcurValue(0);
    }
    // The step band and the maximum depend on the price alone; a stepped quantity only changes the
    // amount.
    if (&field == m_tfPrice.data()) {
        dropMaximumAtOtherPrice();
        setMinChangePrice();
        requestAvailaleAmount();
    }
    showAmount(true);
}

void HKEntrustBuyAndSell::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    if (TableView* table = list.listView())
        table->reloadData();
    list.setSelectedRow(indexPath.row);
    // Only the account is remembered by row. The order type is read as text when the order is
    // sent.
    if (&list == m_accountDownList.data())
        m_selectrow = indexPath.row;
}

// ----- the order

void HKEntrustBuyAndSell::iconAction()
{
    // While an order waits for its reply, a second press does nothing.
    if (isOrderPending())
        return;
    const QString code = m_tfStockCode->text();
    // A code quoted by a refresh counts too, so it passes the check below even while its own
    // look-up is still out.
    const bool quoted = m_quotedCode == code;
    // A press also repeats a request whose answer was lost. The look-up goes first, as its quote
    // asks for the maximum itself. A lost maximum does not stop the order.
    if (!quoted && m_lookUpWait.wasLost(code))
        sendLookUp(code, kLookUp);
    else if (code.size() == kCodeLength && tradekit::MaximumWait::wasLost(*m_tfAvailbaleAmount))
        requestAvailaleAmount();
    const QString price = m_tfPrice->textField()->text();
    const QString quantity = m_tfNumber->textField()->text();
    // With a field given, its value is set to 0 and it gets the focus, so the customer can correct
    // it at once.
    const auto refuse = [](const QString& text, PriceTextField* reset) {
        if (reset) {
            reset->setcurValue(0);
            reset->textField()->becomeFirstResponder();
        }
        tradekit::showNotice(text);
    };
    if (code.isEmpty())
        return refuse(tradekit::checktext::missing(u"证券代码"), nullptr);
    // The quote proposes the price: while it is out the order waits for it.
    if (const tradekit::FormCheck out = m_lookUpWait.outCheck(code); !quoted && out.fails)
        return refuse(out.text, nullptr);
    if (price.isEmpty())
        return refuse(tradekit::checktext::missing(u"委托价格"), m_tfPrice);
    if (entrust::isZeroPrice(price))
        return refuse(QStringLiteral("  委托价格不能为0"), m_tfPrice);
    if (quantity.isEmpty())
        return refuse(tradekit::checktext::missing(u"委托数量"), m_tfNumber);
    if (entrust::isBelowOne(quantity))
        return refuse(QStringLiteral("  委托数量不能为0"), m_tfNumber);
    if (code.size() != kCodeLength)
        return refuse(tradekit::checktext::wholeCode(u"证券代码", kCodeLength), nullptr);
    // Reached when the code is complete and the price typed by hand, but no record for this code
    // was taken.
    if (!quoted)
        return refuse(tradekit::checktext::unquoted(), nullptr);
    const bool sell = isSell();
    // One arg call replaces all six markers in a single pass, so a percent sign in the security's
    // name is not taken for a marker.
    const QString text = QStringLiteral("证券代码：%1\n证券名称：%2\n委托价格：%3\n%4%5\n\n%6\n")
                             .arg(code, m_lbStockName->text(), price,
                                  sell ? QStringLiteral("卖出数量：") : QStringLiteral("买入数量："), quantity,
                                  sell ? QStringLiteral("   是否确认卖出？") : QStringLiteral("   是否确认买入？"));
    confirm(QStringLiteral("委托确认"), text);
}

// The copies are taken first because setClear empties the fields. The form is cleared whether or
// not the request was sent.
bool HKEntrustBuyAndSell::sendOrder()
{
    m_sentCode = m_tfStockCode->text();
    m_sentPrice = m_tfPrice->textField()->text();
    m_sentQuantity = m_tfNumber->textField()->text();
    const bool sent = sendKept();
    setClear();
    return sent;
}

// Only code, price and quantity come from the copies. Side, account and order type are read from
// the form, which works for a resend because setClear leaves those choices alone.
bool HKEntrustBuyAndSell::sendKept()
{
    const bool sell = isSell();
    const bool sent = TradeCatalogue::Instance()->request12650({.business = sell ? "1" : "0",
        .accountType = kHKMarket.toLatin1(), .shareholderAccount = hkArgument(orderAccount()),
        .code = hkArgument(m_sentCode), .price = hkArgument(m_sentPrice), .quantity = hkArgument(m_sentQuantity),
        .orderType = orderTypeCode(m_typeDownList->textField()->text()).toLatin1(), .tag6015 = "1",
        .tag1396 = QByteArray::number(m_riskNumber), .marginSession = "0", .tradingSystem = kHKSystem.toLatin1()},
        sell ? 1 : 0);
    ++m_riskNumber;
    return sent;
}

void HKEntrustBuyAndSell::otherAlertTapped(AlertView& alert, int index)
{
    // Other alerts of the form can arrive here as well; only the risk warning has an answer to act
    // on.
    if (&alert != m_riskAlter.data())
        return;
    // Index 0 is the cancel button 返回 and 1 is 确定. Anything but 1 gives the order up.
    if (index != 1) {
        setClear();
        return;
    }
    resend([this] { return sendKept(); });
}

void HKEntrustBuyAndSell::resultClosed()
{
    if (isOnTop())
        WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kModeMenuCommand);
}

// Serves the clear button, leaving the form and the end of an order alike. It keeps the sent
// copies, which a risk warning may still need.
void HKEntrustBuyAndSell::setClear()
{
    stopQuoteTimer();
    m_accountDownList->setShowList(false);
    m_typeDownList->setShowList(false);
    m_tfStockCode->setText(QString());
    clearQuoteFields();
    m_codeString1036.clear();
    m_moneyLab->setText(QStringLiteral("￥0.00"));
    // Laid out after both texts are reset, because the amount's width depends on the available
    // figure too.
    layoutAmount();
    m_riskNumber = 1;
}

void HKEntrustBuyAndSell::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // A request's own number reports its failure, the next number its answer: 12650 shows the
    // error text, 12651 the result.
    switch (number) {
    case 12670:
        // A failed lookup ends the refresh; a pending order still waits for its own reply.
        if (catalogue->Type12670 != kLookUp)
            return;
        (void)m_lookUpWait.take();
        // The wait is ended even when the form is hidden, but the refresh is stopped only for a
        // form in use.
        if (isviewupdate())
            stopQuoteTimer();
        return;
    case 12671:
        // A look-up's answer come after its wait ended is not shown (the
        // refresh stands in for it).
        if (catalogue->Type12670 == kLookUp && !m_lookUpWait.take())
            return;
        if (!isviewupdate())
            return;
        // The catalogue's type tells which kind was answered. A refresh can arrive after the code
        // was partly deleted, so it also needs a complete one.
        if (catalogue->Type12670 == kLookUp)
            onQuote(kLookUp);
        else if (catalogue->Type12670 == kRefresh && m_tfStockCode->text().size() == kCodeLength)
            onQuote(kRefresh);
        return;
    case 12679:
        if (isviewupdate())
            setMinChangePrice();
        return;
    case 12125:
        // A buy's maximum at another price than the one shown is not shown.
        if (catalogue->type12124 == kMaximumType && m_maximumWait.accept() && isviewupdate() &&
            m_tfStockCode->text().size() == kCodeLength
            && (isSell() || m_maximumWait.takenAt(m_tfPrice->textField()->text()))) {
            // Marked as answered only after the price check, so an answer for another price does
            // not count as the one awaited.
            m_maximumWait.answered();
            m_tfAvailbaleAmount->setText(catalogue->Fun12124No1462);
            layoutAmount();
        }
        return;
    case 12650:
        if (takeReply()) {
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
            setClear();
        }
        return;
    case 12651:
        if (!takeReply())
            return;
        // The warning takes precedence over a contract number. The sent copies stay as they are,
        // so 确定 can send the same order again.
        if (!catalogue->HKGPWT1208.isEmpty()) {
            m_riskAlter = new AlertView(QStringLiteral("提示信息"), catalogue->HKGPWT1208, this, QStringLiteral("返回"),
                                        {QStringLiteral("确定")});
            m_riskAlter->show();
        } else if (!catalogue->HKGPWT1042.isEmpty()) {
            showResult(tradekit::successText(catalogue->HKGPWT1042));
            setClear();
        }
        return;
    default:
        return;
    }
}

// ----- keyboard close button

void HKEntrustBuyAndSell::closeAction()
{
    tradekit::TradeTableForm::closeAction();
    // Closing the keyboard counts as a finished price: the zero floor and the step band apply, and
    // the maximum is asked without the 2 second delay. The 2 is not read there.
    priceTextField(*m_tfPrice, 2);
}

/*
 * Runs the bank-wealth subscription form and the product list under it. A typed code or a tapped
 * row goes to requestProduct(); its answer reaches formReply(), showProduct() fills the form and
 * asks for the available funds, and their answer completes it. submit() then checks and confirms,
 * and sendOrder() sends the subscription. The look-up and the funds share m_lookUpWait, so a
 * request that goes out must be noted there, and clearFields() forgets it. The answers themselves
 * are read from the TradeCatalogue singleton.
 */
#include "ui/trade-wealth/BankWealthSubscribe.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/ColumnValues.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-wealth/BankWealthLists.h"

namespace {

constexpr qreal kSubscribeRowGap = 36;
constexpr int kSubscribeCodeLength = 6;
// Seven rows start at 8, 36 apart: the button row begins at 8 + 6 * 36 = 224 and, 32 high, ends at
// 256, inside these 262. A further row or a wider gap needs a higher panel, which also moves the
// top of the list.
constexpr qreal kSubscribePanelHeight = 262;
// Captions of 14 points at x 5, fields of 220 at x 90, a row every 36.
constexpr tradekit::FormGeometry kSubscribeGeometry{
    .captionX = 5, .captionWidth = 80, .fieldX = 90, .fieldWidth = 220, .rowHeight = 28, .firstRowY = 8,
    .rowPitch = kSubscribeRowGap, .captionFontSize = 14, .belowNavigationBar = true};

// Request arguments are cut to 19 bytes of GB18030, not 19 characters: a Chinese character takes
// two bytes or more, so at most nine of them fit.
QByteArray subscribeArg(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

// Where the typed fields' text begins in their box (the line border's
// inset and the line edit's margin): the shown values begin there too.
constexpr qreal kSubscribeValueInset = 6;

// A value the form shows, in a rounded box of the typed fields' ground.
Label* subscribeValue(View* parent, const RectF& frame)
{
    auto* box = new View(frame);
    box->setBackgroundColor(palette::kBankValueBackground);
    box->layer().setCornerRadius(4);
    parent->addSubview(box);
    auto* label = new Label(RectF(kSubscribeValueInset, 0, frame.width() - 2 * kSubscribeValueInset, frame.height()));
    label->setBackgroundColor(clearColor());
    label->setTextColor(palette::kFieldText);
    label->setFont(Fonts::systemFont(14));
    box->addSubview(label);
    return label;
}

tradekit::FieldOptions subscribeField(tradekit::FieldInput input, const QString& placeholder)
{
    return {.input = input,
            .keyboard = KeyboardType::NumberPad,
            .border = TextField::BorderStyle::Line,
            .centred = false,
            .shrinks = false,
            .background = palette::kBankValueBackground,
            .fontSize = 14,
            .placeholder = placeholder};
}

} // namespace

const QString DJRProductSubscribeViewController::kClassName = QStringLiteral("DJRProductSubscribeViewController");

DJRProductSubscribeViewController::DJRProductSubscribeViewController()
    : tradekit::TradeForm(kClassName, QString(), 0,
                          {QStringLiteral("  委托提交中，请稍后......"), QString(),
                           QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交")})
{
    setGeometry(kSubscribeGeometry);
    // The list below the rows takes its touches.
    setRowsOnView(true);
    setHasCloseButton(false);
}

DJRProductSubscribeViewController::~DJRProductSubscribeViewController()
{
    // Pairs with initHUD() at the end of buildForm().
    ViewControllerHUD::destroyHUD(*this);
}

View* DJRProductSubscribeViewController::makeBackground(const RectF& bounds)
{
    auto* panel = new View(RectF(0, 0, bounds.width(), kSubscribePanelHeight));
    panel->setBackgroundColor(palette::kFormBackground);
    return panel;
}

void DJRProductSubscribeViewController::buildForm(View* content)
{
    using tradekit::FieldInput;
    const auto y = [this](int i) { return rowY(i); };
    m_productCode = addField(content, QStringLiteral("产品代码"), y(0),
                             subscribeField(FieldInput::Code, QStringLiteral("请输入(搜索)合约编码")));
    m_productCode->addTarget(Control::EditingChanged, [this](Control&) { codeChanged(); });
    addCaption(content, QStringLiteral("产品名称"), y(1));
    m_productName = subscribeValue(content, geometry().field(y(1)));
    addCaption(content, QStringLiteral("递增金额"), y(2));
    m_increaseMoney = subscribeValue(content, geometry().field(y(2)));
    // The two limits share one row: the second value ends at 200 + 110 = 310, level with the
    // fields above (90 + 220).
    tradekit::makeLabel(content, QStringLiteral("上限:"), RectF(5, y(3), 40, 28), 14);
    m_upperLimit = subscribeValue(content, RectF(45, y(3), 100, 28));
    tradekit::makeLabel(content, QStringLiteral("下限:"), RectF(160, y(3), 40, 28), 14);
    m_lowerLimit = subscribeValue(content, RectF(200, y(3), 110, 28));
    addCaption(content, QStringLiteral("可用资金"), y(4));
    m_availableMoney = subscribeValue(content, geometry().field(y(4)));
    m_amountMoney = addField(content, QStringLiteral("认购金额"), y(5),
                             subscribeField(FieldInput::Whole, QStringLiteral("请输入认购金额")));
    m_resetBtn = new Button(Button::Type::Custom, RectF(40, y(6), 100, 32));
    m_submit = new Button(Button::Type::Custom, RectF(180, y(6), 100, 32));
    for (Button* button : {m_resetBtn.data(), m_submit.data()}) {
        button->setBackgroundImage(Image::named(QStringLiteral("button.png")));
        button->setTitleColor(palette::kFormText);
        content->addSubview(button);
    }
    m_resetBtn->setTitle(QStringLiteral("重置"));
    m_submit->setTitle(QStringLiteral("确认"));
    m_resetBtn->addTarget(Control::TouchUpInside, [this](Control&) { reset(); });
    m_submit->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    const RectF bounds = content->bounds();
    // The list stays hidden until showSelfView() finds view type 2; its row taps come back to
    // onClicked() through the operation attached here.
    m_list = new WTMultiFinancialListView(
        RectF(0, kSubscribePanelHeight, bounds.width(), bounds.height() - kSubscribePanelHeight), this, 7);
    m_list->attachOperation(this);
    m_list->setHidden(true);
    content->addSubview(m_list);
    ViewControllerHUD::initHUD(*this);
}

void DJRProductSubscribeViewController::showSelfView()
{
    clearFields(true);
    // The view type has to be handed over before the screen appears: it is read here, and another
    // type than 2 leaves the list hidden and the title as it was.
    m_viewTypeFlag = m_viewType.toInt();
    if (m_viewTypeFlag == 2) {
        setTitle(QStringLiteral("银行理财认购"));
        m_list->setHidden(false);
    }
    m_list->requestUnderOverlay(*this, 0, m_list->getCanShowRowCount());
}

void DJRProductSubscribeViewController::viewWillDisappear(bool animated)
{
    tradekit::TradeForm::viewWillDisappear(animated);
    clearFields(true);
}

// Empties the shown product and the amount, and the code as well when withCode is set. The pending
// look-up is forgotten too, so a caller that starts a new one must clear first and ask afterwards;
// the other way round, formReply() would drop the new answer.
void DJRProductSubscribeViewController::clearFields(bool withCode)
{
    if (withCode)
        m_productCode->setText(QString());
    for (Label* label : {m_productName.data(), m_increaseMoney.data(), m_upperLimit.data(), m_lowerLimit.data(),
                         m_availableMoney.data()})
        label->setText(QString());
    m_amountMoney->setText(QString());
    m_companyCode.clear();
    m_lookUpWait.forget();
}

void DJRProductSubscribeViewController::reset()
{
    clearFields(true);
}

// A text of another length than six drops the product shown. From six characters on, while the
// field is being edited, the first six are looked up: "1234567" is cut to "123456". A code set by
// a row tap is looked up by onClicked() itself.
void DJRProductSubscribeViewController::codeChanged()
{
    const QString code = m_productCode->text();
    if (code.isEmpty())
        return;
    if (code.size() != kSubscribeCodeLength)
        clearFields(false);
    if (code.size() >= kSubscribeCodeLength && m_productCode->isFirstResponder()) {
        // Nothing of the product shown goes with another code.
        clearFields(false);
        tradekit::endCodeEditing(m_productCode);
        m_productCode->setText(code.left(kSubscribeCodeLength));
        requestProduct(code.left(kSubscribeCodeLength));
    }
}

void DJRProductSubscribeViewController::requestProduct(const QString& code)
{
    // Only a request that went out is noted as awaited, under the code it was asked with; submit()
    // uses that code to ask whether the look-up was lost.
    if (TradeCatalogue::Instance()->request12604({.productCode = subscribeArg(code), .start = "0", .count = "1",
            .tag1217 = "1", .code = "", .business = "2"}, kOneProduct))
        m_lookUpWait.asked(code);
}

void DJRProductSubscribeViewController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const int row = userdata.toInt();
    if (row < 0 || row >= catalogue->DRC12604.size())
        return;
    const auto pair = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(12605);
    if (!pair)
        return;
    const ListNormal& record = catalogue->DRC12604.at(row);
    // The code's column is recognised by its tag or by its header, and the first match ends the
    // search; without one the tap does nothing.
    for (int c = 0; c < pair.fields->size(); ++c) {
        if (pair.fields->at(c) != u"6002" && pair.headers->value(c) != u"产品代码")
            continue;
        const QString code = WTRow::valueOfTag(record, pair.fields->at(c));
        // Clearing comes before the code is set and asked for, since it empties the code field and
        // forgets the look-up.
        clearFields(true);
        m_productCode->setText(code);
        requestProduct(code);
        return;
    }
}

// Fills the form from the single-product answer in two passes: the first compares the record's
// code with the field's, the second writes the labels. One pass would not do, as the code's column
// may come after others and another product's values would already show. The customer's kind picks
// the amounts: with 2352 = 50000 and 2353 = 1000 an individual sees a lower limit of 50000 and an
// increment of 1000, while an institution gets 2354 and 2355.
void DJRProductSubscribeViewController::showProduct()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Dropped first, so an answer without a record or without this column cannot leave the last
    // product's company code for sendOrder().
    m_companyCode.clear();
    if (catalogue->DRC12604_single.isEmpty())
        return;
    const auto pair = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(12605);
    if (!pair)
        return;
    const bool institution = TradeDataEngine::Instance()->Fun11101No1350 == u"1";
    const ListNormal& record = catalogue->DRC12604_single.first();
    // Only the product of the code shown: an answer come late for a code
    // typed over since is not.
    bool another = false;
    tradekit::visitColumnValues(record, *pair.fields, *pair.headers,
                                [&](const QString& tag, const QString& title, const QString& value) {
        if (tag == u"6002" || title == u"产品代码")
            another = !m_productCode->text().isEmpty() && value != m_productCode->text();
    });
    if (another)
        return;
    m_lookUpWait.found();
    tradekit::visitColumnValues(record, *pair.fields, *pair.headers,
                                [&](const QString& tag, const QString& title, const QString& value) {
        if (tag == u"6002" || title == u"产品代码") {
            m_productCode->setText(value);
        } else if (tag == u"6003" || title == u"产品公司代码") {
            m_companyCode = value;
        } else if (tag == u"2363" || title == u"产品名称") {
            m_productName->setText(value);
        } else if (institution ? (tag == u"2355" || title == u"机构追加认购金额")
                               : (tag == u"2353" || title == u"个人追加认购金额")) {
            m_increaseMoney->setText(value);
        } else if (institution ? (tag == u"2354" || title == u"机构最低认购金额")
                               : (tag == u"2352" || title == u"个人最低认购金额")) {
            m_lowerLimit->setText(value);
            // No upper limit is read from the record, so the field shows dashes once a lower limit
            // is found.
            m_upperLimit->setText(QStringLiteral("--"));
        }
    });
    // The funds belong to the product's look-up: lost, the notice shows
    // and "确认" looks the product up again.
    if (TradeCatalogue::Instance()->request12612("2", subscribeArg(m_productCode->text()), "2", kFunds))
        m_lookUpWait.asked(m_productCode->text());
}

// A lost look-up is repeated before the checks, so outCheck() then finds it under way and this
// press goes no further than asking again; the user presses once more when the product and the
// funds have come. With the checks passed, the confirmation quotes code, name and amount.
void DJRProductSubscribeViewController::submit()
{
    m_amountMoney->resignFirstResponder();
    const QString code = m_productCode->text();
    if (m_lookUpWait.wasLost(code))
        requestProduct(code);
    using namespace tradekit::checktext;
    // The product's look-up brings the funds checked below: while it is out
    // the subscription waits for it.
    if (!tradekit::passChecks(
            {{code.isEmpty(), missing(u"产品代码")},
             m_lookUpWait.outCheck(code),
             {m_amountMoney->text().isEmpty(), missing(u"认购金额")},
             {m_availableMoney->text().isEmpty(), QStringLiteral("  可用资金不能为空。")},
             {m_productCode->text().size() != kSubscribeCodeLength, wholeCode(u"产品代码", kSubscribeCodeLength)}}))
        return;
    const QString text = QStringLiteral("产品代码：%1\n产品名称：%2\n认购金额：%3\n\n   是否交易？\n")
                             .arg(m_productCode->text(), m_productName->text(), m_amountMoney->text());
    confirm(QStringLiteral("交易确认"), text);
}

// The request reads the fields, so the form is emptied after it, whether or not it went out; the
// caller learns the outcome from the result.
bool DJRProductSubscribeViewController::sendOrder()
{
    const bool sent = TradeCatalogue::Instance()->request12606({.business = "2",
        .productCode = subscribeArg(m_productCode->text()), .productCompany = subscribeArg(m_companyCode),
        .quantity = subscribeArg(m_amountMoney->text()), .tag1945 = "1", .tag1396 = "1"});
    clearFields(true);
    return sent;
}

// The wait is settled before the visibility check, so a look-up answered while the screen is
// hidden does not stay open. Different requests share a reply number, and the catalogue's type
// tells them apart: a 12605 for a page of the list is not of kOneProduct and leaves the form
// alone.
void DJRProductSubscribeViewController::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The product or refusal of a look-up no longer awaited is not shown.
    if ((number == 12604 || number == 12605) && catalogue->type12604 == kOneProduct && !m_lookUpWait.take())
        return;
    if ((number == 12612 || number == 12613) && catalogue->type12612 == kFunds && !m_lookUpWait.take())
        return;
    if (!isviewupdate())
        return;
    ViewControllerHUD::hideHudDefault(*this);
    switch (number) {
    case 12605:
        if (catalogue->type12604 == kOneProduct)
            showProduct();
        return;
    case 12613:
        if (catalogue->type12612 == kFunds)
            m_availableMoney->setText(catalogue->Fun12612No1078);
        return;
    case 12607:
        if (takeReply())
            tradekit::showNotice(QStringLiteral("  委托请求提交成功。合同号为：") + catalogue->DJR1042);
        return;
    // A refused subscription has to pass takeReply() and then shows the server's text like the
    // refused queries; an empty text shows nothing.
    case 12606:
        if (!takeReply())
            return;
        [[fallthrough]];
    case 12604:
    case 12612:
        if (!TradeDataEngine::Instance()->Str21009.isEmpty()) {
            auto* alert = new AlertView(QStringLiteral("详细信息"), TradeDataEngine::Instance()->Str21009, nullptr,
                                        QStringLiteral("确定"));
            alert->show();
        }
        return;
    default:
        return;
    }
}

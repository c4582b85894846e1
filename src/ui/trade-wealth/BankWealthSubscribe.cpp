#include "ui/trade-wealth/BankWealthSubscribe.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-wealth/BankWealthLists.h"

namespace {

constexpr qreal kSubscribeRowGap = 36;
constexpr int kSubscribeCodeLength = 6;

QByteArray subscribeArg(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

Label* subscribeValue(View* parent, const RectF& frame)
{
    auto* label = new Label(frame);
    label->setBackgroundColor(palette::kBankValueBackground);
    label->setTextColor(palette::kFieldText);
    label->setFont(Fonts::systemFont(14));
    label->layer().setCornerRadius(4);
    parent->addSubview(label);
    return label;
}

TextField* subscribeField(View* parent, const RectF& frame, const QString& placeholder)
{
    return tradekit::makeFormField(parent, frame,
                                   {.keyboard = KeyboardType::NumberPad,
                                    .border = TextField::BorderStyle::Line,
                                    .centred = false,
                                    .shrinks = false,
                                    .background = palette::kBankValueBackground,
                                    .fontSize = 14,
                                    .placeholder = placeholder});
}

} // namespace

const QString DJRProductSubscribeViewController::kClassName = QStringLiteral("DJRProductSubscribeViewController");

DJRProductSubscribeViewController::DJRProductSubscribeViewController() : m_submission(*this, this, 0)
{
    setObjectName(kClassName);
    m_submission.setTexts({QStringLiteral("  委托提交中，请稍后......"), QString(),
                           QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交")});
}

DJRProductSubscribeViewController::~DJRProductSubscribeViewController()
{
    ViewControllerHUD::destroyHUD(*this);
}

void DJRProductSubscribeViewController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* root = tradekit::makeScreenView(palette::kFormBackground);
    auto* panel = new View(RectF(0, 0, app.width(), 262));
    panel->setBackgroundColor(palette::kFormBackground);
    root->addSubview(panel);
    const QStringList captions{QStringLiteral("产品代码"), QStringLiteral("产品名称"), QStringLiteral("递增金额"),
                               QString(), QStringLiteral("可用资金"), QStringLiteral("认购金额")};
    for (int i = 0; i < captions.size(); ++i) {
        if (!captions.at(i).isEmpty())
            tradekit::makeLabel(panel, captions.at(i), RectF(5, 8 + kSubscribeRowGap * i, 80, 28), 14);
    }
    m_productCode = subscribeField(panel, RectF(90, 8, 220, 28), QStringLiteral("请输入(搜索)合约编码"));
    m_productCode->setDelegate(this);
    tradekit::setCodeInput(m_productCode);
    m_productCode->addTarget(Control::EditingChanged, [this](Control&) { codeChanged(); });
    m_productName = subscribeValue(panel, RectF(90, 8 + kSubscribeRowGap, 220, 28));
    m_increaseMoney = subscribeValue(panel, RectF(90, 8 + kSubscribeRowGap * 2, 220, 28));
    tradekit::makeLabel(panel, QStringLiteral("上限:"), RectF(5, 8 + kSubscribeRowGap * 3, 40, 28), 14);
    m_upperLimit = subscribeValue(panel, RectF(45, 8 + kSubscribeRowGap * 3, 100, 28));
    tradekit::makeLabel(panel, QStringLiteral("下限:"), RectF(160, 8 + kSubscribeRowGap * 3, 40, 28), 14);
    m_lowerLimit = subscribeValue(panel, RectF(200, 8 + kSubscribeRowGap * 3, 110, 28));
    m_availableMoney = subscribeValue(panel, RectF(90, 8 + kSubscribeRowGap * 4, 220, 28));
    m_amountMoney = subscribeField(panel, RectF(90, 8 + kSubscribeRowGap * 5, 220, 28), QStringLiteral("请输入认购金额"));
    m_amountMoney->setDelegate(this);
    tradekit::setNumberInput(m_amountMoney, tradekit::NumberKind::Whole);
    m_resetBtn = new Button(Button::Type::Custom, RectF(40, 8 + kSubscribeRowGap * 6, 100, 32));
    m_confirmBtn = new Button(Button::Type::Custom, RectF(180, 8 + kSubscribeRowGap * 6, 100, 32));
    for (Button* button : {m_resetBtn.data(), m_confirmBtn.data()}) {
        button->setBackgroundImage(Image::named(QStringLiteral("button.png")));
        button->setTitleColor(palette::kFormText);
        panel->addSubview(button);
    }
    m_resetBtn->setTitle(QStringLiteral("重置"));
    m_confirmBtn->setTitle(QStringLiteral("确认"));
    m_resetBtn->addTarget(Control::TouchUpInside, [this](Control&) { reset(); });
    m_confirmBtn->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    m_list = new WTMultiFinancialListView(RectF(0, 262, app.width(), root->bounds().height() - 262), this, 7);
    m_list->attachOperation(this);
    m_list->setHidden(true);
    root->addSubview(m_list);
    setView(root);
    ViewControllerHUD::initHUD(*this);
}

void DJRProductSubscribeViewController::showSelfView()
{
    clearFields(true);
    m_viewTypeFlag = m_viewType.toInt();
    if (m_viewTypeFlag == 2) {
        setTitle(QStringLiteral("银行理财认购"));
        m_list->setHidden(false);
    }
    ViewControllerHUD::showHudWithAnimation(*this, ViewControllerHUD::kDefaultText, true);
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

void DJRProductSubscribeViewController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_productCode->resignFirstResponder();
    m_amountMoney->resignFirstResponder();
    clearFields(true);
}

void DJRProductSubscribeViewController::clearFields(bool withCode)
{
    if (withCode)
        m_productCode->setText(QString());
    for (Label* label : {m_productName.data(), m_increaseMoney.data(), m_upperLimit.data(), m_lowerLimit.data(),
                         m_availableMoney.data()})
        label->setText(QString());
    m_amountMoney->setText(QString());
    m_companyCode.clear();
}

void DJRProductSubscribeViewController::reset()
{
    clearFields(true);
}

bool DJRProductSubscribeViewController::shouldChangeCharacters(TextField& field, int location, int length,
                                                               const QString& replacement)
{
    Q_UNUSED(field);
    Q_UNUSED(location);
    Q_UNUSED(length);
    return tradekit::isFormText(replacement);
}

void DJRProductSubscribeViewController::codeChanged()
{
    const QString code = m_productCode->text();
    if (code.isEmpty())
        return;
    if (code.size() != kSubscribeCodeLength)
        clearFields(false);
    if (code.size() >= kSubscribeCodeLength && m_productCode->isFirstResponder()) {
        m_productCode->resignFirstResponder();
        m_productCode->setText(code.left(kSubscribeCodeLength));
        requestProduct(code.left(kSubscribeCodeLength));
    }
}

void DJRProductSubscribeViewController::requestProduct(const QString& code)
{
    TradeCatalogue::Instance()->request12604({.productCode = subscribeArg(code), .start = "0", .count = "1",
        .tag1217 = "1", .code = "", .business = "2"}, kOneProduct);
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
    for (int c = 0; c < pair.fields->size(); ++c) {
        if (pair.fields->at(c) != u"6002" && pair.headers->value(c) != u"产品代码")
            continue;
        const QString code = WTRow::valueOfTag(record, pair.fields->at(c));
        clearFields(true);
        m_productCode->setText(code);
        requestProduct(code);
        return;
    }
}

void DJRProductSubscribeViewController::showProduct()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    m_companyCode.clear();
    if (catalogue->DRC12604_single.isEmpty())
        return;
    const auto pair = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(12605);
    if (!pair)
        return;
    const bool institution = TradeDataEngine::Instance()->Fun11101No1350 == u"1";
    const ListNormal& record = catalogue->DRC12604_single.first();
    for (int c = 0; c < pair.fields->size(); ++c) {
        const QString& tag = pair.fields->at(c);
        const QString title = pair.headers->value(c);
        for (int i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i) {
            if (record.WTHead.at(i) != tag)
                continue;
            const QString& value = record.WTField.at(i);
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
                m_upperLimit->setText(QStringLiteral("--"));
            }
        }
    }
    TradeCatalogue::Instance()->request12612("2", subscribeArg(m_productCode->text()), "2", kFunds);
}

void DJRProductSubscribeViewController::submit()
{
    m_amountMoney->resignFirstResponder();
    using namespace tradekit::checktext;
    if (!tradekit::passChecks(
            {{m_productCode->text().isEmpty(), missing(u"产品代码")},
             {m_amountMoney->text().isEmpty(), missing(u"认购金额")},
             {m_availableMoney->text().isEmpty(), QStringLiteral("  可用资金不能为空。")},
             {m_productCode->text().size() != kSubscribeCodeLength, wholeCode(u"产品代码", kSubscribeCodeLength)}}))
        return;
    const QString text = QStringLiteral("产品代码：%1\n产品名称：%2\n认购金额：%3\n\n   是否交易？\n")
                             .arg(m_productCode->text(), m_productName->text(), m_amountMoney->text());
    tradekit::showOrderConfirmation(m_confirm, this, QStringLiteral("交易确认"), text);
}

void DJRProductSubscribeViewController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_confirm.data()) {
        if (index == 1 && m_submission.place([this] {
                return TradeCatalogue::Instance()->request12606({.business = "2",
                    .productCode = subscribeArg(m_productCode->text()), .productCompany = subscribeArg(m_companyCode),
                    .quantity = subscribeArg(m_amountMoney->text()), .tag1945 = "1", .tag1396 = "1"});
            }))
            clearFields(true);
        return;
    }
    m_submission.waitingAlertClosed(alert);
}

void DJRProductSubscribeViewController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    ViewControllerHUD::hideHudDefault(*this);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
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
        if (m_submission.settle())
            tradekit::showNotice(QStringLiteral("  委托请求提交成功。合同号为：") + catalogue->DJR1042);
        return;
    case 12606:
        if (!m_submission.settle())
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

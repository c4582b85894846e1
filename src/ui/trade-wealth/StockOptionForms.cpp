#include "ui/trade-wealth/StockOptionForms.h"

#include "platform/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-wealth/StockOptionSupport.h"

namespace {

constexpr qreal kPlainFormRowY = 10;
constexpr qreal kPlainFormRowStep = 35;
constexpr qreal kPlainFormRowHeight = 30;
constexpr int kPlainFormPositionList = 19;
constexpr int kPlainFormLockList = 21;

QByteArray plainFormFirst(const QStringList& values)
{
    return stockoption::argument(values.value(0));
}

} // namespace

// ----- StockOptionPlainForm

StockOptionPlainForm::StockOptionPlainForm() : m_submission(*this, this, 0), m_keys([this] { iconAction(); }) {}

StockOptionPlainForm::~StockOptionPlainForm() = default;

View* StockOptionPlainForm::buildPanel(qreal panelHeight)
{
    auto* root = new View(Screen::main().bounds());
    root->setBackgroundColor(palette::kFormBackground);
    root->addSubview(new LoginBG(RectF(5, 5, 310, panelHeight)));
    return root;
}

RectF StockOptionPlainForm::rowField(int row)
{
    return RectF(95, kPlainFormRowY + kPlainFormRowStep * row, 205, kPlainFormRowHeight);
}

Label* StockOptionPlainForm::addRowLabel(View* root, int row, const QString& text)
{
    return tradekit::makeLabel(root, text, RectF(10, kPlainFormRowY + kPlainFormRowStep * row, 80, kPlainFormRowHeight),
                               15);
}

Label* StockOptionPlainForm::addRowValue(View* root, int row, qreal cornerRadius)
{
    Label* label = tradekit::makeLabel(root, QString(), rowField(row), 15);
    if (cornerRadius > 0) {
        label->setBackgroundColor(palette::kValueBoxBackground);
        label->layer().setCornerRadius(cornerRadius);
    }
    return label;
}

PriceTextField* StockOptionPlainForm::addRowQuantity(View* root, int row)
{
    auto* field = new PriceTextField(rowField(row));
    field->setDigit(0);
    field->setIncrement(100);
    field->setCurValue(0);
    field->textField()->setKeyboardType(KeyboardType::NumberPad);
    tradekit::setNumberInput(field, tradekit::NumberKind::Whole);
    field->textField()->setTextAlignment(TextAlignment::Center);
    field->setDelegate(this);
    root->addSubview(field);
    return field;
}

void StockOptionPlainForm::finishPanel(View* root, qreal buttonsY)
{
    m_clearBtn = tradekit::makeButton(root, QStringLiteral("重置"), RectF(60, buttonsY, 80, 30));
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });
    m_confirmBtn = tradekit::makeButton(root, QStringLiteral("确认"), RectF(180, buttonsY, 80, 30));
    m_confirmBtn->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(); });
    m_submission.setButton(m_confirmBtn);
    m_codeField->addTarget(Control::EditingChanged, [this](Control&) { codeChanged(); });
    m_closeBtn = tradekit::makeKeyboardCloseButton(root);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
    setView(root);
}

void StockOptionPlainForm::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_keys.setActive(true);
    setClear();
}

void StockOptionPlainForm::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_keys.setActive(false);
    if (m_listRowView)
        m_listRowView->viewWillDisappear();
    closeAction();
}

void StockOptionPlainForm::showList(int listType)
{
    stockoption::makeList(m_listRowView, *this, this, m_listTop, listType);
    view()->bringSubviewToFront(m_closeBtn);
    m_listRowView->requestListData(0, m_listRowView->getCanShowRowCount());
}

void StockOptionPlainForm::setClear()
{
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setText(QString());
    m_codeField->setText(QString());
    m_nameLabel->setText(QString());
    m_availableLabel->setText(QString());
}

bool StockOptionPlainForm::shouldChangeCharacters(TextField& field, int location, int length,
                                                  const QString& replacement)
{
    Q_UNUSED(location);
    Q_UNUSED(length);
    return &field != m_codeField.data() || tradekit::isFormText(replacement);
}

bool StockOptionPlainForm::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void StockOptionPlainForm::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(field);
    Q_UNUSED(updown);
}

void StockOptionPlainForm::onDoubleClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
}

void StockOptionPlainForm::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (tradekit::resultAlertClosed(alert, *this, m_okmsg, m_submission))
        return;
    m_submission.confirmed(alert, m_AlertMsg.data(), index, [this] { return sendOrder(); });
}

void StockOptionPlainForm::showSuccess(const QString& contract)
{
    tradekit::showOrderSuccess(m_okmsg, this, contract);
}

void StockOptionPlainForm::orderReplied(bool success, const QString& contract)
{
    if (!m_submission.settle())
        return;
    if (success)
        showSuccess(contract);
    else
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
}

void StockOptionPlainForm::closeAction()
{
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    for (View* field : view()->subviews()) {
        if (auto* text = dynamic_cast<TextField*>(field))
            text->resignFirstResponder();
    }
    m_tfNumber->textField()->resignFirstResponder();
}

// ----- StockOptionExerciseController

StockOptionExerciseController::StockOptionExerciseController()
{
    setObjectName(QStringLiteral("StockOptionExerciseController"));
}

void StockOptionExerciseController::loadView()
{
    View* root = buildPanel(220);
    addRowLabel(root, 0, QStringLiteral("合约代码"));
    m_codeField = tradekit::makeFormField(root, rowField(0), {.keyboard = KeyboardType::NumberPad, .shrinks = false}, this);
    tradekit::setCodeInput(m_codeField);
    addRowLabel(root, 1, QStringLiteral("合约名称"));
    m_nameLabel = addRowValue(root, 1, 4);
    addRowLabel(root, 2, QStringLiteral("委托价格"));
    m_tfStockPrice = tradekit::makeFormField(root, rowField(2), {.keyboard = KeyboardType::DecimalPad, .shrinks = false}, this);
    tradekit::setNumberInput(m_tfStockPrice, tradekit::NumberKind::Decimal);
    addRowLabel(root, 3, QStringLiteral("可开仓量"));
    m_availableLabel = addRowValue(root, 3, 0);
    addRowLabel(root, 4, QStringLiteral("委托数量"));
    m_tfNumber = addRowQuantity(root, 4);
    m_listTop = 230;
    finishPanel(root, 188);
}

void StockOptionExerciseController::viewWillAppear(bool animated)
{
    StockOptionPlainForm::viewWillAppear(animated);
    setTitle(QStringLiteral("行权"));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(0, stockoption::kFilter2286);
    defaults.synchronize();
    showList(kPlainFormPositionList);
}

void StockOptionExerciseController::setClear()
{
    StockOptionPlainForm::setClear();
    m_tfStockPrice->setText(QString());
}

bool StockOptionExerciseController::shouldChangeCharacters(TextField& field, int location, int length,
                                                           const QString& replacement)
{
    if (&field == m_tfStockPrice.data())
        return tradekit::isFormText(replacement);
    return StockOptionPlainForm::shouldChangeCharacters(field, location, length, replacement);
}

void StockOptionExerciseController::codeChanged()
{
    const QString text = m_codeField->text();
    if (!m_codeField->isEditing() || text.size() < kCodeLength)
        return;
    m_codeField->resignFirstResponder();
    m_str2285 = text.left(kCodeLength);
    requestByCode(m_str2285);
}

void StockOptionExerciseController::requestByCode(const QString& code)
{
    m_codeField->setText(code);
    TradeCatalogue::Instance()->request12566(tradekit::fitGB18030Bytes(code, 9),
                                             plainFormFirst(TradeDataEngine::Instance()->GDYD1021), "1",
                                             replytype::kOptionQuoteExercise);
}

void StockOptionExerciseController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
    if (!m_listRowView || TradeCatalogue::Instance()->CGMX12580.isEmpty())
        return;
    requestByCode(stockoption::positionCode(m_listRowView->selectRow()));
}

void StockOptionExerciseController::iconAction()
{
    if (m_submission.isPending())
        return;
    const QString code = m_codeField->text();
    using namespace tradekit::checktext;
    if (!tradekit::passChecks({{code.isEmpty(), missing(u"合约代码")},
                               {m_tfStockPrice->text().isEmpty(), missing(u"委托价格")},
                               {m_tfNumber->textField()->text().isEmpty(), missing(u"委托数量")},
                               {code.size() != kCodeLength, wholeCode(u"合约代码", kCodeLength)}}))
        return;
    const QString text = QStringLiteral("合约名称：%1\n股票代码：%2\n委托数量：%3\n委托价格：%4\n   是否交易？\n")
                             .arg(m_nameLabel->text(), code, m_tfNumber->textField()->text(), m_tfStockPrice->text());
    m_AlertMsg = new AlertView(QStringLiteral("行权确认信息"), text, this, QStringLiteral("返回"),
                               {QStringLiteral("确定")});
    m_AlertMsg->show();
}

bool StockOptionExerciseController::sendOrder()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    return TradeCatalogue::Instance()->request12562({.shareholderAccount = plainFormFirst(engine->GDYD1019),
        .accountType = plainFormFirst(engine->GDYD1021), .optionContract = stockoption::argument(m_codeField->text()),
        .price = stockoption::argument(m_tfStockPrice->text()),
        .quantity = stockoption::argument(m_tfNumber->textField()->text()), .tradingSystem = "1"});
}

void StockOptionExerciseController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    switch (number) {
    case 12567:
        if (catalogue->TYPE12566 != replytype::kOptionQuoteExercise || !isviewupdate())
            return;
        m_nameLabel->setText(stockoption::quoteField(1037));
        m_tfStockPrice->setText(stockoption::quoteField(2294));
        catalogue->request12570({.business = "7", .accountType = plainFormFirst(engine->GDYD1021),
            .shareholderAccount = plainFormFirst(engine->GDYD1019),
            .optionContract = stockoption::argument(m_codeField->text()),
            .price = stockoption::argument(m_tfStockPrice->text()), .orderTypeNumber = "", .underlying = "",
            .tag1755 = "", .tag2321 = "", .tradingSystem = "1"}, replytype::kOptionMaxExercise);
        return;
    case 12571:
        if (catalogue->TYPE12570 == replytype::kOptionMaxExercise)
            m_availableLabel->setText(catalogue->Fun12570No1462);
        return;
    case 12570:
        if (catalogue->TYPE12570 == replytype::kOptionMaxExercise && isviewupdate())
            tradekit::showNotice(engine->Str21009);
        return;
    case 12562:
    case 12563:
        orderReplied(number == 12563, catalogue->Fun12562No1042);
        return;
    default:
        return;
    }
}

// ----- StockOptionLockDetailController

StockOptionLockDetailController::StockOptionLockDetailController()
{
    setObjectName(QStringLiteral("StockOptionLockDetailController"));
}

void StockOptionLockDetailController::setViewType(const QVariant& type)
{
    if (type.isValid() && !type.isNull())
        m_viewType = type.toInt();
}

void StockOptionLockDetailController::loadView()
{
    View* root = buildPanel(185);
    addRowLabel(root, 0, QStringLiteral("证券代码"));
    m_codeField = tradekit::makeFormField(root, rowField(0), {.keyboard = KeyboardType::NumberPad, .shrinks = false}, this);
    tradekit::setCodeInput(m_codeField);
    addRowLabel(root, 1, QStringLiteral("证券名称"));
    m_nameLabel = addRowValue(root, 1, 6);
    m_lbAvailNumberTitle = addRowLabel(root, 2, QStringLiteral("可锁定数"));
    m_availableLabel = addRowValue(root, 2, 6);
    m_lbNumber = addRowLabel(root, 3, QStringLiteral("锁定数量"));
    m_tfNumber = addRowQuantity(root, 3);
    m_listTop = 230;
    finishPanel(root, 195);
}

void StockOptionLockDetailController::viewWillAppear(bool animated)
{
    StockOptionPlainForm::viewWillAppear(animated);
    const bool unlock = m_viewType == 1;
    setTitle(unlock ? QStringLiteral("证券解锁") : QStringLiteral("证券锁定"));
    m_lbAvailNumberTitle->setText(unlock ? QStringLiteral("可解锁数") : QStringLiteral("可锁定数"));
    m_lbNumber->setText(unlock ? QStringLiteral("解锁数量") : QStringLiteral("锁定数量"));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(unlock ? 2 : 1, stockoption::kFilter1026);
    defaults.synchronize();
    showList(kPlainFormLockList);
}

void StockOptionLockDetailController::codeChanged()
{
    const QString text = m_codeField->text();
    if (!m_codeField->isEditing() || text.size() < kCodeLength)
        return;
    m_codeField->resignFirstResponder();
    requestQuote(text);
}

void StockOptionLockDetailController::requestQuote(const QString& code)
{
    TradeCatalogue::Instance()->request11102("0", tradekit::fitGB18030Bytes(code, 9),
                                             replytype::kQuoteSecuritiesLock);
}

void StockOptionLockDetailController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
    if (!m_listRowView || TradeCatalogue::Instance()->NSMU12586.isEmpty())
        return;
    const QString code = stockoption::lockableCode(m_listRowView->selectRow());
    m_codeField->setText(code);
    requestQuote(code);
}

void StockOptionLockDetailController::iconAction()
{
    if (m_submission.isPending())
        return;
    const QString code = m_codeField->text();
    QString failed;
    if (code.isEmpty())
        failed = QStringLiteral("  证券代码必须填写。");
    else if (m_tfNumber->textField()->text().isEmpty())
        failed = m_viewType == 1 ? QStringLiteral("解锁数量必须填写。") : QStringLiteral("锁定数量必须填写。");
    else if (code.size() != kCodeLength)
        failed = QStringLiteral("  合约代码须为完整 6 位。");
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    const QString text = QStringLiteral("证券标的：%1\n证券名称：%2\n委托数量：%3\n   是否交易？\n")
                             .arg(code, m_nameLabel->text(), m_tfNumber->textField()->text());
    m_AlertMsg = new AlertView(QStringLiteral("交易确认"), text, this, QStringLiteral("返回"), {QStringLiteral("确定")});
    m_AlertMsg->show();
}

bool StockOptionLockDetailController::sendOrder()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    return TradeCatalogue::Instance()->request12582({.business = m_viewType == 1 ? "2" : "1",
        .accountType = plainFormFirst(engine->GDYD1021), .shareholderAccount = plainFormFirst(engine->GDYD1019),
        .underlying = stockoption::argument(m_codeField->text()),
        .quantity = stockoption::argument(m_tfNumber->textField()->text()), .tag1755 = stockListLinkedAccount(true),
        .tag2321 = stockListLinkedAccount(false)});
}

void StockOptionLockDetailController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    switch (number) {
    case 11103:
        if (catalogue->SearchHQType != replytype::kQuoteSecuritiesLock || !isviewupdate())
            return;
        m_nameLabel->setText(tradekit::quoteText(1037));
        catalogue->request12570({.business = m_viewType == 1 ? "9" : "8",
            .accountType = plainFormFirst(engine->GDYD1021), .shareholderAccount = plainFormFirst(engine->GDYD1019),
            .optionContract = "", .price = "", .orderTypeNumber = "",
            .underlying = stockoption::argument(m_codeField->text()), .tag1755 = stockListLinkedAccount(true),
            .tag2321 = stockListLinkedAccount(false), .tradingSystem = "1"}, replytype::kOptionMaxLock);
        return;
    case 12571:
        if (catalogue->TYPE12570 == replytype::kOptionMaxLock)
            m_availableLabel->setText(catalogue->Fun12570No1462);
        return;
    case 12582:
    case 12583:
        orderReplied(number == 12583, catalogue->Fun12582No1042);
        return;
    default:
        return;
    }
}

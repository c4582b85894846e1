#include "ui/trade-wealth/CashWithdrawalForms.h"

#include <algorithm>

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"

namespace {

constexpr QChar kWithdrawalDateEnd = QChar(0x02);
constexpr int kWithdrawalListShowType = 16;

const tradekit::OrderTexts& withdrawalTexts()
{
    static const tradekit::OrderTexts texts{QStringLiteral("  委托请求提交中，请稍后......"),
                                            QStringLiteral("请求超时，请查看委托查询，确认是否成功提交"),
                                            QString()};
    return texts;
}

QHash<QString, QString> withdrawalRowOf(const ListNormal& row)
{
    QHash<QString, QString> out;
    for (int i = 0; i < row.WTHead.size() && i < row.WTField.size(); ++i)
        out.insert(row.WTHead.at(i), row.WTField.at(i));
    return out;
}

TextField* withdrawalField(View* parent, qreal y, bool enabled)
{
    return tradekit::makeFormField(parent, RectF(90, y, 190, 30), {.editable = enabled, .shrinks = false});
}

Button* withdrawalButton(View* parent, const QString& title, const RectF& frame)
{
    Button* button = tradekit::makeButton(parent, title, frame);
    button->titleLabel()->setFont(Fonts::boldSystemFont(15));
    return button;
}

bool withdrawalAmountAccepted(const TextField& field, int location, int length, const QString& replacement)
{
    return PriceTextField::isAcceptedPrice(field.text().replace(location, length, replacement));
}

// The answer to a withdrawal request of the type (12313: the server's text
// in the result alert; 12312: the engine's error), shown only for an order
// the form sent. False when the reply is not the request's; `shown` tells
// whether the server's text was shown.
bool takeWithdrawalResult(int number, int requestType, tradekit::OrderSubmission& submission,
                          QPointer<AlertView>& result, AlertViewDelegate* delegate, bool& shown)
{
    shown = false;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if ((number != 12313 && number != 12312) || catalogue->TYPE12312 != requestType)
        return false;
    if (!submission.settle())
        return true;
    if (number == 12312) {
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return true;
    }
    result = new AlertView(QStringLiteral("提示信息"), catalogue->str12312NO1208, delegate, QStringLiteral("返回"));
    result->show();
    shown = true;
    return true;
}

} // namespace

QStringList cashWithdrawalDates(const QString& value)
{
    QStringList dates;
    const QStringList pieces = value.split(kWithdrawalDateEnd);
    // The text after the last 0x02 is no date.
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        if (!pieces.at(i).isEmpty())
            dates.append(pieces.at(i));
    }
    return dates;
}

// ----- WTAddNewOrderMoney

WTAddNewOrderMoney::WTAddNewOrderMoney() : m_submission(*this, this, kResultSeconds)
{
    setObjectName(QStringLiteral("WTAddNewOrderMoney"));
    setTitle(QStringLiteral("新增预约取款"));
    m_submission.setTexts(withdrawalTexts());
}

WTAddNewOrderMoney::~WTAddNewOrderMoney() = default;

void WTAddNewOrderMoney::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* root = new View(RectF(0, 0, app.width(), app.height() - 44));
    root->addSubview(new WT_BG(root->bounds()));
    const QStringList captions{QStringLiteral("产品代码"), QStringLiteral("取款日期"), QStringLiteral("可用金额"),
                               QStringLiteral("取款金额")};
    for (int i = 0; i < captions.size(); ++i)
        tradekit::makeLabel(root, captions.at(i), RectF(5, 10 + 40 * i, 80, 30), 15);
    m_funds = withdrawalField(root, 90, false);
    m_amount = withdrawalField(root, 130, true);
    m_amount->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    tradekit::setNumberInput(m_amount, tradekit::NumberKind::Decimal);
    m_amount->setClearsOnBeginEditing(true);
    m_amount->setDelegate(this);
    Label* unit = tradekit::makeLabel(root, QStringLiteral("元"), RectF(285, 130, 30, 30), 16);
    unit->setFont(Fonts::systemFont(16));
    m_button = withdrawalButton(root, QStringLiteral("预约取款"), RectF(110, 170, 100, 40));
    m_button->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(); });
    m_submission.setButton(m_button);
    // The drop-downs last, so that their open lists lie over the rows.
    m_date = new EntrustDropDownList(RectF(90, 50, 190, 30));
    m_product = new EntrustDropDownList(RectF(90, 10, 190, 30));
    for (EntrustDropDownList* list : {m_date.data(), m_product.data()}) {
        list->textField()->setPlaceholder(QStringLiteral("请选择"));
        list->textField()->setEnabled(false);
        list->setDelegate(this);
        root->addSubview(list);
    }
    m_closeBtn = tradekit::makeKeyboardCloseButton(root);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control& button) {
        button.setHidden(true);
        m_amount->resignFirstResponder();
    });
    setView(root);
}

void WTAddNewOrderMoney::showSelfView()
{
    View* root = view();
    if (m_list) {
        m_list->viewWillDisappear();
        m_list->removeFromSuperview();
        m_list->deleteLater();
    }
    m_list = new WTPRCollectionTableView(RectF(0, 220, root->bounds().width(), root->bounds().height() - 220),
                                         this, kWithdrawalListShowType);
    root->insertSubview(m_list, 1);
    m_list->requestListData(0, m_list->getCanShowRowCount());
    TradeCatalogue::Instance()->request11104("0", "1", replytype::kFundsCashProducts);
}

void WTAddNewOrderMoney::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    m_dataArray.clear();
    m_mArray.clear();
    m_pArray.clear();
    m_product->setList({});
    m_date->setList({});
    for (TextField* field : {m_product->textField(), m_date->textField(), m_funds.data(), m_amount.data()})
        field->setText(QString());
    m_amount->resignFirstResponder();
    if (m_list)
        m_list->viewWillDisappear();
}

void WTAddNewOrderMoney::showCloseKeyBoard(const QVariantMap& userInfo)
{
    if (m_closeBtn && isviewupdate())
        tradekit::showKeyboardCloseButton(m_closeBtn, userInfo);
}

void WTAddNewOrderMoney::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
}

void WTAddNewOrderMoney::refillProducts()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (catalogue->LIST12318.isEmpty())
        return;
    // A later answer keeps the product and date the customer chose, while
    // the product still offers them.
    const QString chosenProduct = m_mArray.value(m_currentrow);
    const QString chosenDate = m_date->textField()->text();
    m_dataArray.clear();
    m_mArray.clear();
    for (const auto& row : catalogue->LIST12318) {
        m_dataArray.append(withdrawalRowOf(row));
        m_mArray.append(m_dataArray.last().value(QStringLiteral("1090")));
    }
    const int row = std::max<int>(0, int(m_mArray.indexOf(chosenProduct)));
    m_product->setList(m_mArray);
    m_product->setCurrentRow(row);
    m_product->textField()->setText(m_mArray.value(row));
    m_currentrow = row;
    showDates(row);
    if (const qsizetype date = m_pArray.indexOf(chosenDate); date > 0 && m_mArray.value(row) == chosenProduct) {
        m_date->setCurrentRow(int(date));
        m_date->textField()->setText(chosenDate);
    }
}

void WTAddNewOrderMoney::showDates(int row)
{
    m_pArray = cashWithdrawalDates(m_dataArray.value(row).value(QStringLiteral("1287")));
    m_date->setList(m_pArray);
    m_date->setCurrentRow(0);
    // A product offers its own dates: none of another product's stays chosen.
    m_date->textField()->setText(m_pArray.value(0));
}

void WTAddNewOrderMoney::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    if (&list == m_product.data() && indexPath.row >= 0 && indexPath.row < m_dataArray.size()) {
        m_currentrow = indexPath.row;
        showDates(m_currentrow);
    }
    if (TableView* table = list.listView())
        table->reloadData();
}

bool WTAddNewOrderMoney::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    return &field != m_amount.data() || withdrawalAmountAccepted(field, location, length, replacement);
}

void WTAddNewOrderMoney::iconAction()
{
    if (m_submission.isPending())
        return;
    m_amount->resignFirstResponder();
    QString failed;
    if (m_amount->text().isEmpty())
        failed = QStringLiteral("取款金额必须填写。");
    else if (m_product->textField()->text().isEmpty())
        failed = QStringLiteral("  产品代码不能为空");
    else if (m_date->textField()->text().isEmpty())
        failed = QStringLiteral("  预约日期不能为空");
    if (!failed.isEmpty()) {
        tradekit::showNotice(failed);
        return;
    }
    const QString text = QStringLiteral("产品代码：%1\n预约取款金额：%2\n取款日期：%3\n   是否交易？\n")
                             .arg(m_product->textField()->text(), m_amount->text(), m_date->textField()->text());
    tradekit::showOrderConfirmation(m_okmsg, this, QStringLiteral("委托确认信息"), text);
}

void WTAddNewOrderMoney::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_okmsg.data()) {
        if (index != 1)
            return;
        const QHash<QString, QString> row = m_dataArray.value(m_currentrow);
        if (m_submission.place([&] {
                return TradeCatalogue::Instance()->request12312({
                    .transferAmount = tradekit::fitGB18030Bytes(m_amount->text(), 19),
                    .appointmentDate = tradekit::fitGB18030Bytes(m_date->textField()->text(), 19),
                    .serial = tradekit::fitGB18030Bytes(row.value(QStringLiteral("1800")), 99),
                    .fundCode = tradekit::fitGB18030Bytes(m_product->textField()->text(), 19), .business = "0",
                    .bank = ""}, kRequestType);
            }))
            m_amount->setText(QString());
        return;
    }
    tradekit::resultAlertClosed(alert, *this, m_alertMsg, m_submission, false);
}

void WTAddNewOrderMoney::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    bool shown = false;
    if (takeWithdrawalResult(number, kRequestType, m_submission, m_alertMsg, this, shown))
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (!isviewupdate() || catalogue->TYPE11104 != replytype::kFundsCashProducts)
        return;
    if (number == 11105) {
        m_funds->setText(tradekit::availableFunds());
        refillProducts();
    } else if (number == 11104) {
        refillProducts();
    }
}

// ----- WTModifyMoneyAmount

WTModifyMoneyAmount::WTModifyMoneyAmount() : m_submission(*this, this, WTAddNewOrderMoney::kResultSeconds)
{
    setObjectName(QStringLiteral("WTModifyMoneyAmount"));
    setTitle(QStringLiteral("修改金额"));
    m_submission.setTexts(withdrawalTexts());
}

WTModifyMoneyAmount::~WTModifyMoneyAmount() = default;

void WTModifyMoneyAmount::setIndexSelectedRow(const QVariant& row)
{
    if (row.isValid() && !row.isNull())
        m_indexSelectedRow = row;
}

void WTModifyMoneyAmount::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* root = new View(RectF(0, 0, app.width(), app.height() - 44));
    root->addSubview(new WT_BG(root->bounds()));
    const QStringList captions{QStringLiteral("预约日期"), QStringLiteral("可用金额"), QStringLiteral("取款金额")};
    for (int i = 0; i < captions.size(); ++i)
        tradekit::makeLabel(root, captions.at(i), RectF(5, 10 + 40 * i, 80, 30), 15);
    m_dateField = withdrawalField(root, 10, false);
    m_funds = withdrawalField(root, 50, false);
    m_funds->setAlpha(0.6);
    m_amount = withdrawalField(root, 90, true);
    m_amount->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    tradekit::setNumberInput(m_amount, tradekit::NumberKind::Decimal);
    m_amount->setClearsOnBeginEditing(true);
    m_amount->setDelegate(this);
    m_button = withdrawalButton(root, QStringLiteral("修改"), RectF(120, 135, 80, 40));
    m_button->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(); });
    m_submission.setButton(m_button);
    setView(root);
}

void WTModifyMoneyAmount::showSelfView()
{
    m_currentRow = m_indexSelectedRow.toInt();
    const auto& rows = TradeCatalogue::Instance()->LIST12314;
    // A row the kept reservations do not have leaves the last one chosen.
    if (m_currentRow >= 0 && m_currentRow < rows.size())
        m_selectRowData = withdrawalRowOf(rows.at(m_currentRow));
    m_dateField->setText(m_selectRowData.value(QStringLiteral("1287")));
    TradeCatalogue::Instance()->request11104("0", "1", replytype::kFundsReservedAmount);
}

void WTModifyMoneyAmount::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    for (TextField* field : {m_dateField.data(), m_funds.data(), m_amount.data()})
        field->setText(QString());
}

bool WTModifyMoneyAmount::shouldChangeCharacters(TextField& field, int location, int length,
                                                 const QString& replacement)
{
    return &field != m_amount.data() || withdrawalAmountAccepted(field, location, length, replacement);
}

bool WTModifyMoneyAmount::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void WTModifyMoneyAmount::iconAction()
{
    if (m_submission.isPending())
        return;
    m_amount->resignFirstResponder();
    if (m_dateField->text().isEmpty()) {
        tradekit::showNotice(QStringLiteral("  预约日期必须填写。"));
        return;
    }
    if (m_amount->text().isEmpty()) {
        tradekit::showNotice(QStringLiteral("  取款金额必须填写。"));
        return;
    }
    const QString text = QStringLiteral("预约日期：%1\n可用金额：%2\n取款金额：%3\n   是否交易？\n")
                             .arg(m_dateField->text(), m_funds->text(), m_amount->text());
    tradekit::showOrderConfirmation(m_okmsg, this, QStringLiteral("委托确认信息"), text);
}

void WTModifyMoneyAmount::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_okmsg.data()) {
        if (index != 1)
            return;
        if (m_submission.place([this] {
                return TradeCatalogue::Instance()->request12312({
                    .transferAmount = tradekit::fitGB18030Bytes(m_amount->text(), 19),
                    .appointmentDate = tradekit::fitGB18030Bytes(m_dateField->text(), 19),
                    .serial = tradekit::fitGB18030Bytes(m_selectRowData.value(QStringLiteral("1800")), 99),
                    .fundCode = tradekit::fitGB18030Bytes(m_selectRowData.value(QStringLiteral("1090")), 19),
                    .business = "1", .bank = ""}, kRequestType);
            })) {
            m_dateField->setText(QString());
            m_amount->setText(QString());
        }
        return;
    }
    tradekit::resultAlertClosed(alert, *this, m_alertMsg, m_submission, false);
}

void WTModifyMoneyAmount::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (bool shown = false; takeWithdrawalResult(number, kRequestType, m_submission, m_alertMsg, this, shown)) {
        // The answer is taken: no screen reads it again.
        if (shown)
            catalogue->TYPE12312 = kNoScreensType;
        return;
    }
    if (number == 11105 && isviewupdate() && catalogue->TYPE11104 == replytype::kFundsReservedAmount)
        m_funds->setText(tradekit::availableFunds());
}

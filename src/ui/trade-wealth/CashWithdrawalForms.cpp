/*
 * Reserves a cash withdrawal, or changes the amount of a reserved one, through two forms on a
 * shared base that owns the amount field, the funds query and the 12312 request. A showing asks
 * for the available funds; the button checks the entries and asks for confirmation, sendOrder
 * sends, and formReply sorts the answers. Replies are read from the shared TradeCatalogue, so a
 * form compares TYPE12312 or TYPE11104 with its own type before it takes one. Leaving a form
 * empties its fields and drops the funds wait, and the next showing asks again.
 */
#include "ui/trade-wealth/CashWithdrawalForms.h"

#include <algorithm>

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"

namespace {

constexpr QChar kWithdrawalDateEnd = QChar(0x02);
constexpr int kWithdrawalListShowType = 16;

const tradekit::OrderTexts& withdrawalTexts()
{
    // Static, so the reference handed to the base constructor stays valid after this call.
    static const tradekit::OrderTexts texts{QStringLiteral("  委托请求提交中，请稍后......"),
                                            QStringLiteral("请求超时，请查看委托查询，确认是否成功提交"),
                                            QString()};
    return texts;
}

QHash<QString, QString> withdrawalRowOf(const ListNormal& row)
{
    // Tags and values are paired by position, and the loop stops at the shorter of the two lists.
    // If a tag comes twice, the later value replaces the earlier one.
    QHash<QString, QString> out;
    for (int i = 0; i < row.WTHead.size() && i < row.WTField.size(); ++i)
        out.insert(row.WTHead.at(i), row.WTField.at(i));
    return out;
}

} // namespace

QStringList cashWithdrawalDates(const QString& value)
{
    QStringList dates;
    // 0x02 ends a date instead of standing between two. "A", 0x02, "B", 0x02 splits into "A", "B"
    // and an empty piece, and the loop stops before that last one. A value without any 0x02 gives
    // a single piece and therefore no date.
    const QStringList pieces = value.split(kWithdrawalDateEnd);
    // The text after the last 0x02 is no date.
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        if (!pieces.at(i).isEmpty())
            dates.append(pieces.at(i));
    }
    return dates;
}

// ----- CashWithdrawalForm

CashWithdrawalForm::CashWithdrawalForm(const QString& name, const QString& title, int requestType)
    : tradekit::TradeForm(name, title, kResultSeconds, withdrawalTexts()), m_requestType(requestType)
{
    setGeometry({.belowNavigationBar = true});
    // The list lies between the background and the rows.
    setRowsOnView(true);
    // Closing the waiting alert stops the wait without a notice.
    setTellsGivenUp(false);
}

TextField* CashWithdrawalForm::addValueField(View* content, qreal y)
{
    return tradekit::makeFormField(content, geometry().field(y), {.editable = false, .shrinks = false});
}

void CashWithdrawalForm::addAmountField(View* content, qreal y)
{
    m_amount = addField(content, QString(), y,
                        {.input = tradekit::FieldInput::Money, .keyboard = KeyboardType::NumbersAndPunctuation,
                         .shrinks = false, .clearsOnBegin = true});
}

void CashWithdrawalForm::viewDidDisappear(bool animated)
{
    // The funds text and the wait go together: a text left behind would show an old amount at the
    // next visit, and a wait left running could end on a screen already closed.
    tradekit::TradeForm::viewDidDisappear(animated);
    m_funds->setText(QString());
    m_fundsWait.forget();
    m_amount->setText(QString());
}

void CashWithdrawalForm::askForFunds(int type)
{
    // The type is remembered so that askAgainForLostFunds can repeat the same query. It must be
    // the type the form's formReply compares with TYPE11104, or the answer is passed over.
    m_fundsType = type;
    TradeCatalogue::Instance()->request11104("0", "1", type);
    m_fundsWait.await();
}

void CashWithdrawalForm::askAgainForLostFunds()
{
    if (tradekit::MaximumWait::wasLost(*m_funds))
        askForFunds(m_fundsType);
}

void CashWithdrawalForm::fundsTimedOut()
{
    // Left meanwhile: nobody waits for them.
    if (isviewupdate())
        tradekit::MaximumWait::showLost(*m_funds, view());
}

void CashWithdrawalForm::showCloseKeyBoard(const QVariantMap& userInfo)
{
    // The form hears every screen's keyboard: only its own shows the button.
    if (isviewupdate())
        tradekit::TradeForm::showCloseKeyBoard(userInfo);
}

bool CashWithdrawalForm::shouldChangeCharacters(TextField& field, int location, int length,
                                                const QString& replacement)
{
    // The test is made on the text as it would stand after the edit, not on the typed piece alone:
    // "3" typed at the end of "12.5" is judged as "12.53". Edits to other fields pass.
    return &field != m_amount.data()
           || PriceTextField::isAcceptedPrice(field.text().replace(location, length, replacement));
}

bool CashWithdrawalForm::sendWithdrawal(const QString& date, const QString& serial, const QString& product,
                                        const char* business)
{
    // The limits count GB18030 bytes, not characters; a Chinese character takes at least two of
    // them.
    const bool sent = TradeCatalogue::Instance()->request12312({
        .transferAmount = tradekit::fitGB18030Bytes(m_amount->text(), 19),
        .appointmentDate = tradekit::fitGB18030Bytes(date, 19), .serial = tradekit::fitGB18030Bytes(serial, 99),
        .fundCode = tradekit::fitGB18030Bytes(product, 19), .business = business, .bank = ""}, m_requestType);
    // Emptied only after the request has read it, and whether or not the request went out, so a
    // failed send needs the amount typed again.
    m_amount->setText(QString());
    return sent;
}

bool CashWithdrawalForm::takeResult(int number, bool& shown)
{
    // Two answers go back: the return value says that the reply belongs to this form's request,
    // while shown says that the server's text was put up. Both forms get the same two numbers, so
    // TYPE12312 decides whose reply it is.
    shown = false;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if ((number != 12313 && number != 12312) || catalogue->TYPE12312 != m_requestType)
        return false;
    // A reply that takeReply turns down still counts as handled, which keeps formReply from going
    // on to its funds branch with it.
    if (!takeReply())
        return true;
    if (number == 12312) {
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return true;
    }
    showResult(catalogue->str12312NO1208);
    shown = true;
    return true;
}

// ----- WTAddNewOrderMoney

WTAddNewOrderMoney::WTAddNewOrderMoney()
    : CashWithdrawalForm(QStringLiteral("WTAddNewOrderMoney"), QStringLiteral("新增预约取款"), kRequestType)
{
}

WTAddNewOrderMoney::~WTAddNewOrderMoney() = default;

void WTAddNewOrderMoney::buildForm(View* content)
{
    addCaption(content, QStringLiteral("可用金额"), rowY(2));
    addCaption(content, QStringLiteral("取款金额"), rowY(3));
    m_funds = addValueField(content, rowY(2));
    addAmountField(content, rowY(3));
    Label* unit = tradekit::makeLabel(content, QStringLiteral("元"), RectF(285, 130, 30, 30), 16);
    unit->setFont(Fonts::systemFont(16));
    addSubmitButton(content, QStringLiteral("预约取款"), RectF(110, 170, 100, 40));
    // The drop-downs last, the product's over the date's, so that their
    // open lists lie over the rows.
    m_date = addChoice(content, QStringLiteral("取款日期"), rowY(1), {});
    m_product = addChoice(content, QStringLiteral("产品代码"), rowY(0), {});
    // The text fields are disabled, so a product or date is picked from its list and not typed.
    for (EntrustDropDownList* list : {m_date.data(), m_product.data()})
        list->textField()->setEnabled(false);
}

void WTAddNewOrderMoney::showSelfView()
{
    View* root = view();
    // Each showing gets a new list. The old one is told that it disappears, taken off the view and
    // deleted through deleteLater, which keeps the object alive until control is back in the event
    // loop.
    if (m_list) {
        m_list->viewWillDisappear();
        m_list->removeFromSuperview();
        m_list->deleteLater();
    }
    m_list = new WTPRCollectionTableView(RectF(0, 220, root->bounds().width(), root->bounds().height() - 220),
                                         this, kWithdrawalListShowType);
    // Index 1 puts the list just above the background and below the form's rows, so that an opened
    // drop-down is not hidden by it.
    root->insertSubview(m_list, 1);
    m_list->requestListData(0, m_list->getCanShowRowCount());
    askForFunds(replytype::kFundsCashProducts);
}

void WTAddNewOrderMoney::fundsTimedOut()
{
    CashWithdrawalForm::fundsTimedOut();
    // The products are filled after the funds; without them, all the same.
    if (isviewupdate())
        refillProducts();
}

void WTAddNewOrderMoney::viewDidDisappear(bool animated)
{
    CashWithdrawalForm::viewDidDisappear(animated);
    // m_currentrow keeps its number, but with m_mArray empty the next refill finds no chosen
    // product under it and starts from the first row.
    m_dataArray.clear();
    m_mArray.clear();
    m_pArray.clear();
    m_product->setList({});
    m_date->setList({});
    m_product->textField()->setText(QString());
    m_date->textField()->setText(QString());
    if (m_list)
        m_list->viewWillDisappear();
}

void WTAddNewOrderMoney::refillProducts()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Without rows the products already shown stay as they are.
    if (catalogue->LIST12318.isEmpty())
        return;
    // A later answer keeps the product and date the customer chose, while
    // the product still offers them.
    const QString chosenProduct = m_mArray.value(m_currentrow);
    // Both choices have to be read before the rebuild, as showDates below overwrites the date
    // field.
    const QString chosenDate = m_date->textField()->text();
    m_dataArray.clear();
    m_mArray.clear();
    for (const auto& row : catalogue->LIST12318) {
        m_dataArray.append(withdrawalRowOf(row));
        m_mArray.append(m_dataArray.last().value(QStringLiteral("1090")));
    }
    // With A, B, C shown and C chosen, a new list of C, A gives row 0, where C now stands. A
    // product no longer offered gives -1, which max turns into the first row.
    const int row = std::max<int>(0, int(m_mArray.indexOf(chosenProduct)));
    m_product->setList(m_mArray);
    m_product->setCurrentRow(row);
    m_product->textField()->setText(m_mArray.value(row));
    m_currentrow = row;
    showDates(row);
    // Position 0 needs no work, because showDates has just chosen it, and -1 means the date is
    // gone. The product is compared as well, since another product may happen to offer the same
    // date.
    if (const qsizetype date = m_pArray.indexOf(chosenDate); date > 0 && m_mArray.value(row) == chosenProduct) {
        m_date->setCurrentRow(int(date));
        m_date->textField()->setText(chosenDate);
    }
}

void WTAddNewOrderMoney::showDates(int row)
{
    // A row outside the data gives an empty record, hence no dates and an empty date field, which
    // iconAction then refuses.
    m_pArray = cashWithdrawalDates(m_dataArray.value(row).value(QStringLiteral("1287")));
    m_date->setList(m_pArray);
    m_date->setCurrentRow(0);
    // A product offers its own dates: none of another product's stays chosen.
    m_date->textField()->setText(m_pArray.value(0));
}

void WTAddNewOrderMoney::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    // Only a product choice changes state here, and a row outside the kept products changes
    // nothing. The date needs no index of its own, because sendOrder reads it from the text field.
    if (&list == m_product.data() && indexPath.row >= 0 && indexPath.row < m_dataArray.size()) {
        m_currentrow = indexPath.row;
        showDates(m_currentrow);
    }
    if (TableView* table = list.listView())
        table->reloadData();
}

void WTAddNewOrderMoney::iconAction()
{
    // A press while an order is still pending is ignored, so one withdrawal cannot be sent twice
    // by tapping again.
    if (isOrderPending())
        return;
    askAgainForLostFunds();
    m_amount->resignFirstResponder();
    // Each pair holds the condition that is wrong and the notice for it, so one true condition is
    // enough to stop the order.
    if (!tradekit::passChecks({{m_amount->text().isEmpty(), QStringLiteral("取款金额必须填写。")},
                               {m_product->textField()->text().isEmpty(), QStringLiteral("  产品代码不能为空")},
                               {m_date->textField()->text().isEmpty(), QStringLiteral("  预约日期不能为空")}}))
        return;
    const QString text = QStringLiteral("产品代码：%1\n预约取款金额：%2\n取款日期：%3\n   是否交易？\n")
                             .arg(m_product->textField()->text(), m_amount->text(), m_date->textField()->text());
    confirm(QStringLiteral("委托确认信息"), text);
}

bool WTAddNewOrderMoney::sendOrder()
{
    // The serial is read by row but the product code from the text field, so m_currentrow must
    // point at the product the field shows.
    return sendWithdrawal(m_date->textField()->text(),
                          m_dataArray.value(m_currentrow).value(QStringLiteral("1800")),
                          m_product->textField()->text(), "0");
}

void WTAddNewOrderMoney::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // Withdrawal results are handled before the visibility test below, because they count even
    // while the form is covered; funds matter only on screen.
    if (bool shown = false; takeResult(number, shown))
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (!isviewupdate() || catalogue->TYPE11104 != replytype::kFundsCashProducts)
        return;
    if (number == 11105 || number == 11104) {
        // take() stands first so that a refusal (11104) ends the wait too; only an answer (11105)
        // that was still awaited sets the text. The products are refilled in both cases.
        if (m_fundsWait.take() && number == 11105)
            m_funds->setText(tradekit::availableFunds());
        refillProducts();
    }
}

// ----- WTModifyMoneyAmount

WTModifyMoneyAmount::WTModifyMoneyAmount()
    : CashWithdrawalForm(QStringLiteral("WTModifyMoneyAmount"), QStringLiteral("修改金额"), kRequestType)
{
}

WTModifyMoneyAmount::~WTModifyMoneyAmount() = default;

void WTModifyMoneyAmount::setIndexSelectedRow(const QVariant& row)
{
    // An invalid or null row is ignored and the row handed over earlier stays.
    if (row.isValid() && !row.isNull())
        m_indexSelectedRow = row;
}

void WTModifyMoneyAmount::buildForm(View* content)
{
    // The captions' order must match the rows given to the fields below: date in row 0, funds in
    // row 1, amount in row 2.
    const QStringList captions{QStringLiteral("预约日期"), QStringLiteral("可用金额"), QStringLiteral("取款金额")};
    for (int i = 0; i < captions.size(); ++i)
        addCaption(content, captions.at(i), rowY(i));
    m_dateField = addValueField(content, rowY(0));
    m_funds = addValueField(content, rowY(1));
    m_funds->setAlpha(0.6);
    addAmountField(content, rowY(2));
    addSubmitButton(content, QStringLiteral("修改"), RectF(120, 135, 80, 40));
}

void WTModifyMoneyAmount::showSelfView()
{
    // If no row was ever handed over, toInt gives 0, the first reservation.
    m_currentRow = m_indexSelectedRow.toInt();
    const auto& rows = TradeCatalogue::Instance()->LIST12314;
    // A row the kept reservations do not have leaves the last one chosen.
    if (m_currentRow >= 0 && m_currentRow < rows.size())
        m_selectRowData = withdrawalRowOf(rows.at(m_currentRow));
    m_dateField->setText(m_selectRowData.value(QStringLiteral("1287")));
    askForFunds(replytype::kFundsReservedAmount);
}

void WTModifyMoneyAmount::viewDidDisappear(bool animated)
{
    CashWithdrawalForm::viewDidDisappear(animated);
    m_dateField->setText(QString());
}

void WTModifyMoneyAmount::iconAction()
{
    if (isOrderPending())
        return;
    askAgainForLostFunds();
    m_amount->resignFirstResponder();
    if (!tradekit::passChecks({{m_dateField->text().isEmpty(), QStringLiteral("  预约日期必须填写。")},
                               {m_amount->text().isEmpty(), QStringLiteral("  取款金额必须填写。")}}))
        return;
    const QString text = QStringLiteral("预约日期：%1\n可用金额：%2\n取款金额：%3\n   是否交易？\n")
                             .arg(m_dateField->text(), m_funds->text(), m_amount->text());
    confirm(QStringLiteral("委托确认信息"), text);
}

bool WTModifyMoneyAmount::sendOrder()
{
    // Serial and product come from the record taken in showSelfView, as the form has no field for
    // either.
    const bool sent = sendWithdrawal(m_dateField->text(), m_selectRowData.value(QStringLiteral("1800")),
                                     m_selectRowData.value(QStringLiteral("1090")), "1");
    // With the date emptied, another press stops at the date check until showSelfView fills the
    // field again.
    m_dateField->setText(QString());
    return sent;
}

void WTModifyMoneyAmount::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The type is changed only after the server's text was shown; an error notice leaves it in
    // place.
    if (bool shown = false; takeResult(number, shown)) {
        // The answer is taken: no screen reads it again.
        if (shown)
            catalogue->TYPE12312 = kNoScreensType;
        return;
    }
    if (!isviewupdate() || catalogue->TYPE11104 != replytype::kFundsReservedAmount)
        return;
    // A refusal shows nothing; it ends the wait all the same.
    if ((number == 11105 || number == 11104) && m_fundsWait.take() && number == 11105)
        m_funds->setText(tradekit::availableFunds());
}

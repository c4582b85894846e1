/*
 * Builds the screens that register, open, change, list and cancel cash-product contracts. The two
 * product forms read the catalogue's ARRAY12294 and both send 12296; the two contract forms derive
 * from CashContractForm and, like the contract table, page through LIST12300 with
 * CashContractListView. On the forms a button asks for confirmation, sendOrder() then sends, and
 * formReply() handles the answer. A reply is told by its number and its data read from the shared
 * catalogue, whose lists a later reply may replace, so contract rows are looked up again when an
 * order is sent.
 */
#include "ui/trade-wealth/CashProductScreens.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/ColumnValues.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-wealth/BankWealthLists.h"

namespace {

using CpCat = TradeCatalogue;
using CpReq = StockListRequest;

// The products CqtKaiTong asks for in its single request; its drop-down offers no further page.
constexpr int kCashProductRows = 14;
constexpr qreal kCashFormHeight = 200;
// The opening's rows: captions at x 15, fields of 190 at x 105, a row of
// 35 every 45 points.
constexpr tradekit::FormGeometry kCashOpeningGeometry{
    .captionX = 15, .captionWidth = 80, .fieldX = 105, .fieldWidth = 190, .rowHeight = 35, .firstRowY = 10,
    .rowPitch = 45, .belowNavigationBar = true};
// The contract forms' captions are 40 high; their values (contractValue)
// 35 high, 3 points lower.
constexpr tradekit::FormGeometry kCashContractGeometry{
    .captionX = 15, .captionWidth = 80, .rowHeight = 40, .firstRowY = 10, .rowPitch = 45, .belowNavigationBar = true};

// Row 1 starts at 10 + 45 = 55, so its value runs from 58 to 93 beside a caption from 55 to 95.
RectF contractValue(qreal rowY)
{
    return RectF(105, rowY + 3, 190, 35);
}
// These words are data as well as text: CqtStatusMainten turns the one chosen back into the state
// it sends by comparing it with kCashNormal.
const QString kCashNormal = QStringLiteral("正常");
const QString kCashSuspended = QStringLiteral("暂停");

// The list views are handed a pointer to this kind, so it is a function-local static that outlives
// them; the same goes for cashProductKind(). Row taps go to the operation attached to the view.
const StockListKind& cashContractKind()
{
    static const StockListKind kind = wealthListKind(0, 12301, u"汀兰盈合约", StockRowAction::Operation,
        listRows(&CpCat::LIST12300), listTotal(&CpCat::COUNT12301), [](CpCat& c, const CpReq& r) {
            return c.request12300(QByteArray::number(r.start), QByteArray::number(r.num));
        });
    return kind;
}

// Its rows come from ARRAY12294, the same array the product forms read for their choices, so
// loading a page changes what those forms find there next.
const StockListKind& cashProductKind()
{
    static const StockListKind kind = wealthListKind(25, 12295, u"产品列表", StockRowAction::None,
        listRows(&CpCat::ARRAY12294), listTotal(&CpCat::COUNT12294), [](CpCat& c, const CpReq& r) {
            return c.request12294(QByteArray::number(r.start), QByteArray::number(r.num));
        });
    return kind;
}

// The limit counts GB18030 bytes, not characters. The serial (1800) is passed with 99, the other
// arguments with the default.
QByteArray cashArg(const QString& text, int maxBytes = 19)
{
    return tradekit::fitGB18030Bytes(text, maxBytes);
}

// The record's value under the tag (the last occurrence counts); empty without one.
QString cashValue(const ListNormal& row, QStringView tag)
{
    // Tags and values run in parallel; the loop stops at the shorter list, so a tag without a
    // value counts as absent.
    QString value;
    const QList<QString>& head = row.WTHead;
    for (int i = 0; i < head.size() && i < row.WTField.size(); ++i) {
        if (head.at(i) == tag)
            value = row.WTField.at(i);
    }
    return value;
}

// "  text" alerts of the forms: "提示信息" with "返回".
void cashNotice(const QString& text)
{
    tradekit::showNotice(text);
}

// A field of the cash forms that shows a value.
TextField* cashField(View* parent, const RectF& frame)
{
    return tradekit::makeFormField(parent, frame,
                                   {.editable = false, .alpha = 0.6, .centred = false, .shrinks = false, .fontSize = 14});
}

// The grey panel of the opening and the contract forms over the screen's background.
View* cashPanelBackground(const RectF& bounds, const QColor& screen)
{
    auto* background = new View(bounds);
    background->setBackgroundColor(screen);
    auto* panel = new View(RectF(0, 0, bounds.width(), kCashFormHeight));
    panel->setBackgroundColor(palette::kFormPanelBackground);
    background->addSubview(panel);
    return background;
}

// The wide button of the opening and the contract forms.
Button* cashPanelButton(View* parent, const QString& title, qreal y)
{
    auto* button = new Button(Button::Type::RoundedRect, RectF(20, y, 280, 35));
    button->setTitle(title);
    button->setTitleColor(palette::kPanelButtonText);
    button->setBackgroundColor(palette::kPanelButtonFace);
    parent->addSubview(button);
    return button;
}

// The registrar (1115) of the product whose code (1090) is given; empty without one.
QString cashRegistrar(const QString& code)
{
    // The forms do not keep the registrar: it is looked up at sending, in the products the
    // catalogue holds then. The first record with the code decides.
    for (const auto& record : TradeCatalogue::Instance()->ARRAY12294) {
        if (cashValue(record, u"1090") == code)
            return cashValue(record, u"1115");
    }
    return QString();
}

} // namespace

// ----- CashContractListView

CashContractListView::CashContractListView(const RectF& frame, ViewController* controller, int pageRows)
    : WTStockListView(frame, controller, &cashContractKind()), m_pageRows(pageRows)
{
    if (auto* receiver = dynamic_cast<WTViewOperation*>(controller))
        attachOperation(receiver);
}

// With 23 contracts and pages of 10, the position goes 0, 10, 20 and stops there, as 20 + 10 is
// past the end. With exactly 20 contracts it stops at 10, so no empty page is asked for.
void CashContractListView::pageDown()
{
    if (m_stockcount <= m_pageRows || m_pos + m_pageRows >= m_stockcount)
        return;
    requestListData(m_pos + m_pageRows, m_pageRows);
}

// Steps back whole pages, from 20 to 10 to 0; a step that would start below 0 is not made.
void CashContractListView::pageUp()
{
    if (m_stockcount <= m_pageRows || m_pos - m_pageRows < 0)
        return;
    requestListData(m_pos - m_pageRows, m_pageRows);
}

CashProductListView::CashProductListView(const RectF& frame, ViewController* controller)
    : WTStockListView(frame, controller, &cashProductKind())
{
}

// ----- CashRegister

CashRegister::CashRegister()
    : tradekit::TradeForm(QStringLiteral("CashRegister"), QStringLiteral("产品登记"), 0)
{
    setGeometry({.belowNavigationBar = true});
    // The products list below the rows takes its touches.
    setRowsOnView(true);
    // The registration goes at "确定"; its answer shows when it comes.
    setWaitsForReply(false);
}

void CashRegister::buildForm(View* content)
{
    addCaption(content, QStringLiteral("产品代码"), rowY(0));
    addCaption(content, QStringLiteral("登记公司"), rowY(1));
    m_company = cashField(content, geometry().field(rowY(1)));
    addCaption(content, QStringLiteral("可取资金"), rowY(2));
    m_funds = cashField(content, geometry().field(rowY(2)));
    m_amount = addField(content, QStringLiteral("保留金额"), rowY(3),
                        {.input = tradekit::FieldInput::Money,
                         .keyboard = KeyboardType::NumbersAndPunctuation,
                         .centred = false,
                         .shrinks = false,
                         .clearsOnBegin = true,
                         .fontSize = 14});
    for (qreal y : {rowY(2), rowY(3)})
        tradekit::makeLabel(content, QStringLiteral("元"), RectF(285, y, 30, 30), 16);
    addSubmitButton(content, QStringLiteral("登记"), RectF(120, 170, 80, 36));
    const RectF bounds = content->bounds();
    m_list = new CashProductListView(RectF(0, 215, bounds.width(), bounds.height() - 215), this);
    content->addSubview(m_list);
    m_name = new Label(RectF(200, 10, 115, 30));
    m_name->setTextColor(palette::kFormText);
    m_name->setFont(Fonts::systemFont(16));
    m_name->setNumberOfLines(0);
    content->addSubview(m_name);
    // The drop-down goes in last so that its opened list lies over the fields and the products
    // list, which are added before it. The name label sits to its right on the first row.
    m_product = new EntrustDropDownList(RectF(90, 10, 105, 30));
    m_product->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_product->setDelegate(this);
    content->addSubview(m_product);
}

void CashRegister::showSelfView()
{
    // The products are asked for before the funds because the funds' answer is what triggers
    // fillProducts(), which takes the products the catalogue holds by then. m_awaitingFunds
    // records whether the funds request went out.
    m_list->requestListData(0, m_list->getCanShowRowCount());
    m_awaitingFunds = TradeCatalogue::Instance()->request11104("0", "1", replytype::kFundsCashProducts);
}

void CashRegister::viewWillDisappear(bool animated)
{
    tradekit::TradeForm::viewWillDisappear(animated);
    m_product->setShowList(false);
}

void CashRegister::showCloseKeyBoard(const QVariantMap& userInfo)
{
    // Only over its own keyboard.
    if (isviewupdate())
        tradekit::TradeForm::showCloseKeyBoard(userInfo);
}

// Keeps the codes, names and companies in parallel, one entry a record, even where a value is
// empty. The drop-down gets just the codes that are not empty, so its row numbers can differ: the
// codes "A1", "", "B2" give the choices "A1" and "B2", and "B2" is choice 1 but entry 2.
void CashRegister::fillProducts()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    m_codeList.clear();
    m_nameList.clear();
    m_companynameList.clear();
    QStringList choices;
    for (const auto& record : catalogue->ARRAY12294) {
        const QString code = cashValue(record, u"1090");
        m_codeList.append(code);
        if (!code.isEmpty())
            choices.append(code);
        m_nameList.append(cashValue(record, u"1091"));
        m_companynameList.append(cashValue(record, u"1089"));
    }
    m_product->setList(choices);
    if (!m_codeList.isEmpty()) {
        m_product->textField()->setText(m_codeList.first());
        m_name->setText(m_nameList.first());
        m_company->setText(m_companynameList.first());
    }
}

// Goes by the code's text instead of the chosen row, for the reason given at fillProducts(). A
// code not in the list leaves the labels as they are.
void CashRegister::showProduct(const QString& code)
{
    const int row = m_codeList.indexOf(code);
    if (row < 0)
        return;
    m_name->setText(m_nameList.value(row));
    m_company->setText(m_companynameList.value(row));
}

void CashRegister::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    showProduct(list.textField()->text());
}

// Judges the amount as it would read after the edit: "12" with "." typed at 2 is tested as "12.".
// Other fields keep the base form's rule.
bool CashRegister::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (&field != m_amount.data())
        return tradekit::TradeForm::shouldChangeCharacters(field, location, length, replacement);
    return PriceTextField::isAcceptedPrice(field.text().replace(location, length, replacement));
}

void CashRegister::submit()
{
    m_amount->resignFirstResponder();
    if (m_amount->text().isEmpty()) {
        cashNotice(QStringLiteral("  保留金额必须填写。"));
        return;
    }
    const QString text = QStringLiteral("产品代码：%1\n产品名称：%2\n登记公司：%3\n可取资金：%4\n保留额度：%5\n\n   是否登记？")
                             .arg(m_product->textField()->text(), m_name->text(), m_company->text(),
                                  m_funds->text(), m_amount->text());
    confirm(QString(), text);
}

// Sends the same request as CqtKaiTong, with a fixed "1" where that form passes its check box and
// the typed amount where it passes none.
bool CashRegister::sendOrder()
{
    const QString code = m_product->textField()->text();
    return TradeCatalogue::Instance()->request12296(cashArg(cashRegistrar(code)), cashArg(code), "1",
                                                    cashArg(m_amount->text()));
}

void CashRegister::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The alert is compared before the base handles the click, and the amount is emptied after:
    // the base's handling of the confirming button leads to sendOrder(), which still reads the
    // amount.
    const bool confirmation = &alert == m_AlertMsg.data();
    tradekit::TradeForm::clickedButtonAtIndex(alert, index);
    // Either button of the confirmation empties the amount.
    if (confirmation)
        m_amount->setText(QString());
}

void CashRegister::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Other screens can ask for the funds too, so the answer must match both the flag and the
    // type. Clearing the flag lets one answer through per visit, and a later one cannot reset a
    // product the user has chosen since.
    if (number == 11105 && m_awaitingFunds && catalogue->TYPE11104 == replytype::kFundsCashProducts) {
        m_awaitingFunds = false;
        fillProducts();
        m_funds->setText(tradekit::availableFunds());
    } else if (number == 12297) {
        if (!catalogue->Cqt12296NO1208.isEmpty())
            tradekit::showNotice(catalogue->Cqt12296NO1208);
    } else if (number == 12296) {
        // 12296 itself is the refusal and carries the server's text; 12297 above is the
        // acceptance.
        auto* alert = new AlertView(QStringLiteral("提示"), TradeDataEngine::Instance()->Str21009, nullptr,
                                    QStringLiteral("返回"));
        alert->show();
    }
}

// ----- CqtKaiTong

CqtKaiTong::CqtKaiTong() : tradekit::TradeForm(QStringLiteral("CqtKaiTong"), QStringLiteral("开通汀兰盈"), 0)
{
    setGeometry(kCashOpeningGeometry);
    setHasCloseButton(false);
    // The opening goes at "确定"; its answer shows when it comes.
    setWaitsForReply(false);
}

View* CqtKaiTong::makeBackground(const RectF& bounds)
{
    return cashPanelBackground(bounds, palette::kQueryBackground);
}

void CqtKaiTong::buildForm(View* content)
{
    addCaption(content, QStringLiteral("产品代码:"), rowY(0));
    addCaption(content, QStringLiteral("产品名称:"), rowY(1));
    addCaption(content, QStringLiteral("参与方式:"), rowY(2));
    m_name = cashField(content, geometry().field(rowY(1)));
    // The name starts as 澈泉通 and stays so until a product record brings its own.
    m_name->setText(QStringLiteral("澈泉通"));
    m_check = new Button(Button::Type::Custom, RectF(105, 105, 25, 25));
    m_check->setImage(Image::named(QStringLiteral("Btn_unSelected.png")), Button::Normal);
    m_check->setImage(Image::named(QStringLiteral("Btn_Selected.png")), Button::Selected);
    m_check->setSelected(true);
    m_check->addTarget(Control::TouchUpInside, [this](Control&) { checkBtnAction(); });
    content->addSubview(m_check);
    tradekit::makeLabel(content, QStringLiteral("自动申购"), RectF(135, 100, 80, 35), 15, false);
    m_submit = cashPanelButton(content, QStringLiteral("开  通"), 150);
    m_submit->addTarget(Control::TouchUpInside, [this](Control&) { item0pressed(); });
    // The text cannot be typed, so the code is one from the list; added last, the drop-down opens
    // over the rows below.
    m_product = new LOGINDropDownList(geometry().field(rowY(0)));
    m_product->setShowDeleteBtn(false);
    m_product->textField()->setEnabled(false);
    m_product->textField()->setAlpha(0.6);
    m_product->setDelegate(this);
    content->addSubview(m_product);
}

void CqtKaiTong::showSelfView()
{
    setProductName();
    // Products another screen asked for may be missing: ask once.
    if (m_codeList.isEmpty())
        m_askedProducts = TradeCatalogue::Instance()->request12294("0", QByteArray::number(kCashProductRows));
}

// Starts the choice over at the first product. It runs when the screen appears and again after
// this screen's own request is answered; with no products the code and name keep their earlier
// text.
void CqtKaiTong::setProductName()
{
    m_codeList.clear();
    m_nameList.clear();
    for (const auto& record : TradeCatalogue::Instance()->ARRAY12294) {
        for (int i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i) {
            if (record.WTHead.at(i) == u"1090")
                m_codeList.append(record.WTField.at(i));
            else if (record.WTHead.at(i) == u"1091")
                m_nameList.append(record.WTField.at(i));
        }
    }
    if (!m_codeList.isEmpty())
        m_product->textField()->setText(m_codeList.first());
    m_product->setList(m_codeList);
    m_product->setSelectedRow(0);
    m_product->setShowList(false);
    m_selectrow = 0;
    if (!m_nameList.isEmpty())
        m_name->setText(m_nameList.first());
}

void CqtKaiTong::dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath)
{
    Q_UNUSED(list);
    m_selectrow = indexPath.row;
    if (m_selectrow >= 0 && m_selectrow < m_nameList.size())
        m_name->setText(m_nameList.at(m_selectrow));
}

// Copies the box's new state into m_isSelected, which the confirmation and sendOrder() read
// instead of the button.
void CqtKaiTong::checkBtnAction()
{
    m_check->setSelected(!m_check->isSelected());
    m_isSelected = m_check->isSelected();
}

void CqtKaiTong::item0pressed()
{
    const QString text = QStringLiteral("产品代码：%1\n产品名称：%2\n参与方式：%3\n   是否开通？\n")
                             .arg(m_product->textField()->text(), m_name->text(),
                                  m_isSelected ? QStringLiteral("自动申购") : QStringLiteral("非自动申购"));
    confirm(QStringLiteral("澈泉通开通"), text);
}

bool CqtKaiTong::sendOrder()
{
    const QString code = m_product->textField()->text();
    return TradeCatalogue::Instance()->request12296(cashArg(cashRegistrar(code)), cashArg(code),
                                                    m_isSelected ? "1" : "0", "");
}

void CqtKaiTong::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The flag is cleared at the first answer, so products asked for later by another screen do
    // not put the choice back to the first one.
    if (number == 12295 && m_askedProducts) {
        m_askedProducts = false;
        setProductName();
    } else if (number == 12297) {
        if (!catalogue->Cqt12296NO1208.isEmpty())
            cashNotice(QStringLiteral("  澈泉通开通请求提交成功。合同号为：") + catalogue->Cqt12296NO1208);
    } else if (number == 12296) {
        cashNotice(TradeDataEngine::Instance()->Str21009);
    }
}

// ----- CashContractForm

CashContractForm::CashContractForm(const QString& name, const QString& title, int pageRows)
    : tradekit::TradeForm(name, title, 0), m_title(title), m_pageRows(pageRows)
{
    setGeometry(kCashContractGeometry);
    // The form lies over the contracts list, both on the view.
    setRowsOnView(true);
    setHasCloseButton(false);
}

View* CashContractForm::makeBackground(const RectF& bounds)
{
    auto* background = new View(bounds);
    background->setBackgroundColor(palette::kScreenBackground);
    return background;
}

// The picker's text is locked for typing, so its value comes from its choices or from the code
// that sets it.
LOGINDropDownList* CashContractForm::addPicker(View* form, const RectF& frame)
{
    auto* list = new LOGINDropDownList(frame);
    list->setShowDeleteBtn(false);
    list->textField()->setEnabled(false);
    list->textField()->setAlpha(0.6);
    list->setDelegate(this);
    form->addSubview(list);
    return list;
}

// Lays out what the contract forms share and leaves the rows to buildFields(). The submit button
// must exist before that call, since the derived forms set its title there; the call must set
// m_code, as viewDidDisappear() uses it. Raising the drop-downs within the form and then the form
// itself lets an opened list cover the other rows and the contracts below.
void CashContractForm::buildForm(View* root)
{
    auto* form = new View(RectF(0, 0, root->bounds().width(), kCashFormHeight));
    form->setBackgroundColor(palette::kFormPanelBackground);
    root->addSubview(form);
    m_list = new CashContractListView(
        RectF(0, kCashFormHeight, root->bounds().width(), root->bounds().height() - kCashFormHeight), this,
        m_pageRows);
    root->addSubview(m_list);
    m_submit = cashPanelButton(form, QString(), 155);
    m_submit->addTarget(Control::TouchUpInside, [this](Control&) { item0pressed(); });
    buildFields(form);
    // The drop-downs over the form's other rows.
    for (View* sub : form->subviews()) {
        if (dynamic_cast<LOGINDropDownList*>(sub))
            form->bringSubviewToFront(sub);
    }
    root->bringSubviewToFront(form);
}

// Points into the catalogue's current page. Fetch the rows again for each use instead of keeping
// them, as a new 12301 answer may replace the page.
QList<const ListNormal*> CashContractForm::records()
{
    return stockListRows(TradeCatalogue::Instance()->LIST12300);
}

// Rows count from the top of the loaded page, not of the whole list; one outside it gives an empty
// text.
QString CashContractForm::recordValue(int row, QStringView tag)
{
    const QList<const ListNormal*> rows = records();
    return row >= 0 && row < rows.size() ? cashValue(*rows.at(row), tag) : QString();
}

void CashContractForm::showSelfView()
{
    m_list->requestListData(0, m_pageRows);
}

void CashContractForm::viewDidDisappear(bool animated)
{
    tradekit::TradeForm::viewDidDisappear(animated);
    m_code->textField()->setText(QString());
    m_code->setSelectedRow(0);
    m_code->setList({});
    m_code->setShowList(false);
    m_list->clearViewData();
}

// ----- CqtStatusMainten

CqtStatusMainten::CqtStatusMainten()
    : CashContractForm(QStringLiteral("CqtStatusMainten"), QStringLiteral("修改汀兰盈"), 5)
{
    // The change goes at "确定"; its answer shows when it comes.
    setWaitsForReply(false);
}

void CqtStatusMainten::buildFields(View* form)
{
    addCaption(form, QStringLiteral("产品代码:"), rowY(0));
    addCaption(form, QStringLiteral("产品名称:"), rowY(1));
    addCaption(form, QStringLiteral("合约状态:"), rowY(2));
    m_name = cashField(form, contractValue(rowY(1)));
    m_status = addPicker(form, contractValue(rowY(2)));
    // Added after m_status so that its opened list, dropping from row 0, lies over the status
    // picker two rows below.
    m_code = addPicker(form, contractValue(rowY(0)));
    m_submit->setTitle(QStringLiteral("申  请"));
}

// Rebuilds the choices at each 12301 answer, so turning the page or reloading puts the form back
// to the first contract of the page. m_codeList and m_nameList take one entry a record, which
// keeps their rows equal to the list's rows and to the rows recordValue() takes.
void CqtStatusMainten::fillForm()
{
    m_codeList.clear();
    m_nameList.clear();
    for (const ListNormal* record : records()) {
        m_codeList.append(cashValue(*record, u"1090"));
        m_nameList.append(cashValue(*record, u"1091"));
    }
    if (!m_codeList.isEmpty())
        m_code->textField()->setText(m_codeList.first());
    m_code->setList(m_codeList);
    m_code->setSelectedRow(0);
    m_code->setShowList(false);
    m_selectrow = 0;
    if (!m_nameList.isEmpty())
        m_name->setText(m_nameList.first());
    m_status->textField()->setText(kCashNormal);
    m_status->setList({kCashNormal, kCashSuspended});
    m_status->setSelectedRow(0);
    m_status->setShowList(false);
}

void CqtStatusMainten::dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath)
{
    // The status picker reports here too, but its word is read from the field when the change is
    // sent.
    if (&list != m_code.data())
        return;
    m_selectrow = indexPath.row;
    m_name->setText(m_nameList.value(m_selectrow));
}

// A tapped contract shows its present state (1026): empty or "0" as 正常, "1" as 暂停; another value
// leaves the word as it was. The picker's selected row is moved as well, because sendOrder() takes
// the contract from there.
void CqtStatusMainten::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    const int row = userdata.toInt();
    if (row < 0 || row >= m_codeList.size())
        return;
    const QString status = recordValue(row, u"1026");
    if (status.isEmpty() || status == u"0")
        m_status->textField()->setText(kCashNormal);
    else if (status == u"1")
        m_status->textField()->setText(kCashSuspended);
    m_code->textField()->setText(m_codeList.at(row));
    m_code->setSelectedRow(row);
    m_selectrow = row;
    m_name->setText(m_nameList.value(row));
}

void CqtStatusMainten::item0pressed()
{
    if (m_code->textField()->text().isEmpty()) {
        cashNotice(QStringLiteral("  产品代码必须填写。"));
        return;
    }
    const QString text = QStringLiteral("产品代码：%1\n产品名称：%2\n合约状态：%3\n   是否申请？\n")
                             .arg(m_code->textField()->text(), m_name->text(), m_status->textField()->text());
    confirm(QStringLiteral("澈泉通状态维护"), text);
}

bool CqtStatusMainten::sendOrder()
{
    // The contract number, serial and fund code come from the selected row of the page the
    // catalogue holds now, while the state comes from the word shown: 正常 goes as "0", anything
    // else as "1".
    const int row = m_code->selectedRow();
    const QByteArray status = m_status->textField()->text() == kCashNormal ? "0" : "1";
    // The change carries no date (1023) and the amount 0 (1737).
    return TradeCatalogue::Instance()->request12304({.contract = cashArg(recordValue(row, u"1042")), .state = status,
        .endDate = "", .reservedAmount = "0", .serial = cashArg(recordValue(row, u"1800"), 99),
        .fundCode = cashArg(recordValue(row, u"1090"))});
}

void CqtStatusMainten::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == 12301) {
        fillForm();
    } else if (number == 12305) {
        if (catalogue->HYXG1042.isEmpty())
            return;
        // Reloads the page in view, from its present position, so the list can show the changed
        // state; its 12301 answer then runs fillForm() again.
        m_list->requestListData(m_list->pos(), m_pageRows);
        cashNotice(catalogue->HYXG1042);
    } else if (number == 12304) {
        cashNotice(TradeDataEngine::Instance()->Str21009);
    }
}

void CqtStatusMainten::viewDidDisappear(bool animated)
{
    CashContractForm::viewDidDisappear(animated);
    m_name->setText(QString());
}

// ----- CashInfomationTable

CashInfomationTable::CashInfomationTable()
{
    setObjectName(QStringLiteral("CashInfomationTable"));
    setTitle(QStringLiteral("查询汀兰盈"));
}

void CashInfomationTable::loadSelfView()
{
    auto* root = tradekit::makeScreenView(palette::kScreenBackground);
    m_list = new CashContractListView(root->bounds(), this, kPageRows);
    root->addSubview(m_list);
    setView(root);
}

void CashInfomationTable::showSelfView()
{
    m_list->requestListData(0, kPageRows);
}

void CashInfomationTable::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    m_list->clearViewData();
}

void CashInfomationTable::setViewTitleV(int total, int page)
{
    Q_UNUSED(page);
    setListRowsTitle(QStringLiteral("查询汀兰盈"), total, m_list->pos() / kPageRows + 1, kPageRows);
}

// Shows the record's text built from the column pair of 12301; without that pair the alert opens
// with an empty text. A row no longer in the catalogue's page opens nothing.
void CashInfomationTable::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    const QList<const ListNormal*> rows = stockListRows(TradeCatalogue::Instance()->LIST12300);
    const int row = userdata.toInt();
    if (row < 0 || row >= rows.size())
        return;
    const auto pair = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(12301);
    QString text;
    if (pair) {
        text = tradekit::columnText(*rows.at(row), *pair.fields, *pair.headers);
    }
    m_detail = new AlertView(QStringLiteral("信息"), text, nullptr, QStringLiteral("返回"));
    m_detail->show();
}

// ----- CashCancelMonthContract

CashCancelMonthContract::CashCancelMonthContract()
    : CashContractForm(QStringLiteral("CashCancelMonthContract"), QStringLiteral("取消汀兰盈"), 10)
{
    // Unlike the other three forms, this one does not switch off the wait for its answer, so these
    // texts and takeReply() come into play.
    m_submission.setTexts({QStringLiteral("  委托请求提交中，请稍后......"), QString(), QString()});
    // Closing the waiting alert stops the wait without a notice.
    setTellsGivenUp(false);
}

void CashCancelMonthContract::buildFields(View* form)
{
    addCaption(form, QStringLiteral("登记公司:"), rowY(0));
    addCaption(form, QStringLiteral("产品代码:"), rowY(1));
    addCaption(form, QStringLiteral("产品份额:"), rowY(2));
    m_company = cashField(form, contractValue(rowY(0)));
    m_share = cashField(form, contractValue(rowY(2)));
    // The label shares row 1 with the picker: that one ends at 105 + 126 = 231 and leaves 5 points
    // before 236. Their top, 58, is the one contractValue() gives for that row.
    m_name = new Label(RectF(236, 58, 80, 35));
    m_name->setTextColor(palette::kFormText);
    m_name->setFont(Fonts::systemFont(14));
    m_name->setNumberOfLines(0);
    form->addSubview(m_name);
    m_code = addPicker(form, RectF(105, 58, 126, 35));
    m_submit->setTitle(QStringLiteral("取  消"));
}

// Collects four parallel lists, one entry a contract, so one row number serves them all and the
// page's records. An answer without contracts returns early and leaves the last choice standing,
// which is why sendOrder() checks the row again.
void CashCancelMonthContract::setProductName()
{
    m_companyNameList.clear();
    m_productCodeList.clear();
    m_productNameList.clear();
    m_productShareList.clear();
    for (const ListNormal* record : records()) {
        m_companyNameList.append(cashValue(*record, u"1089"));
        m_productCodeList.append(cashValue(*record, u"1090"));
        m_productNameList.append(cashValue(*record, u"1091"));
        m_productShareList.append(cashValue(*record, u"1098"));
    }
    if (m_productCodeList.isEmpty())
        return;
    m_code->setList(m_productCodeList);
    m_code->setShowList(false);
    showContract(0);
}

// Both a drop-down choice and a tapped row end here, so picker, labels and m_selectrow change
// together; a row out of range changes nothing.
void CashCancelMonthContract::showContract(int row)
{
    if (row < 0 || row >= m_productCodeList.size())
        return;
    m_selectrow = row;
    m_code->setSelectedRow(row);
    m_code->textField()->setText(m_productCodeList.at(row));
    m_company->setText(m_companyNameList.value(row));
    m_name->setText(m_productNameList.value(row));
    m_share->setText(m_productShareList.value(row));
}

void CashCancelMonthContract::dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath)
{
    Q_UNUSED(list);
    showContract(indexPath.row);
}

void CashCancelMonthContract::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    showContract(userdata.toInt());
}

void CashCancelMonthContract::item0pressed()
{
    // An order still awaiting its answer blocks a second one.
    if (isOrderPending())
        return;
    if (m_code->textField()->text().isEmpty()) {
        cashNotice(QStringLiteral("  产品代码必须填写。"));
        return;
    }
    const QString text = QStringLiteral("登记公司：%1\n产品代码：%2\n产品份额：%3\n分红日前解约当季只能享受活期利率\n\n   是否取消？\n")
                             .arg(m_company->text(), m_code->textField()->text(), m_share->text());
    confirm(QStringLiteral("取消汀兰盈"), text);
}

bool CashCancelMonthContract::sendOrder()
{
    m_share->resignFirstResponder();
    // The choice may stand on a contract the last list no longer has.
    if (m_selectrow >= records().size())
        return false;
    // kCancelType is matched against TYPE12306 in formReply(), which is how the form knows its own
    // answers.
    return TradeCatalogue::Instance()->request12306(cashArg(recordValue(m_selectrow, u"1042")),
                                                    cashArg(recordValue(m_selectrow, u"1800"), 99),
                                                    cashArg(recordValue(m_selectrow, u"1090")), kCancelType);
}

// The reload waits until the result is closed; its 12301 answer then refills the form through
// setProductName().
void CashCancelMonthContract::resultClosed()
{
    m_list->requestListData(m_list->pos(), m_pageRows);
}

void CashCancelMonthContract::setViewTitleV(int total, int page)
{
    Q_UNUSED(page);
    // The page is worked out from the list's position: 20 with 10 rows a page gives 20 / 10 + 1 =
    // page 3.
    setListRowsTitle(m_title, total, m_list->pos() / m_pageRows + 1, m_pageRows);
}

void CashCancelMonthContract::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The order's answers do not depend on the screen showing: takeReply() decides whether they
    // are still awaited. The list's answer fills the form just while the screen is up.
    if (number == 12307 && catalogue->TYPE12306 == kCancelType) {
        if (!takeReply())
            return;
        m_share->setText(QString());
        showResult(catalogue->str12306No1042);
    } else if (number == 12306 && catalogue->TYPE12306 == kCancelType) {
        if (takeReply())
            cashNotice(TradeDataEngine::Instance()->Str21009);
    } else if (number == 12301 && isviewupdate()) {
        setProductName();
    }
}

#include "ui/trade-wealth/CashProductScreens.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

using CpCat = TradeCatalogue;
using CpReq = StockListRequest;

constexpr int kCashProductRows = 14;
const QString kCashNormal = QStringLiteral("正常");
const QString kCashSuspended = QStringLiteral("暂停");

const StockListKind& cashContractKind()
{
    static const StockListKind kind = {
        .showType = 0,
        .reply = 12301,
        .title = QStringLiteral("汀兰盈合约"),
        .action = StockRowAction::Operation,
        .detailTitle = {},
        .request = [](CpCat& c, const CpReq& r) {
            return c.request12300(QByteArray::number(r.start), QByteArray::number(r.num));
        },
        .rows = [](const CpCat& c) { return stockListRows(c.LIST12300); },
        .total = [](const CpCat& c) { return c.COUNT12301; },
    };
    return kind;
}

const StockListKind& cashProductKind()
{
    static const StockListKind kind = {
        .showType = 25,
        .reply = 12295,
        .title = QStringLiteral("产品列表"),
        .action = StockRowAction::None,
        .detailTitle = {},
        .request = [](CpCat& c, const CpReq& r) {
            return c.request12294(QByteArray::number(r.start), QByteArray::number(r.num));
        },
        .rows = [](const CpCat& c) { return stockListRows(c.ARRAY12294); },
        .total = [](const CpCat& c) { return c.COUNT12294; },
    };
    return kind;
}

QByteArray cashArg(const QString& text, int maxBytes = 19)
{
    return tradekit::fitGB18030Bytes(text, maxBytes);
}

// The record's value under the tag (the last occurrence counts); empty without one.
QString cashValue(const ListNormal& row, QStringView tag)
{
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

TextField* cashField(View* parent, const RectF& frame, bool enabled)
{
    return tradekit::makeFormField(parent, frame,
                                   {.editable = enabled,
                                    .alpha = enabled ? std::nullopt : std::optional<qreal>(0.6),
                                    .centred = false,
                                    .shrinks = false,
                                    .fontSize = 14});
}

QString contractPageTitle(const QString& name, int total, int pos, int pageRows)
{
    return listPageTitle(name, pos / pageRows + 1, (std::max(0, total) + pageRows - 1) / pageRows);
}

} // namespace

// ----- CashContractListView

CashContractListView::CashContractListView(const RectF& frame, ViewController* controller, int pageRows)
    : WTStockListView(frame, controller, &cashContractKind()), m_pageRows(pageRows)
{
    if (auto* receiver = dynamic_cast<WTViewOperation*>(controller))
        attachOperation(receiver);
}

void CashContractListView::pageDown()
{
    if (m_stockcount <= m_pageRows || m_pos + m_pageRows >= m_stockcount)
        return;
    requestListData(m_pos + m_pageRows, m_pageRows);
}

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
{
    setObjectName(QStringLiteral("CashRegister"));
    setTitle(QStringLiteral("产品登记"));
}

void CashRegister::loadSelfView()
{
    auto* root = tradekit::makeScreenView();
    root->addSubview(new WT_BG(root->bounds()));
    const QStringList captions{QStringLiteral("产品代码"), QStringLiteral("登记公司"), QStringLiteral("可取资金"),
                               QStringLiteral("保留金额")};
    for (int i = 0; i < captions.size(); ++i)
        tradekit::makeLabel(root, captions.at(i), RectF(5, 10 + 40 * i, 80, 30), 15);
    m_company = cashField(root, RectF(90, 50, 190, 30), false);
    m_funds = cashField(root, RectF(90, 90, 190, 30), false);
    m_amount = cashField(root, RectF(90, 130, 190, 30), true);
    m_amount->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    tradekit::setNumberInput(m_amount, tradekit::NumberKind::Decimal);
    m_amount->setClearsOnBeginEditing(true);
    m_amount->setDelegate(this);
    for (qreal y : {90.0, 130.0}) {
        Label* unit = tradekit::makeLabel(root, QStringLiteral("元"), RectF(285, y, 30, 30), 16);
        unit->setFont(Fonts::systemFont(16));
    }
    m_button = tradekit::makeButton(root, QStringLiteral("登记"), RectF(120, 170, 80, 36));
    m_button->titleLabel()->setFont(Fonts::boldSystemFont(15));
    m_button->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    m_list = new CashProductListView(RectF(0, 215, root->bounds().width(), root->bounds().height() - 215), this);
    root->addSubview(m_list);
    m_name = new Label(RectF(200, 10, 115, 30));
    m_name->setTextColor(palette::kFormText);
    m_name->setFont(Fonts::systemFont(16));
    m_name->setNumberOfLines(0);
    root->addSubview(m_name);
    m_product = new EntrustDropDownList(RectF(90, 10, 105, 30));
    m_product->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_product->setDelegate(this);
    root->addSubview(m_product);
    m_closeBtn = tradekit::makeKeyboardCloseButton(root);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control& button) {
        button.setHidden(true);
        m_amount->resignFirstResponder();
    });
    setView(root);
}

void CashRegister::showSelfView()
{
    m_list->requestListData(0, m_list->getCanShowRowCount());
    m_awaitingFunds = TradeCatalogue::Instance()->request11104("0", "1", replytype::kFundsCashProducts);
}

void CashRegister::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_amount->resignFirstResponder();
    m_product->setShowList(false);
}

void CashRegister::showCloseKeyBoard(const QVariantMap& userInfo)
{
    if (m_closeBtn && isviewupdate())
        tradekit::showKeyboardCloseButton(m_closeBtn, userInfo);
}

void CashRegister::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
}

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

bool CashRegister::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (&field != m_amount.data())
        return true;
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
    tradekit::showOrderConfirmation(m_confirm, this, QString(), text);
}

void CashRegister::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert != m_confirm.data())
        return;
    if (index == 1) {
        const QString code = m_product->textField()->text();
        QString registrar;
        for (const auto& record : TradeCatalogue::Instance()->ARRAY12294) {
            if (cashValue(record, u"1090") == code) {
                registrar = cashValue(record, u"1115");
                break;
            }
        }
        TradeCatalogue::Instance()->request12296(cashArg(registrar), cashArg(code), "1", cashArg(m_amount->text()));
    }
    m_amount->setText(QString());
}

void CashRegister::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == 11105 && m_awaitingFunds && catalogue->TYPE11104 == replytype::kFundsCashProducts) {
        m_awaitingFunds = false;
        fillProducts();
        m_funds->setText(tradekit::availableFunds());
    } else if (number == 12297) {
        if (!catalogue->Cqt12296NO1208.isEmpty())
            tradekit::showNotice(catalogue->Cqt12296NO1208);
    } else if (number == 12296) {
        auto* alert = new AlertView(QStringLiteral("提示"), TradeDataEngine::Instance()->Str21009, nullptr,
                                    QStringLiteral("返回"));
        alert->show();
    }
}

// ----- CqtKaiTong

CqtKaiTong::CqtKaiTong()
{
    setObjectName(QStringLiteral("CqtKaiTong"));
    setTitle(QStringLiteral("开通汀兰盈"));
}

void CqtKaiTong::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* root = tradekit::makeScreenView(palette::kQueryBackground);
    auto* panel = new View(RectF(0, 0, app.width(), 200));
    panel->setBackgroundColor(palette::kFormPanelBackground);
    root->addSubview(panel);
    const QStringList captions{QStringLiteral("产品代码:"), QStringLiteral("产品名称:"), QStringLiteral("参与方式:")};
    for (int i = 0; i < captions.size(); ++i)
        tradekit::makeLabel(panel, captions.at(i), RectF(15, 10 + 45 * i, 80, 35), 15);
    m_name = cashField(panel, RectF(105, 55, 190, 35), false);
    m_name->setText(QStringLiteral("澈泉通"));
    m_check = new Button(Button::Type::Custom, RectF(105, 105, 25, 25));
    m_check->setImage(Image::named(QStringLiteral("Btn_unSelected.png")), Button::Normal);
    m_check->setImage(Image::named(QStringLiteral("Btn_Selected.png")), Button::Selected);
    m_check->setSelected(true);
    m_check->addTarget(Control::TouchUpInside, [this](Control&) { checkBtnAction(); });
    panel->addSubview(m_check);
    tradekit::makeLabel(panel, QStringLiteral("自动申购"), RectF(135, 100, 80, 35), 15, false);
    m_button = new Button(Button::Type::RoundedRect, RectF(20, 150, 280, 35));
    m_button->setTitle(QStringLiteral("开  通"));
    m_button->setTitleColor(palette::kPanelButtonText);
    m_button->setBackgroundColor(palette::kPanelButtonFace);
    m_button->addTarget(Control::TouchUpInside, [this](Control&) { item0pressed(); });
    panel->addSubview(m_button);
    m_product = new LOGINDropDownList(RectF(105, 10, 190, 35));
    m_product->setShowDeleteBtn(false);
    m_product->textField()->setEnabled(false);
    m_product->textField()->setAlpha(0.6);
    m_product->setDelegate(this);
    panel->addSubview(m_product);
    setView(root);
}

void CqtKaiTong::showSelfView()
{
    m_keys.setActive(true);
    setProductName();
    // Products another screen asked for may be missing: ask once.
    if (m_codeList.isEmpty())
        m_askedProducts = TradeCatalogue::Instance()->request12294("0", QByteArray::number(kCashProductRows));
}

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
    tradekit::showOrderConfirmation(m_confirm, this, QStringLiteral("澈泉通开通"), text);
}

void CqtKaiTong::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert != m_confirm.data() || index != 1)
        return;
    const QString code = m_product->textField()->text();
    QString registrar;
    for (const auto& record : TradeCatalogue::Instance()->ARRAY12294) {
        if (cashValue(record, u"1090") == code) {
            registrar = cashValue(record, u"1115");
            break;
        }
    }
    TradeCatalogue::Instance()->request12296(cashArg(registrar), cashArg(code), m_isSelected ? "1" : "0", "");
}

void CqtKaiTong::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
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

CashContractForm::CashContractForm(const QString& title, int pageRows) : m_title(title), m_pageRows(pageRows)
{
    setTitle(title);
}

Label* CashContractForm::addCaption(View* form, const QString& caption, qreal y)
{
    return tradekit::makeLabel(form, caption, RectF(15, y, 80, 40), 15);
}

LOGINDropDownList* CashContractForm::addChoice(View* form, const RectF& frame)
{
    auto* list = new LOGINDropDownList(frame);
    list->setShowDeleteBtn(false);
    list->textField()->setEnabled(false);
    list->textField()->setAlpha(0.6);
    list->setDelegate(this);
    form->addSubview(list);
    return list;
}

void CashContractForm::buildForm(View* root)
{
    auto* form = new View(RectF(0, 0, root->bounds().width(), 200));
    form->setBackgroundColor(palette::kFormPanelBackground);
    root->addSubview(form);
    m_list = new CashContractListView(RectF(0, 200, root->bounds().width(), root->bounds().height() - 200), this,
                                      m_pageRows);
    root->addSubview(m_list);
    m_button = new Button(Button::Type::RoundedRect, RectF(20, 155, 280, 35));
    m_button->setTitleColor(palette::kPanelButtonText);
    m_button->setBackgroundColor(palette::kPanelButtonFace);
    m_button->addTarget(Control::TouchUpInside, [this](Control&) { item0pressed(); });
    form->addSubview(m_button);
    buildFields(form);
    // The drop-downs over the form's other rows.
    for (View* sub : form->subviews()) {
        if (dynamic_cast<LOGINDropDownList*>(sub))
            form->bringSubviewToFront(sub);
    }
    root->bringSubviewToFront(form);
}

QList<const ListNormal*> CashContractForm::records()
{
    return stockListRows(TradeCatalogue::Instance()->LIST12300);
}

QString CashContractForm::recordValue(int row, QStringView tag)
{
    const QList<const ListNormal*> rows = records();
    return row >= 0 && row < rows.size() ? cashValue(*rows.at(row), tag) : QString();
}

void CashContractForm::loadSelfView()
{
    auto* root = tradekit::makeScreenView(palette::kScreenBackground);
    buildForm(root);
    setView(root);
}

void CashContractForm::showSelfView()
{
    m_list->requestListData(0, m_pageRows);
}

void CashContractForm::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    m_code->textField()->setText(QString());
    m_code->setSelectedRow(0);
    m_code->setList({});
    m_code->setShowList(false);
    m_list->clearViewData();
}

// ----- CqtStatusMainten

CqtStatusMainten::CqtStatusMainten() : CashContractForm(QStringLiteral("修改汀兰盈"), 5)
{
    setObjectName(QStringLiteral("CqtStatusMainten"));
}

void CqtStatusMainten::buildFields(View* form)
{
    addCaption(form, QStringLiteral("产品代码:"), 10);
    addCaption(form, QStringLiteral("产品名称:"), 55);
    addCaption(form, QStringLiteral("合约状态:"), 100);
    m_name = cashField(form, RectF(105, 58, 190, 35), false);
    m_status = addChoice(form, RectF(105, 103, 190, 35));
    m_code = addChoice(form, RectF(105, 13, 190, 35));
    m_button->setTitle(QStringLiteral("申  请"));
}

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
    if (&list != m_code.data())
        return;
    m_selectrow = indexPath.row;
    m_name->setText(m_nameList.value(m_selectrow));
}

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
    tradekit::showOrderConfirmation(m_confirm, this, QStringLiteral("澈泉通状态维护"), text);
}

void CqtStatusMainten::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert != m_confirm.data() || index != 1)
        return;
    const int row = m_code->selectedRow();
    const QByteArray status = m_status->textField()->text() == kCashNormal ? "0" : "1";
    // The change carries no date (1023) and the amount 0 (1737).
    TradeCatalogue::Instance()->request12304({.contract = cashArg(recordValue(row, u"1042")), .state = status,
        .endDate = "", .reservedAmount = "0", .serial = cashArg(recordValue(row, u"1800"), 99),
        .fundCode = cashArg(recordValue(row, u"1090"))});
}

void CqtStatusMainten::responseC(int number, const QVariant& userobj)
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
    setTitle(contractPageTitle(QStringLiteral("查询汀兰盈"), total, m_list->pos(), kPageRows));
}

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
        const ListNormal& record = *rows.at(row);
        for (int c = 0; c < pair.fields->size(); ++c) {
            const QString& tag = pair.fields->at(c);
            const QString title = pair.headers->value(c);
            for (int i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i) {
                if (record.WTHead.at(i) != tag)
                    continue;
                QString value = record.WTField.at(i);
                if (tag == u"1028" || title == u"币种")
                    value = TradeHelper::Instance()->getCurrencyName(value);
                text += title + QStringLiteral(": ") + value + u'\n';
            }
        }
    }
    m_detail = new AlertView(QStringLiteral("信息"), text, nullptr, QStringLiteral("返回"));
    m_detail->show();
}

// ----- CashCancelMonthContract

CashCancelMonthContract::CashCancelMonthContract()
    : CashContractForm(QStringLiteral("取消汀兰盈"), 10), m_submission(*this, this, 0)
{
    setObjectName(QStringLiteral("CashCancelMonthContract"));
    m_submission.setTexts({QStringLiteral("  委托请求提交中，请稍后......"), QString(), QString()});
}

void CashCancelMonthContract::buildFields(View* form)
{
    addCaption(form, QStringLiteral("登记公司:"), 10);
    addCaption(form, QStringLiteral("产品代码:"), 55);
    addCaption(form, QStringLiteral("产品份额:"), 100);
    m_company = cashField(form, RectF(105, 13, 190, 35), false);
    m_share = cashField(form, RectF(105, 103, 190, 35), false);
    m_name = new Label(RectF(236, 58, 80, 35));
    m_name->setTextColor(palette::kFormText);
    m_name->setFont(Fonts::systemFont(14));
    m_name->setNumberOfLines(0);
    form->addSubview(m_name);
    m_code = addChoice(form, RectF(105, 58, 126, 35));
    m_button->setTitle(QStringLiteral("取  消"));
}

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
    if (m_submission.isPending())
        return;
    if (m_code->textField()->text().isEmpty()) {
        cashNotice(QStringLiteral("  产品代码必须填写。"));
        return;
    }
    const QString text = QStringLiteral("登记公司：%1\n产品代码：%2\n产品份额：%3\n分红日前解约当季只能享受活期利率\n\n   是否取消？\n")
                             .arg(m_company->text(), m_code->textField()->text(), m_share->text());
    tradekit::showOrderConfirmation(m_confirm, this, QStringLiteral("取消汀兰盈"), text);
}

void CashCancelMonthContract::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_confirm.data()) {
        if (index != 1 || m_submission.isPending())
            return;
        m_share->resignFirstResponder();
        // The choice may stand on a contract the last list no longer has.
        if (m_selectrow >= records().size())
            return;
        m_submission.place([this] {
            return TradeCatalogue::Instance()->request12306(cashArg(recordValue(m_selectrow, u"1042")),
                                                            cashArg(recordValue(m_selectrow, u"1800"), 99),
                                                            cashArg(recordValue(m_selectrow, u"1090")), kCancelType);
        });
        return;
    }
    if (&alert == m_sendmsg.data()) {
        m_list->requestListData(m_list->pos(), m_pageRows);
        return;
    }
    m_submission.waitingAlertClosed(alert, false);
}

void CashCancelMonthContract::setViewTitleV(int total, int page)
{
    Q_UNUSED(page);
    setTitle(contractPageTitle(m_title, total, m_list->pos(), m_pageRows));
}

void CashCancelMonthContract::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == 12307 && catalogue->TYPE12306 == kCancelType) {
        if (!m_submission.settle())
            return;
        m_share->setText(QString());
        m_sendmsg = new AlertView(QStringLiteral("提示信息"), catalogue->str12306No1042, this, QStringLiteral("返回"));
        m_sendmsg->show();
    } else if (number == 12306 && catalogue->TYPE12306 == kCancelType) {
        if (m_submission.settle())
            cashNotice(TradeDataEngine::Instance()->Str21009);
    } else if (number == 12301 && isviewupdate()) {
        setProductName();
    }
}

/*
 * Maps menu titles to the list types of the repurchase list, and runs the form for a new
 * repurchase order. On each appearance the form fills itself from the product row chosen earlier
 * and asks for the available funds, which arrive later in formReply. The button checks the amount
 * and asks for confirmation, sendOrder builds request 12192 from the fields, and formReply shows
 * the result. The row index must be set before showSelfView, because fillProduct reads it there.
 */
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// One list type and the titles that open it. An initializer_list does not own its strings, so
// these rows belong in the static table below and should not be built at run time and copied.
struct RepurchaseTitles {
    int listType;
    std::initializer_list<const char16_t*> titles;
};

// In the order they are compared.
const RepurchaseTitles kRepurchaseTitles[] = {
    {0, {u"新开回购", u"回购申报"}},
    {28, {u"撤单"}},
    {1, {u"提前购回"}},
    {3, {u"不再续做", u"续约终止"}},
    {4, {u"不再续做预约", u"续约终止预约"}},
    {2, {u"提前购回预约", u"大额提前购回预约", u"预约提前购回"}},
    {29, {u"续做变更"}},
    {19, {u"提前购回预约撤单", u"大额提前购回预约撤单"}},
    {5, {u"当日委托", u"委托查询"}},
    {6, {u"历史委托", u"历史委托查询"}},
    {7, {u"成交查询", u"历史成交"}},
    {9, {u"未到期查询"}},
    {20, {u"质押券查询", u"质押券明细查询"}},
};

// The texts are, in order, for waiting, for the time-out and for a request already sent. The
// static is built on the first call and lives until the program ends, so the reference handed to
// the base form stays valid.
const tradekit::OrderTexts& repurchaseOrderTexts()
{
    static const tradekit::OrderTexts texts{QStringLiteral("  委托请求提交中，请稍后......"),
                                            QStringLiteral("请求超时，请查看委托查询，确认是否成功提交"),
                                            QStringLiteral("委托请求已发送，请查看委托查询，确认是否成功提交")};
    return texts;
}

Label* orderLabel(View* parent, const QString& text, const RectF& frame, TextAlignment alignment)
{
    Label* label = tradekit::makeLabel(parent, text, frame, 15, false);
    label->setTextAlignment(alignment);
    return label;
}

TextField* orderField(View* parent, const RectF& frame)
{
    return tradekit::makeFormField(parent, frame, {.editable = false, .alpha = 0.6, .shrinks = false});
}

} // namespace

// ----- RepurchaseMenu

RepurchaseMenu::RepurchaseMenu()
    : LabelMenuController(QStringLiteral("报价回购"),
                          {QStringLiteral("新开回购"), QStringLiteral("提前购回"), QStringLiteral("不再续做"),
                           QStringLiteral("不再续做预约"), QStringLiteral("提前购回预约"),
                           QStringLiteral("提前购回预约撤单"), QStringLiteral("当日委托"), QStringLiteral("历史委托"),
                           QStringLiteral("未到期查询"), QStringLiteral("质押券查询")})
{
    setObjectName(QStringLiteral("RepurchaseMenu"));
}

// Whole titles are compared, so 不再续做 gives 3 and 不再续做预约 gives 4 although one begins with the
// other. A title in no group gives -1 and menuEnter then does nothing, so a new menu row needs its
// title in the table too.
int RepurchaseMenu::listTypeOf(const QString& title)
{
    if (title == u"报价回购电子签约")
        return -1;
    for (const RepurchaseTitles& group : kRepurchaseTitles) {
        for (const char16_t* t : group.titles) {
            if (title == QStringView(t))
                return group.listType;
        }
    }
    return -1;
}

void RepurchaseMenu::menuEnter(const QString& label)
{
    const int listType = listTypeOf(label);
    if (listType >= 0)
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kPriceRepurchaseList, listType);
}

// ----- PriceRepurchase

PriceRepurchase::PriceRepurchase()
    : tradekit::TradeForm(QStringLiteral("PriceRepurchase"), QString(), kResultSeconds, repurchaseOrderTexts())
{
    // The background spans the screen below the navigation bar.
    setGeometry({.belowNavigationBar = true});
}

PriceRepurchase::~PriceRepurchase() = default;

// An invalid or null value keeps the earlier index. The range is checked in fillProduct, against
// the product list as it stands when the form appears.
void PriceRepurchase::setIndexSelectedRow(const QVariant& row)
{
    if (row.isValid() && !row.isNull())
        m_index = row.toInt();
}

void PriceRepurchase::buildForm(View* root)
{
    const RectF screen = Screen::main().bounds();
    const qreal labelX = 10;
    const qreal fieldX = 100;
    const qreal fieldW = 200;
    orderLabel(root, QStringLiteral("产品代码"), RectF(labelX, 10, 85, 30), TextAlignment::Left);
    m_code = orderField(root, RectF(fieldX, 10, fieldW, 30));
    orderLabel(root, QStringLiteral("股东代码"), RectF(labelX, 50, 85, 30), TextAlignment::Left);
    orderLabel(root, QStringLiteral("可用余额"), RectF(labelX, 90, 85, 30), TextAlignment::Left);
    m_funds = orderField(root, RectF(fieldX, 90, fieldW, 30));
    orderLabel(root, QStringLiteral("买入单位"), RectF(labelX, 130, 85, 30), TextAlignment::Left);
    m_unit = orderLabel(root, QString(), RectF(fieldX, 130, fieldW, 30), TextAlignment::Center);
    orderLabel(root, QStringLiteral("买入金额"), RectF(labelX, 170, 85, 30), TextAlignment::Left);
    m_amount = addStepField(root, RectF(fieldX, 170, fieldW, 30), tradekit::FieldInput::Whole, 0, 10, this);
    // The text is cleared after the value is set, so the field starts blank whatever the value
    // wrote there; iconAction takes a blank text as no amount.
    m_amount->setCurValue(0);
    m_amount->textField()->setText(QString());

    auto* box = new Button(Button::Type::Custom, RectF(fieldX, 214, 22, 23));
    box->setImage(Image::named(QStringLiteral("Btn_unSelected.png")));
    box->setImage(Image::named(QStringLiteral("Btn_Selected.png")), Button::Selected);
    box->addTarget(Control::TouchUpInside, [this](Control&) { toggleRenewal(); });
    root->addSubview(box);
    m_renew = box;
    orderLabel(root, QStringLiteral("自动续做"), RectF(fieldX + 30, 210, 100, 30), TextAlignment::Left);

    addSubmitButton(root, QStringLiteral("确定"), RectF(120, 250, 80, 40), false);

    auto* line = new View(RectF(0, 302, screen.width(), 1));
    line->setBackgroundColor(palette::kMenuSeparator);
    root->addSubview(line);
    // Returns the value label, which fillProduct writes to later. Captions end at 130 and values
    // start at 140, which keeps the two columns aligned.
    const auto pair = [&](const QString& caption, qreal y) {
        orderLabel(root, caption, RectF(0, y, 130, 26), TextAlignment::Right);
        return orderLabel(root, QString(), RectF(140, y, 170, 26), TextAlignment::Left);
    };
    m_name = pair(QStringLiteral("证  券  名  称 :"), 312);
    m_term = pair(QStringLiteral(" 期  限 :"), 342);
    m_rate = pair(QStringLiteral("到期利率:"), 372);
    m_early = pair(QStringLiteral("提前终止利率:"), 402);

    // Added last: its list opens over the rows below.
    auto* accounts = new EntrustDropDownList(RectF(fieldX, 50, fieldW, 30));
    accounts->textField()->setPlaceholder(QStringLiteral("请选择"));
    accounts->setDelegate(this);
    root->addSubview(accounts);
    m_accounts = accounts;
}

void PriceRepurchase::showSelfView()
{
    setTitle(QStringLiteral("新开回购"));
    fillProduct();
    // The funds stay blank until reply 12329 comes, so an old balance is not taken for the current
    // one.
    m_funds->setText(QString());
    TradeCatalogue::Instance()->request12328();
}

// Works in a fixed order: reset, copy the chosen row's values by tag, pick the account, set the
// renewal box. The account depends on the 1021 value and so waits for the end of the loop,
// wherever that column stands in the row. An index outside the list leaves the product fields
// blank and the step at 10.
void PriceRepurchase::fillProduct()
{
    // Every product field starts empty: nothing of the previous product stays.
    m_code->setText(QString());
    for (Label* label : {m_unit.data(), m_name.data(), m_term.data(), m_rate.data(), m_early.data()})
        label->setText(QString());
    m_str1021.clear();
    m_amount->setIncrement(10);
    m_renew->setSelected(false);
    m_renew->setEnabled(false);
    bool renews = false;
    const QList<WTTableList>& products = TradeCatalogue::Instance()->LIST12190;
    if (m_index >= 0 && m_index < products.size()) {
        const ListNormal& row = products.at(m_index);
        // Heads and fields are paired by position; stopping at the shorter list keeps both reads
        // in range.
        for (int i = 0; i < row.WTHead.size() && i < row.WTField.size(); ++i) {
            const QString& tag = row.WTHead.at(i);
            const QString& value = row.WTField.at(i);
            if (tag == u"1036")
                m_code->setText(value);
            else if (tag == u"1037")
                m_name->setText(value);
            else if (tag == u"1683")
                m_rate->setText(value);
            else if (tag == u"1684")
                m_early->setText(value);
            else if (tag == u"1686")
                m_term->setText(value);
            else if (tag == u"1021")
                m_str1021 = value;
            else if (tag == u"1383") {
                m_unit->setText(value);
                // The buying unit is also the step of the amount field: a unit of 1000 makes the
                // step 1000.
                m_amount->setIncrement(value.toInt());
            } else if (tag == u"1688") {
                renews = value == u"1";
            }
        }
    }
    // The shareholder account of the product's market, else the first.
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    m_accounts->setList(engine->GDYD1019All);
    if (!engine->GDYD1019All.isEmpty()) {
        int chosen = 0;
        // GDYD1021 and the account list are matched by position: with markets {A, B}, product
        // market B gives row 1. An unknown market gives -1, and an index past the account list is
        // refused too; both fall back to row 0.
        const int match = int(engine->GDYD1021.indexOf(m_str1021));
        if (match >= 0 && match < engine->GDYD1019All.size())
            chosen = match;
        m_accounts->setSelectedRow(chosen);
        m_accounts->textField()->setText(engine->GDYD1019All.at(chosen));
    }
    // A product that may renew starts with the box ticked and free to change. For others it stays
    // unticked and disabled, so sendOrder sends "0".
    if (renews) {
        m_renew->setSelected(true);
        m_renew->setEnabled(true);
    }
}

void PriceRepurchase::toggleRenewal()
{
    if (m_renew && m_renew->isEnabled())
        m_renew->setSelected(!m_renew->isSelected());
}

void PriceRepurchase::viewWillDisappear(bool animated)
{
    tradekit::TradeForm::viewWillDisappear(animated);
    // The view pointers are null until buildForm has run, and again once a view is gone, hence the
    // tests.
    if (m_amount)
        m_amount->textField()->setText(QString());
    if (m_accounts && m_accounts->showList())
        m_accounts->setShowList(false);
}

void PriceRepurchase::iconAction()
{
    // While an order is pending the button does nothing, so a second tap cannot start another.
    if (m_submission.isPending())
        return;
    const QString amount = m_amount->textField()->text();
    if (amount.isEmpty()) {
        tradekit::showNotice(QStringLiteral("  买入金额必须填写。"));
        return;
    }
    // This text is only for reading: sendOrder takes its values from the fields again, so a
    // changed or added order value has to be handled in both places.
    const QString text = QStringLiteral("股东账号：") + m_accounts->textField()->text() + u'\n' +
                         QStringLiteral("产品代码：") + m_code->text() + u'\n' + QStringLiteral("产品名称：") +
                         m_name->text() + u'\n' + QStringLiteral("可用额度：") + m_funds->text() + u'\n' +
                         QStringLiteral("买入金额：") + amount + u'\n' + QStringLiteral("   是否交易？") + u'\n';
    confirm(QStringLiteral("委托确认信息"), text);
}

bool PriceRepurchase::sendOrder()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int row = m_accounts->selectedRow();
    // The list shows GDYD1019All but the order carries the GDYD1019 entry at the same row, so the
    // two must keep the same order. A row out of range gives an empty account.
    const QString account = row >= 0 && row < engine->GDYD1019.size() ? engine->GDYD1019.at(row) : QString();
    // The limit of 19 counts GB18030 bytes, not characters: 19 digits come to 19 bytes, while ten
    // two-byte Chinese characters already come to 20.
    const auto fit = [](const QString& text) { return tradekit::fitGB18030Bytes(text, 19); };
    // The end date (1023) is not asked of the customer: it goes empty.
    const bool ok = TradeCatalogue::Instance()->request12192({.accountType = fit(m_str1021),
        .shareholderAccount = fit(account), .code = fit(m_code->text()), .tag1683 = fit(m_rate->text()),
        .quantity = fit(m_amount->textField()->text()), .autoRenew = m_renew->isSelected() ? "1" : "0",
        .tag1684 = fit(m_early->text()), .endDate = ""});
    // Cleared only after the request has read it, and whether or not the request succeeded, so
    // another order needs the amount typed again.
    m_amount->setCurValue(0);
    m_amount->textField()->setText(QString());
    return ok;
}

QString PriceRepurchase::refusalText()
{
    return repurchase::takeRefusal();
}

// Reply 12329 carries the funds, written only while isviewupdate() holds and the field exists.
// Replies 12192 and 12193 both concern the order: orderAccepted decides whether the success text
// is shown, and its second argument is true just for 12193. Other numbers are ignored.
void PriceRepurchase::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == 12329) {
        if (isviewupdate() && m_funds)
            m_funds->setText(catalogue->KYZJ1078);
        return;
    }
    if ((number == 12192 || number == 12193) && orderAccepted(true, number == 12193))
        showResult(tradekit::successText(catalogue->BJHG1042));
}

// The choice is not stored here: sendOrder asks the list for its selected row when the order goes
// out.
void PriceRepurchase::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    if (list.listView())
        list.listView()->reloadData();
}

// The delegate interface asks for this method; nothing else on the form has to follow a step of
// the amount.
void PriceRepurchase::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(field);
    Q_UNUSED(updown);
}

/*
 * Picks the rows of the cash-product menu by firm code and opens what a tapped row stands for. The
 * constructor runs the code through variantOf() and rowsOf() once and hands the rows to the label
 * menu. A tap comes back as the label's text; menuEnter() looks it up in kCashMenuRoutes and
 * switches the screen, or shows the agreement, whose acceptance arrives in clickedButtonAtIndex().
 * The label text is the only link between rows and routes, so both tables must spell it alike.
 */
#include "ui/trade-wealth/CashInvestmentMenu.h"

#include "market/engine/DataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/TradeKitSupport.h"

#ifndef QNV_CASH_MENU_VARIANTS
// An override must be a quoted string literal, as variantMapping() puts it into QStringLiteral.
#define QNV_CASH_MENU_VARIANTS ""
#endif

namespace {

using namespace tradeslot;

// A label, the screen it opens and the list type it hands over (-1: none).
// What a row does: open its screen, or (基金账户开户) ask for the fund
// account agreement first.
enum class CashMenuAct { Open, FundAccount };

struct CashMenuRoute {
    const char16_t* label;
    // Not read for FundAccount, which goes to a fixed screen once the agreement is accepted.
    int slot = 0;
    int listType = -1;
    CashMenuAct act = CashMenuAct::Open;
};

// Searched from the top, the first equal label winning. Labels of different row sets can share a
// target: 澈泉通解约, 蔚禾通注销 and 产品解约 open kPriceRepurchaseList with type 18.
constexpr CashMenuRoute kCashMenuRoutes[] = {
    {u"基金账户开户", 0, -1, CashMenuAct::FundAccount},
    {u"澈泉通额度设置", kCashOpening},
    {u"设置保留额度", kCashOpening},
    {u"保留额度设置", kCashOpening},
    {u"开通汀兰盈", kCashOpening},
    {u"修改汀兰盈", kCashContractStatus},
    {u"澈泉通信息查询", kCashContractInfo},
    {u"增值计划查询", kCashContractInfo},
    {u"查询汀兰盈", kCashContractInfo},
    {u"取消汀兰盈", kCashContractCancel},
    {u"澈泉通签约", kCashRegister},
    {u"蔚禾通登记", kCashRegister},
    {u"产品登记", kCashRegister},
    {u"预约取款", kNewReservedWithdrawal},
    {u"产品取款", kNewReservedWithdrawal},
    {u"电子签名约定书", kPriceRepurchaseList, 15},
    {u"电子合同", kPriceRepurchaseList, 17},
    {u"签署电子合同", kPriceRepurchaseList, 17},
    {u"澈泉通修改", kPriceRepurchaseList, 13},
    {u"蔚禾通修改", kPriceRepurchaseList, 13},
    {u"产品修改", kPriceRepurchaseList, 13},
    {u"澈泉通解约", kPriceRepurchaseList, 18},
    {u"蔚禾通注销", kPriceRepurchaseList, 18},
    {u"产品解约", kPriceRepurchaseList, 18},
    {u"预约取款撤单", kPriceRepurchaseList, 14},
    {u"产品取款撤单", kPriceRepurchaseList, 14},
    {u"澈泉通查询", kPriceRepurchaseList, 22},
    {u"蔚禾通份额查询", kPriceRepurchaseList, 22},
    {u"产品查询", kPriceRepurchaseList, 22},
    {u"产品委托查询", kPriceRepurchaseList, 21},
    {u"蔚禾通赎回", kPriceRepurchaseList, 27},
    {u"蔚禾通赎回撤单", kFundQueries, 3},
    {u"当日委托查询", kFundQueries, 6},
    {u"历史委托查询", kFundQueries, 7},
};

constexpr int kFundAccountOpening = 26;

QStringList cashMenuLabels(std::initializer_list<const char16_t*> labels)
{
    QStringList out;
    for (const char16_t* label : labels)
        out.append(QString::fromUtf16(label));
    return out;
}

} // namespace

CashInvestmentMenu::CashInvestmentMenu()
    : LabelMenuController(QStringLiteral("汀兰盈"), rowsOf(variantOf(DataEngine::Instance()->flag, variantMapping())))
{
    setObjectName(QStringLiteral("CashInvestmentMenu"));
}

QString& CashInvestmentMenu::variantMapping()
{
    static QString mapping = QStringLiteral(QNV_CASH_MENU_VARIANTS);
    return mapping;
}

// The first entry naming the firm code decides. With "1001=A, 1002=none", 1001 gets A, 1002 gets
// None because its name is no letter of the table, and 1003, named nowhere, gets D. Blanks around
// code and name are ignored, but the letters are case-sensitive: "a" gives None.
CashInvestmentMenu::Variant CashInvestmentMenu::variantOf(const QString& firmCode, const QString& mapping)
{
    static const QList<std::pair<QString, Variant>> names = {
        {QStringLiteral("A"), Variant::A}, {QStringLiteral("B"), Variant::B}, {QStringLiteral("C"), Variant::C},
        {QStringLiteral("D"), Variant::D}, {QStringLiteral("E"), Variant::E}, {QStringLiteral("F"), Variant::F},
        {QStringLiteral("G"), Variant::G}};
    for (const QString& entry : mapping.split(u',', Qt::SkipEmptyParts)) {
        if (entry.section(u'=', 0, 0).trimmed() != firmCode)
            continue;
        const QString name = entry.section(u'=', 1).trimmed();
        for (const auto& [letter, variant] : names) {
            if (letter == name)
                return variant;
        }
        return Variant::None;
    }
    return Variant::D;
}

// Every variant has its own case and there is no default, so a compiler can warn about a new
// enumerator left out here.
QStringList CashInvestmentMenu::rowsOf(Variant variant)
{
    switch (variant) {
    case Variant::A:
        return cashMenuLabels({u"澈泉通额度设置", u"澈泉通份额查询", u"澈泉通解约", u"预约取款", u"预约取款撤单",
                               u"其他相配套功能"});
    case Variant::B:
        return cashMenuLabels({u"设置保留额度", u"协议状态设置", u"澈泉通信息查询", u"超额取款预约", u"澈泉通解约"});
    case Variant::C:
        return cashMenuLabels({u"保留额度设置", u"增值计划解除", u"晏嘉丰取款预约", u"晏嘉丰预约查询",
                               u"增值计划查询"});
    case Variant::D:
        return cashMenuLabels({u"基金账户开户", u"电子签名约定书", u"电子合同", u"开通汀兰盈", u"取消汀兰盈",
                               u"修改汀兰盈", u"查询汀兰盈"});
    case Variant::E:
        return cashMenuLabels({u"澈泉通签约", u"澈泉通解约", u"澈泉通修改", u"澈泉通查询", u"预约取款",
                               u"预约取款撤单"});
    case Variant::F:
        return cashMenuLabels({u"签署电子合同", u"蔚禾通登记", u"蔚禾通注销", u"蔚禾通修改", u"蔚禾通份额查询",
                               u"蔚禾通赎回", u"蔚禾通赎回撤单", u"预约取款", u"预约取款撤单", u"当日委托查询",
                               u"历史委托查询"});
    case Variant::G:
        return cashMenuLabels({u"电子签名约定书", u"电子合同", u"产品登记", u"产品修改", u"产品解约", u"产品取款",
                               u"产品取款撤单", u"产品查询", u"产品委托查询"});
    case Variant::None:
        break;
    }
    return {};
}

void CashInvestmentMenu::menuEnter(const QString& label)
{
    for (const CashMenuRoute& route : kCashMenuRoutes) {
        if (label != QStringView(route.label))
            continue;
        // The agreement test comes before the list type: the fund account row has type -1 and
        // would otherwise switch to slot 0.
        if (route.act == CashMenuAct::FundAccount)
            startAlert();
        else if (route.listType < 0)
            WTViewControllerMgr::Instance()->switchCurView(route.slot);
        else
            WTViewControllerMgr::Instance()->switchCurView(route.slot, route.listType);
        return;
    }
}

void CashInvestmentMenu::startAlert()
{
    // A repeated request replaces the agreement still showing. It is closed with index 0, the
    // refusal, so it cannot count as accepted.
    if (m_newalert)
        m_newalert->dismissWithClickedButtonIndex(0, false);
    m_newalert = new AlertView(QStringLiteral("风险提示协议"), tradekit::fundAgencyAgreementText(tradekit::brokerName()),
                               this, QStringLiteral("取消"), {QStringLiteral("同意")});
    m_newalert->show();
}

// Index 1 is 同意, the button after 取消. The identity test keeps the answers of other alerts from
// opening the account form.
void CashInvestmentMenu::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_newalert.data() && index == 1)
        WTViewControllerMgr::Instance()->switchCurView(kPriceRepurchaseList, kFundAccountOpening);
}

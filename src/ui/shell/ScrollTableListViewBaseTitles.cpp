// The grid list's services that depend on the market: the page title of a
// list kind, the market-hours gate, and the real-time commentary prompt.

#include "ui/shell/ScrollTableListViewBase.h"

#include "ui/shell/RealInfoPrompt.h"

namespace {

// The view type whose index and plate lists carry their short titles.
constexpr int kShortTitleViewType = 1001;

} // namespace

// The name follows from the list kind in m_row. Kinds 101 and 105 also look at m_viewType, and a
// kind without an entry gets the general word for "name" instead of an empty title.
QString ScrollTableListViewBase::getTitleNameStr() const
{
    switch (m_row) {
    case 0: return QStringLiteral("沪深A股");
    case 1: return QStringLiteral("中小板块");
    case 2: return QStringLiteral("沪深B股");
    case 3: return QStringLiteral("沪深权证");
    case 8: return QStringLiteral("退市整理");
    case 9: return QStringLiteral("风险警示");
    // Full-width Ａ and Ｂ in these four.
    case 11: return QStringLiteral("上证Ａ股");
    case 12: return QStringLiteral("上证Ｂ股");
    case 13: return QStringLiteral("上证国债");
    case 14: return QStringLiteral("上证基金");
    case 15: return QStringLiteral("ETF基金");
    case 16: return QStringLiteral("LOF基金");
    case 17: return QStringLiteral("上证重指");
    case 21: return QStringLiteral("深证Ａ股");
    case 22: return QStringLiteral("深证Ｂ股");
    case 23: return QStringLiteral("深证国债");
    case 24: return QStringLiteral("深证基金");
    case 25: return QStringLiteral("创业板");
    case 26: return QStringLiteral("沪深300");
    case 27: return QStringLiteral("特定指数");
    case 28: return QStringLiteral("深三板");
    case 29: return QStringLiteral("中关村三板");
    case 30: return QStringLiteral("香港指数");
    case 31: return QStringLiteral("国企股");
    case 32: return QStringLiteral("红筹股");
    case 33: return QStringLiteral("蓝筹股");
    case 34: return QStringLiteral("AH股");
    case 35: return QStringLiteral("香港主板");
    case 36: return QStringLiteral("香港权证");
    case 37: return QStringLiteral("香港债券");
    case 38: return QStringLiteral("香港信托");
    case 101:
        return m_viewType == kShortTitleViewType ? QStringLiteral("沪深指数") : QStringLiteral("大盘指数");
    case 102: return QStringLiteral("全球指数");
    case 103: return QStringLiteral("股指/期货");
    case 104: return QStringLiteral("全球外汇");
    case 105:
        return m_viewType == kShortTitleViewType ? QStringLiteral("板块") : QStringLiteral("板块监测");
    case 106: return QStringLiteral("最新浏览");
    case 107: return QStringLiteral("我的自选");
    case 108: return QStringLiteral("中证指数");
    case 109: return QStringLiteral("人民币外汇");
    case 110: return QStringLiteral("国际贵金属");
    case 204: return QStringLiteral("盈利预期");
    case 207: return QStringLiteral("港股通");
    case 20296: return QStringLiteral("正股关联");
    default: return QStringLiteral("名称");
    }
}

// Tells whether the list of this kind should refresh now, with three outcomes: the kinds listed
// first follow checkUpdateStatus(1), kinds 30 to 38 answer false, and the rest answer true at any
// hour. So kind 25 depends on the hours, 31 gives false and 107 gives true.
bool ScrollTableListViewBase::checkIsUpdateStatus() const
{
    const bool tradingHours = checkUpdateStatus(1);
    const int kind = m_row;
    // The ranges leave gaps on purpose of the result: kinds 15, 16 and 27 to 29 are not in them
    // and fall through to true. A new kind does the same unless it is added here.
    if ((kind >= 0 && kind <= 3) || (kind >= 11 && kind <= 14) || kind == 17
        || (kind >= 21 && kind <= 26) || kind == 101)
        return tradingHours;
    if (kind >= 30 && kind <= 38)
        return false;
    return true;
}

// The timer is handed on unchanged to refreshStockRelInfo, which lets RealInfoPrompt do the
// polling with this list as its host.
void ScrollTableListViewBase::responseUpdate(Timer& timer)
{
    refreshStockRelInfo(timer);
}

void ScrollTableListViewBase::refreshStockRelInfo(Timer& timer)
{
    RealInfoPrompt::poll(*this, timer);
}

// kind has no effect on what is shown. m_popRealInfoAlert is the state shared with
// clickedButtonAtIndex, which passes the same member on together with the pressed alert.
void ScrollTableListViewBase::responseStockRelInfo(int kind)
{
    Q_UNUSED(kind);
    RealInfoPrompt::showNewItem(*this, this, m_popRealInfoAlert);
}

// RealInfoPrompt needs both the remembered prompt and the alert that was pressed, so both are
// passed with the button index.
void ScrollTableListViewBase::clickedButtonAtIndex(AlertView& alert, int index)
{
    RealInfoPrompt::buttonClicked(m_popRealInfoAlert, alert, index);
}

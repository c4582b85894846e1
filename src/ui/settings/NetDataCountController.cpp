/*
 * Shows traffic tallies in two sections of one row each, and brings them up to date by drawing
 * them. cellForRow() calls sectionTexts(), which moves the engine's pending byte counts into
 * engine->netdata and formats the result, so a reload is what refreshes the figures. Clearing runs
 * from done() through the alert to clickedButtonAtIndex(), which empties and saves the tallies
 * before it reloads the table. Saving on the timer is separate from drawing.
 */
#include "ui/settings/NetDataCountController.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ScreenNavigation.h"

namespace {

// Adding 0.5 before the cast, which cuts off the fraction, rounds to the nearest whole number:
// 12.4 gives 12 and 12.5 gives 13. This holds for values of zero or more, as tallies are.
int ndcKilobytes(double value)
{
    return int(value + 0.5);
}

// The engine's byte counters and the tallies of one network kind: section 0
// Wi-Fi, section 1 the mobile network.
struct NdcChannel {
    // These are member pointers, so one routine can serve both kinds. The first two apply to the
    // DataEngine, the others to its netdata.
    std::atomic<quint32> DataEngine::*sent;
    std::atomic<quint32> DataEngine::*received;
    void (NetDataCount::*count)(quint32& sent, quint32& received);
    double NetDataCount::*day;
    double NetDataCount::*month;
    double NetDataCount::*all;
};

// The position in this table is the section number, so its order must match the titles in
// titleForHeader().
const NdcChannel kNdcChannels[] = {
    {&DataEngine::wifi_sendDataTotal, &DataEngine::wifi_recvDataTotal, &NetDataCount::countWifiNetData,
     &NetDataCount::day_wifi_netdata, &NetDataCount::month_wifi_netdata, &NetDataCount::all_wifi_netdata},
    {&DataEngine::notwifi_sendDataTotal, &DataEngine::notwifi_recvDataTotal, &NetDataCount::countNotWifiNetData,
     &NetDataCount::day_notwifi_netdata, &NetDataCount::month_notwifi_netdata, &NetDataCount::all_notwifi_netdata},
};

} // namespace

NetDataCountController::NetDataCountController() = default;

QStringList NetDataCountController::sectionTexts(int section)
{
    DataEngine* engine = DataEngine::Instance();
    NetDataCount& counts = engine->netdata;
    // Any section other than 0 uses the second entry, which keeps the index inside the table.
    const NdcChannel& channel = kNdcChannels[section == 0 ? 0 : 1];
    // exchange(0) reads and clears in one atomic step, so bytes added by another thread at that
    // moment are either taken now or left for the next call. If 500 are pending, this call folds
    // 500 and the next one folds just what came since. A separate read and reset could lose bytes.
    quint32 sent = (engine->*channel.sent).exchange(0);
    quint32 received = (engine->*channel.received).exchange(0);
    (counts.*channel.count)(sent, received);
    // The tallies are read after the fold, so they include the bytes just taken. The order day,
    // month, total is the order of label tags 1 to 3 in cellForRow().
    return {QStringLiteral("本日流量:%1 KB").arg(ndcKilobytes(counts.*channel.day)),
            QStringLiteral("本月流量:%1 KB\n").arg(ndcKilobytes(counts.*channel.month)),
            QStringLiteral("流量总计:%1 KB\n").arg(ndcKilobytes(counts.*channel.all))};
}

void NetDataCountController::loadSelfView()
{
    const RectF bounds = Screen::main().bounds();
    const qreal s = TitleView::statusBarThickness();
    View* root = coverRoot(bounds, palette::kScreenBackground);
    showTitle(QStringLiteral("流量统计"));
    navigationItem()->setRightBarButtonItem(makeScreenNavBarItem(this, QStringLiteral("清空数据"),
                                                                 &NetDataCountController::done, SizeF(80, 32)));
    // The table ends at the y where the bottom bar starts. With a height of 568 and a status bar
    // of 20, both use 464.
    m_menuview = makeTable(root, RectF(0, 0, bounds.width(), bounds.height() - 84 - s), this,
                           {.style = TableView::Style::Grouped,
                            .rowHeight = kRowHeight,
                            .flushSeparators = true,
                            .selectable = false});
    loadBottomBar(root, bounds.height() - 84 - s, bounds.width(), false);
}

void NetDataCountController::viewWillAppear(bool animated)
{
    // The reload redraws the sections, which folds in the bytes counted since the last drawing.
    if (m_menuview)
        m_menuview->reloadData();
    ViewBaseController::viewWillAppear(animated);
}

void NetDataCountController::responseUpdate(Timer& timer)
{
    DataEngine* engine = DataEngine::Instance();
    // The timer is recognised by identity, since other timers may arrive here too. This step saves
    // and does not reload the table.
    if (&timer == engine->updatetimer(8) && isviewupdate())
        engine->netdatasave();
}

void NetDataCountController::done()
{
    // A second tap while the question is open does nothing. m_msg is a QPointer, so it also turns
    // null if the alert is destroyed without an answer.
    if (m_msg)
        return;
    auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("您确定要清空数据？"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    m_msg = alert;
    alert->show();
}

void NetDataCountController::cleartNetData()
{
    DataEngine* engine = DataEngine::Instance();
    engine->clearAllNetData();
    // Saving at once stores the cleared state without waiting for the next timer tick.
    engine->netdatasave();
}

void NetDataCountController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Answers from an alert other than the one done() opened are ignored. m_msg is then reset, so
    // that done() can ask again.
    if (&alert != m_msg.data())
        return;
    m_msg = nullptr;
    // Index 1 is the confirming button; every other index leaves the tallies alone.
    if (index == 1) {
        cleartNetData();
        if (m_menuview)
            m_menuview->reloadData();
    }
}

int NetDataCountController::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return 2;
}

int NetDataCountController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return 1;
}

QString NetDataCountController::titleForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    return section == 0 ? QStringLiteral("WIFI流量统计") : QStringLiteral("SIM卡流量统计");
}

TableViewCell* NetDataCountController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("Cell"), [&] {
        auto* made = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("Cell"));
        made->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // The labels are made once per cell and found again by tag when it is reused. They start
        // at y = 5, 40 and 75, each 35 high, so the last ends at 110 within the row height of 120.
        for (int tag = 1; tag <= 3; ++tag) {
            auto* label = new Label(RectF(0, 5 + (tag - 1) * 35, 280, 35));
            label->setTag(tag);
            label->setTextAlignment(TextAlignment::Center);
            label->setTextColor(palette::kPageText);
            label->setFont(Fonts::systemFont(15));
            label->setBackgroundColor(Qt::transparent);
            label->setNumberOfLines(0);
            made->contentView()->addSubview(label);
        }
        return made;
    });
    // This call has a side effect: it drains the pending counters of the section, so calling it
    // again for the same drawing would find just newer bytes.
    const QStringList texts = sectionTexts(indexPath.section);
    for (int tag = 1; tag <= 3; ++tag) {
        if (auto* label = dynamic_cast<Label*>(cell->contentView()->viewWithTag(tag)))
            label->setText(texts.value(tag - 1));
    }
    return cell;
}

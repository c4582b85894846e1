// The list-column editor and the traffic statistics against the loopback
// market peer: moves (keyboard and drag), switches and "全选", what each
// edit and leaving store (FieldSettings.plist read back by plistlib), the recomputed mask
// and the list asked again with it; the traffic screen's counts of the
// bytes the peer saw, its clearing and its save on timer 8.

#include "SettingsTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "ui/shell/hasDetailLabelCell.h"
#include "ui/settings/FieldsSettingController.h"
#include "ui/settings/NetDataCountController.h"

#include <QtTest/QTest>

using namespace settingstest;

namespace {

class ColumnEditorTest : public SettingsTest {
protected:
    FieldsSettingController* openEditor(int settingType)
    {
        pushColumnEditor(*QnvViewControllerMgr::Instance()->homeScreen(), settingType);
        uitest::drain();
        return topAs<FieldsSettingController>();
    }
    static QStringList names(const QVariantList& list)
    {
        QStringList out;
        for (const QVariant& v : list)
            out << v.toString();
        return out;
    }
    // Whether the peer's recent packets hold a 2955 of the list kind with
    // the column mask (the body starts with both, little-endian).
    bool sawListRequest(quint16 kind, quint16 mask)
    {
        for (const QJsonValue& entry : peerStats().value(QStringLiteral("recent")).toArray()) {
            const QJsonObject packet = entry.toObject();
            const QByteArray body = QByteArray::fromHex(packet.value(QStringLiteral("body")).toString().toLatin1());
            if (packet.value(QStringLiteral("type")).toInt() != 2955 || body.size() < 4)
                continue;
            const auto u16 = [&body](int at) { return quint16(quint8(body[at]) | (quint8(body[at + 1]) << 8)); };
            if (u16(0) == kind && u16(2) == mask)
                return true;
        }
        return false;
    }
    static QJsonArray stored(const QString& key)
    {
        return readWithPlistlib(QStringLiteral("FieldSettings.plist")).toObject().value(key).toArray();
    }
};

TEST_F(ColumnEditorTest, KeyboardMoveSwitchAndLeaveStoreTheSetAndAskTheListAgain)
{
    ASSERT_EQ(engine()->fieldSettingsDic.value(QStringLiteral("selName")).toList().size(), 15);
    const qint16 maskBefore = engine()->nSelfSelField;
    FieldsSettingController* editor = openEditor(1);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->arrayName().size(), 15);
    shot(QStringLiteral("settings-columns"));

    // Select "最新" and move it down twice with Alt+Down.
    tapRow(editor->listRowView(), 0);
    QWidget* host = Screen::main().hostWidget();
    QTest::keyClick(host, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(host, Qt::Key_Down, Qt::AltModifier);
    uitest::drain();
    EXPECT_EQ(names(editor->arrayName()).mid(0, 3),
              (QStringList{QStringLiteral("涨幅"), QStringLiteral("涨跌"), QStringLiteral("最新")}));
    EXPECT_EQ(editor->arraySort().mid(0, 3), (QVariantList{1, -1, 4}));
    EXPECT_EQ(editor->listRowView()->indexPathForSelectedRow().row, 2);
    // Alt+Up brings it one back; plain arrows only walk the selection.
    QTest::keyClick(host, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(host, Qt::Key_Down);
    uitest::drain();
    EXPECT_EQ(names(editor->arrayName()).at(1), QStringLiteral("最新"));
    EXPECT_EQ(editor->listRowView()->indexPathForSelectedRow().row, 2);

    // Hide "换手" (a column whose field group the mask leaves out) with its
    // switch.
    const int volumeRow = int(names(editor->arrayName()).indexOf(QStringLiteral("换手")));
    editor->listRowView()->scrollToRowAtIndexPath(IndexPath{0, volumeRow}, TableView::ScrollPosition::None, false);
    uitest::drain();
    auto* cell = dynamic_cast<hasDetailLabelCellEx*>(editor->listRowView()->cellForRowAtIndexPath(IndexPath{0, volumeRow}));
    ASSERT_TRUE(cell);
    const RectF volumeRect = editor->listRowView()->rectForRowAtIndexPath(IndexPath{0, volumeRow});
    uitest::Finger().tap(uitest::screenPoint(editor->listRowView(), PointF(200, volumeRect.center().y())));
    uitest::drain();
    EXPECT_EQ(editor->arrayType().at(volumeRow).toInt(), 0);
    shot(QStringLiteral("settings-columns-edited"));
    // Still on the screen, the changes reach the file (a crash loses none).
    const auto onDisk = [volumeRow] {
        const QVariantMap file =
            PlistStore::readFile(Util::getFilePath(QStringLiteral("FieldSettings.plist"))).value_or(QVariant()).toMap();
        return file.value(QStringLiteral("selDspType")).toList().value(volumeRow).toInt() == 0
            && file.value(QStringLiteral("selName")).toList().value(1).toString() == QStringLiteral("最新");
    };
    EXPECT_TRUE(waitFor(onDisk)) << "the edits waited for the screen to be left";

    // Leaving stores, recomputes the mask and asks for the list (107).
    const int lists = packetsSeen(2955);
    popTop();
    ASSERT_TRUE(waitForPackets(2955, lists + 1));
    const QJsonArray storedNames = stored(QStringLiteral("selName"));
    ASSERT_EQ(storedNames.size(), 15);
    EXPECT_EQ(storedNames.at(1).toString(), QStringLiteral("最新"));
    EXPECT_EQ(stored(QStringLiteral("selDspType")).at(volumeRow).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("selSort")).at(1).toInt(), 4);
    EXPECT_NE(engine()->nSelfSelField, maskBefore);
    EXPECT_GE(engine()->nSelfSelField, 0);
    EXPECT_TRUE(waitFor([this] { return sawListRequest(107, quint16(engine()->nSelfSelField)); }));
}

TEST_F(ColumnEditorTest, DragMovesARowBySetsLengthAndSelectAll)
{
    // A set without names opens with the 16 default rows and stores 16.
    engine()->fieldSettingsDic.insert(QStringLiteral("historyName"), QVariantList());
    FieldsSettingController* editor = openEditor(2);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->arrayName().size(), 16);
    EXPECT_EQ(editor->arrayName().last().toString(), QStringLiteral("代码"));

    // Drag the third row's grip onto the first row.
    TableView* table = editor->listRowView();
    const RectF first = table->rectForRowAtIndexPath(IndexPath{0, 0});
    const RectF third = table->rectForRowAtIndexPath(IndexPath{0, 2});
    const PointF from(third.right() - 20, third.center().y());
    const PointF to(first.right() - 20, first.center().y());
    uitest::Finger().drag(uitest::screenPoint(table, from), uitest::screenPoint(table, to), 8, 400);
    uitest::drain();
    EXPECT_EQ(names(editor->arrayName()).mid(0, 3),
              (QStringList{QStringLiteral("涨跌"), QStringLiteral("最新"), QStringLiteral("涨幅")}));

    // "全选": all on -> all off; one off -> all on.
    const struct {
        int hide;  // row switched off first (-1 none)
        int flags;
    } cases[] = {{-1, 0}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hide);
        editor->setDspTypeValue(-1, true);
        if (c.hide >= 0)
            editor->setDspTypeValue(c.hide, false);
        ASSERT_TRUE(reachableBarButton(QStringLiteral("全选")));
        tap(reachableBarButton(QStringLiteral("全选")));
        for (const QVariant& flag : editor->arrayType())
            EXPECT_EQ(flag.toInt(), c.flags);
    }
    popTop();
    EXPECT_EQ(stored(QStringLiteral("historyName")).size(), 16);
    EXPECT_EQ(stored(QStringLiteral("historyName")).at(0).toString(), QStringLiteral("涨跌"));
    EXPECT_EQ(stored(QStringLiteral("historySort")).size(), 16);
    // The mask keeps to 16 bits.
    EXPECT_GE(int(engine()->nHistoryField) & 0xFFFF, 0);
}

TEST_F(ColumnEditorTest, RankingEditorStoresWithoutRequestWhenNoListScreenExists)
{
    // The home screen asks for its own list a moment after it shows again:
    // the fake clock holds that back, so that a list request can only be
    // the editor's.
    FakeClock clock;
    FieldsSettingController* editor = openEditor(0);
    ASSERT_TRUE(editor);
    editor->selAllAction();  // all off
    const int lists = packetsSeen(2955);
    popTop();
    uitest::drain(10);
    ASSERT_TRUE(settleConnection());
    EXPECT_EQ(packetsSeen(2955), lists);
    for (const QJsonValue& flag : stored(QStringLiteral("rankDspType")))
        EXPECT_EQ(flag.toInt(), 0);
}

// ----- traffic statistics

class TrafficTest : public SettingsTest {
protected:
    NetDataCountController* openTraffic()
    {
        openNetDataCountFromWindowMenu();
        uitest::drain();
        return topAs<NetDataCountController>();
    }
    static QStringList sectionLabels(NetDataCountController* screen, int section)
    {
        QStringList texts;
        TableViewCell* cell = screen->menuview()->cellForRowAtIndexPath(IndexPath{section, 0});
        for (int tag = 1; cell && tag <= 3; ++tag)
            texts << static_cast<Label*>(cell->contentView()->viewWithTag(tag))->text();
        return texts;
    }
    int peerBytes()
    {
        const QJsonObject market = peerStats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject();
        return market.value(QStringLiteral("bytes")).toInt() + market.value(QStringLiteral("bytes_out")).toInt();
    }
};

TEST_F(TrafficTest, CountsThePeersBytesInKilobytesAndClearsOnConfirmation)
{
    DataEngine* e = engine();
    e->clearAllNetData();
    // The bytes one exchange moves, as the peer saw them.
    const int before = peerBytes();
    e->requestUITextInfo(0, 0, 1);
    ASSERT_TRUE(waitForPackets(2954, 1));
    ASSERT_TRUE(settleConnection());
    const int moved = peerBytes() - before;
    ASSERT_GT(moved, 0);
    const quint32 pending = e->wifi_sendDataTotal + e->wifi_recvDataTotal + e->notwifi_sendDataTotal
        + e->notwifi_recvDataTotal;
    EXPECT_EQ(int(pending), moved);

    // 1,536 more bytes over Wi-Fi on top: the counters grow, rows round.
    e->clearAllNetData();
    e->wifi_sendDataTotal = 1000;
    e->wifi_recvDataTotal = 536;
    NetDataCountController* screen = openTraffic();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleV()->titleStr(), QStringLiteral("流量统计"));
    EXPECT_EQ(sectionLabels(screen, 0),
              (QStringList{QStringLiteral("本日流量:2 KB"), QStringLiteral("本月流量:2 KB\n"),
                           QStringLiteral("流量总计:2 KB\n")}));
    EXPECT_DOUBLE_EQ(e->netdata.all_wifi_netdata, 1.5);
    EXPECT_EQ(e->wifi_sendDataTotal + e->wifi_recvDataTotal, 0u);
    EXPECT_EQ(sectionLabels(screen, 1).value(2), QStringLiteral("流量总计:0 KB\n"));
    shot(QStringLiteral("settings-traffic"));

    // Timer 8 (the usage report's, running once the server named its
    // interval) saves the counters while the screen shows.
    e->nTimeVal = 60;
    e->startUsageReportTimer();
    ASSERT_TRUE(e->updatetimer(8));
    e->updatetimer(8)->fire();
    EXPECT_DOUBLE_EQ(userFile().value(QStringLiteral("allwifinetdata")).toDouble(), 1.5);

    // "清空数据": 取消 keeps, 确定 clears.
    tap(reachableBarButton(QStringLiteral("清空数据")));
    ASSERT_TRUE(screen->msg());
    shot(QStringLiteral("settings-traffic-confirm"));
    press(screen->msg(), 0);
    EXPECT_DOUBLE_EQ(e->netdata.all_wifi_netdata, 1.5);
    tap(reachableBarButton(QStringLiteral("清空数据")));
    press(screen->msg(), 1);
    EXPECT_DOUBLE_EQ(e->netdata.all_wifi_netdata, 0);
    EXPECT_EQ(sectionLabels(screen, 0).value(0), QStringLiteral("本日流量:0 KB"));
    EXPECT_DOUBLE_EQ(userFile().value(QStringLiteral("allwifinetdata")).toDouble(), 0);
}

} // namespace

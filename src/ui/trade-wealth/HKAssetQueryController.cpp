/*
 * Shows the HK funds in a panel with the holdings list below, loaded one after the other:
 * showSelfView resets both and asks for the funds, and the holdings are requested from responseC
 * once that reply has come. While the funds are awaited the list waits with its host, and
 * hostAnswered releases it. m_awaitingAssets ties a reply to this screen's own request; it is
 * cleared by the first reply and on leaving. The panel holds no values itself but asks for them by
 * identifier, out of m_AssetsData.
 */
#include "ui/trade-wealth/HKAssetQueryController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockListViews.h"

const QString HKAssetQueryController::kClassName = QStringLiteral("HKAssetQueryController");

HKAssetQueryController::HKAssetQueryController()
{
    setObjectName(kClassName);
    setTitle(QStringLiteral("资金股份"));
}

void HKAssetQueryController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* root = tradekit::makeScreenView(palette::kQueryBackground);
    m_AssetsTable = new WTAssetsTable(RectF(0, 0, app.width(), kPanelHeight));
    m_AssetsTable->setAutoresizingMask(View::FlexibleWidth);
    m_AssetsTable->setDataSource(this);
    m_AssetsTable->currencySegmentCtrl()->setHidden(true);
    root->addSubview(m_AssetsTable);
    // Down to the foot of the screen: its whole height less the panel, the
    // navigation bar and the status bar.
    m_listRowView = new WTStockListView(RectF(0, kPanelHeight, app.width(),
                                              Screen::main().bounds().height() - kPanelHeight - 44 - 20),
                                        this, stockListKind(25));
    setBView(m_listRowView);
    root->addSubview(m_listRowView);
    setView(root);
    // The button's action holds a QPointer, so a tap after the controller is gone does nothing.
    QPointer<HKAssetQueryController> self(this);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(BarButtonItem::SystemItem::Refresh, [self](BarButtonItem&) {
        if (self)
            self->refreshAssetsTable();
    }));
}

void HKAssetQueryController::createAssetsTableTitles()
{
    tradekit::addAssetsItems(*m_AssetsTable, 12667, 160);
}

void HKAssetQueryController::showSelfView()
{
    TradeDataEngine::Instance()->observer.attachObserver(m_listRowView);
    m_listRowView->setListHeaderState(0, 0);
    // The items are added anew on each showing; without removing the old ones first they would
    // pile up.
    m_AssetsTable->removeAllAssetsItems();
    createAssetsTableTitles();
    m_listRowView->startOver();
    refreshAssetsTable();
}

void HKAssetQueryController::refreshAssetsTable()
{
    // The list is made to wait only when the request went out, as otherwise no reply would come to
    // release it.
    m_awaitingAssets = TradeCatalogue::Instance()->request12666("0", "3");
    if (m_awaitingAssets)
        m_listRowView->waitWithHost();
}

QString HKAssetQueryController::assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier)
{
    Q_UNUSED(table);
    // An identifier the record does not hold shows as empty text.
    const auto found = m_AssetsData.constFind(identifier);
    return found == m_AssetsData.constEnd() ? QString() : found.value();
}

int HKAssetQueryController::shownRecord(const QList<QMap<QString, QString>>& records)
{
    // One record is kept, under the yuan's key: a record of another
    // currency finds none under its own and always takes the place; a yuan
    // record only when none is kept yet or it is marked 1415 "1".
    int kept = -1;
    // For currencies 1 then 0, index 0 is returned unless the second record is marked, which gives
    // index 1. A record without 1028 counts as another currency.
    for (int i = 0; i < records.size(); ++i) {
        const QMap<QString, QString>& record = records.at(i);
        if (record.value(QStringLiteral("1028")) != QLatin1String("0") || kept < 0
            || record.value(QStringLiteral("1415")) == QLatin1String("1"))
            kept = i;
    }
    return kept;
}

void HKAssetQueryController::assetsViewShowData(const QMap<QString, QString>* record)
{
    // The map has to change before reloadData, because the table reads its values back from it.
    tradekit::takeAssetsRecord(m_AssetsData, record);
    m_AssetsTable->reloadData();
}

void HKAssetQueryController::requestHoldings()
{
    m_listRowView->requestListData(0, m_listRowView->getCanShowRowCount());
}

void HKAssetQueryController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if ((number != 12667 && number != 12666) || !m_awaitingAssets)
        return;
    // The flag and the list's wait end before the visibility test, so a reply that comes while the
    // screen is covered does not leave the list waiting.
    m_awaitingAssets = false;
    m_listRowView->hostAnswered();
    if (!isviewupdate())
        return;
    if (number == 12666) {
        // Refused funds do not hold back the holdings, which are asked for all the same.
        requestHoldings();
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    }
    QList<QMap<QString, QString>> records;
    for (const ListNormal& row : TradeCatalogue::Instance()->NSMU12666)
        records.append(TradeHelper::Instance()->getRowDict(&row));
    const int shown = shownRecord(records);
    m_AssetsTable->currencySegmentCtrl()->setSelectedSegmentIndex(0);
    // The pointer leads into the local records and is good for this call only; with no records it
    // is null.
    assetsViewShowData(shown >= 0 ? &records.at(shown) : nullptr);
    requestHoldings();
}

void HKAssetQueryController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    // A funds reply that arrives after this is ignored by responseC.
    m_awaitingAssets = false;
    assetsViewShowData(nullptr);
    m_listRowView->viewWillDisappear();
}

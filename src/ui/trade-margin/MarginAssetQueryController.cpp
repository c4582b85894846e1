/*
 * Shows the credit account's assets above its positions and fills the two one after the other.
 * showSelfView empties both views and sends the asset request; responseC takes the answer, sorts
 * its rows into one record per currency, shows the first currency and then starts the position
 * list. The panel pulls its values back through assetsTableValueOfIdentifier, which reads
 * m_AssetsData. m_awaitingAssets ties the steps together: while it is false, asset replies are
 * ignored.
 */
#include "ui/trade-margin/MarginAssetQueryController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

constexpr qreal kAssetsNavigation = 44;

} // namespace

MarginAssetQueryController::MarginAssetQueryController()
{
    setObjectName(QStringLiteral("MarginAssetQueryController"));
    setTitle(QStringLiteral("资产查询"));
}

void MarginAssetQueryController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* root = new View(RectF(0, 0, app.width(), app.height() - kAssetsNavigation));
    root->setBackgroundColor(palette::kQueryBackground);
    m_AssetsTable = new WTAssetsTable(RectF(0, 0, app.width(), kPanelHeight));
    m_AssetsTable->setAutoresizingMask(View::FlexibleWidth);
    m_AssetsTable->setDataSource(this);
    SegmentedControl* currency = m_AssetsTable->currencySegmentCtrl();
    currency->addTarget(Control::ValueChanged, [this](Control&) { currencySelecterAction(); });
    root->addSubview(m_AssetsTable);
    // The list gets the height that the navigation bar and the panel leave: for a frame 800 high,
    // 800 - 44 - 180 = 576.
    m_list = new WTMarginCollectionView(
        RectF(0, kPanelHeight, app.width(), app.height() - kAssetsNavigation - kPanelHeight), this, 1);
    m_list->attachOperation(this);
    setBView(m_list);
    root->addSubview(m_list);
    setView(root);
}

void MarginAssetQueryController::createAssetsTableTitles()
{
    tradekit::addAssetsItems(*m_AssetsTable, 12133, 200);
}

void MarginAssetQueryController::showSelfView()
{
    // The titles are added anew on each appearance, so the old ones go first; otherwise they would
    // pile up.
    m_AssetsTable->removeAllAssetsItems();
    createAssetsTableTitles();
    m_AssetsTable->reloadData();
    // The list left the observers when the screen was last left.
    TradeDataEngine::Instance()->observer.attachObserver(m_list);
    m_list->startOver();
    m_list->setListHeaderState(0, 0);
    m_awaitingAssets = TradeCatalogue::Instance()->request12132("0", "1");
    if (m_awaitingAssets)
        m_list->waitWithHost();
}

QString MarginAssetQueryController::assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier)
{
    Q_UNUSED(table);
    return m_AssetsData.value(identifier, QStringLiteral("--"));
}

void MarginAssetQueryController::setupAssetsData()
{
    m_CapitalDict.clear();
    for (const ListNormal& row : TradeCatalogue::Instance()->NSMU12132) {
        // A row without a currency belongs to no currency of the switch.
        const QString currency = WTRow::valueOfTag(row, u"1028");
        if (currency.isNull())
            continue;
        // The first row of a currency stays until a flagged one replaces it, and a later flagged
        // row replaces that one too. With rows A, B (flagged) and C (unflagged) of one currency, B
        // remains.
        if (m_CapitalDict.contains(currency) && WTRow::valueOfTag(row, u"1415") != QLatin1String("1"))
            continue;
        QHash<QString, QString> record;
        // Tags and values pair up by position as far as the shorter list goes, and a repeated tag
        // keeps its first value.
        for (qsizetype i = 0; i < row.WTHead.size() && i < row.WTField.size(); ++i) {
            if (!record.contains(row.WTHead.at(i)))
                record.insert(row.WTHead.at(i), row.WTField.at(i));
        }
        m_CapitalDict.insert(currency, record);
    }
}

void MarginAssetQueryController::assetsViewShowData(const QHash<QString, QString>* record)
{
    tradekit::takeAssetsRecord(m_AssetsData, record);
    m_AssetsTable->reloadData();
}

void MarginAssetQueryController::currencySelecterAction()
{
    const int index = m_AssetsTable->currencySegmentCtrl()->selectedSegmentIndex();
    // An index out of range, such as -1 for no selection, leaves the shown record in place.
    if (index < 0 || index > 2)
        return;
    const auto found = m_CapitalDict.constFind(QString::number(index));
    assetsViewShowData(found == m_CapitalDict.constEnd() ? nullptr : &found.value());
}

void MarginAssetQueryController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if ((number != 12133 && number != 12132) || !m_awaitingAssets)
        return;
    // Cleared before the reply is used, so a second reply to the same request is dropped.
    m_awaitingAssets = false;
    m_list->hostAnswered();
    // 12132 just ends the wait; 12133 goes on to read the rows.
    if (number == 12132 || !isviewupdate())
        return;
    setupAssetsData();
    m_AssetsTable->currencySegmentCtrl()->setSelectedSegmentIndex(0);
    currencySelecterAction();
    // The positions only after the assets.
    m_list->setCurrentPage(1);
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

void MarginAssetQueryController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_list->viewWillDisappear();
    // An asset reply that arrives after the screen is left finds no wait and changes nothing.
    m_awaitingAssets = false;
    assetsViewShowData(nullptr);
}

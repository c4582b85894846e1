/*
 * Lists the categories of the commodity market and turns a tapped one into the engine fields that
 * the product list screen reads. refreshData asks for the category tree, and
 * responseProductCategroy reduces it to the names shown in the table. A tap passes its name to
 * showProductListView, which finds the entry again in the engine's present answer, since only
 * names are kept here.
 */
#include "ui/products/ProductMarketController.h"

#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/Palette.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/TitleView.h"
#include "util/Util.h"

#include <algorithm>

namespace {

// The map holds one list per key, and position i in each list belongs to entry i. A missing key or
// a value that is not a list gives an empty column.
QVariantList categoryColumn(const char* key)
{
    const QVariant value = DataEngine::Instance()->dicProductCategory.value(QLatin1String(key));
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

// A position outside the column reads as 0, so columns of unequal length do no harm to a walk; for
// NodeType, 0 means a leaf.
int categoryInt(const QVariantList& column, int index)
{
    return index >= 0 && index < column.size() ? column.at(index).toInt() : 0;
}

// The entry after `index` and its sub-entries. Only an entry with
// sub-entries counts them in its ClassID; a leaf's ClassID is its product
// class and skips nothing.
int categoryNext(int index)
{
    // A node at 3 with ClassID 4 leads to 8, a leaf at 3 with ClassID 57 to 4. The bound of 0
    // keeps a negative count from moving the walk back, so each step advances by at least 1 and
    // the loops end.
    const bool node = categoryInt(categoryColumn("NodeType"), index) != 0;
    return index + (node ? std::max(0, categoryInt(categoryColumn("ClassID"), index)) : 0) + 1;
}

} // namespace

ProductMarketController::ProductMarketController() = default;

// Steps over the sub-entries of each entry it passes, so one of them that bears the same name is
// not taken for the market.
int ProductMarketController::marketEntry()
{
    const QVariantList names = categoryColumn("Name");
    for (int i = 0; i < names.size(); i = categoryNext(i)) {
        if (names.at(i).toString() == u"商品市场")
            return i;
    }
    return -1;
}

// With the market at 2 and ClassID 3, a node at 3 that has two sub-entries, and leaves at 6 and 7,
// the result is 3, 6, 7. A count or limit of 0 or less gives an empty list.
QList<int> ProductMarketController::marketCategories(int limit)
{
    QList<int> out;
    const int market = marketEntry();
    if (market < 0)
        return out;
    const int count = categoryColumn("Name").size();
    const QVariantList classIds = categoryColumn("ClassID");
    const int k = std::min(categoryInt(classIds, market), limit);
    int index = market + 1;
    for (int n = 0; n < k && index < count; ++n) {
        out.append(index);
        index = categoryNext(index);
    }
    return out;
}

void ProductMarketController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    m_listRowView = makeTable(root, RectF(0, 0, w, h - 44 - 40 - 27), this);
    m_indexView = ScreenStrips::addIndexStrip(root, this, h - 44 - 40 - 27, w, 77);
    loadBottomBar(root, h - 44 - 40, w);
    showTitle(QStringLiteral("股指/期货"));
    showNavRightBtn();
}

void ProductMarketController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // Read at each appearance, since the device may have been turned while another screen was on
    // top.
    m_orientation = Application::shared().statusBarOrientation();
    resizeViews(m_orientation);
}

void ProductMarketController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    m_orientation = orientation;
    resizeViews(orientation);
    removeMenuView();
}

void ProductMarketController::resizeViews(int orientation)
{
    if (!m_listRowView)
        return;
    const ScreenStrips::Sides s = ScreenStrips::sides();
    const bool landscape = ScreenStrips::isLandscape(orientation);
    const qreal stripY = s.longSide - s.statusBar - 44 - kToolbarHeight - kStripHeight;
    ScreenStrips::layoutStrips(this, m_indexView, landscape, stripY, s.shortSide, 77);
    m_listRowView->setFrame(landscape ? RectF(0, 0, s.longSide, s.shortSide - s.statusBar - 32)
                                      : RectF(0, 0, s.shortSide, stripY));
    // The cells are made again under the orientation's reuse identifier.
    m_listRowView->reloadData();
}

// An empty answer leaves the shown names as they are; an answer without the market entry clears
// them.
void ProductMarketController::responseProductCategroy()
{
    const QVariantList names = categoryColumn("Name");
    if (names.isEmpty())
        return;
    m_pdtMarketArray.clear();
    m_categoryCount = 0;
    const int market = marketEntry();
    if (market >= 0) {
        m_categoryCount = categoryInt(categoryColumn("ClassID"), market);
        // m_categoryCount keeps the announced number, which can exceed the names found. The
        // indexes returned all lie below names.size(), so at() stays in range.
        for (int index : marketCategories(std::max(0, m_categoryCount)))
            m_pdtMarketArray.append(names.at(index).toString());
    }
    if (m_listRowView)
        m_listRowView->reloadData();
}

// Fills the engine's fields first, then switches, then sends the request, because the list screen
// reads its title, kind and category from the engine when it appears.
void ProductMarketController::showProductListView(const QString& name)
{
    const QVariantList names = categoryColumn("Name");
    if (names.isEmpty() || marketEntry() < 0 || m_pdtMarketArray.isEmpty())
        return;
    int found = -1;
    // Looks through as many categories as the table shows; of equal names the first is taken.
    for (int index : marketCategories(int(m_pdtMarketArray.size()))) {
        if (names.at(index).toString() == name) {
            found = index;
            break;
        }
    }
    if (found < 0)
        return;
    const QVariantList classIds = categoryColumn("ClassID");
    const int o = categoryInt(classIds, found);
    DataEngine* e = DataEngine::Instance();
    // Emptied first, so that a leaf does not inherit the tabs of the category opened before it.
    e->dicThirdCategory = QVariantMap();
    int l = found;
    if (categoryInt(categoryColumn("NodeType"), found) != 0) {
        // A node opens on its first sub-entry: found at 3 with ClassID 2, it lists 4 and 5 and
        // starts with 4. A leaf skips this block and is opened itself.
        l = found + 1;
        QVariantList thirdNames;
        QVariantList thirdIds;
        for (int i = l; i < l + o && i < names.size(); ++i) {
            thirdNames.append(names.at(i).toString());
            thirdIds.append(categoryInt(classIds, i));
        }
        e->dicThirdCategory = {{QStringLiteral("C3Name"), thirdNames}, {QStringLiteral("C3Classid"), thirdIds}};
        if (l >= names.size())
            return;  // the sub-categories the entry announces are not in the answer
    }
    const QString leafName = names.at(l).toString();
    const int leafClass = categoryInt(classIds, l);
    e->prodcutListTile = name;
    e->nKindid = categoryInt(categoryColumn("KindID"), l);
    // The list screen looks this name up among the C3Name values to choose the tab to highlight.
    e->curCategoryName = leafName;
    e->nDisplayType = categoryInt(categoryColumn("DspType"), l);
    e->parentClassId = o;
    const int funcId = Util::getPdtFuncIdByName(name);
    if (funcId > 0)
        e->addOperationItem(short(funcId), Util::getCurTimeVal(), QString());
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->switchCurView(QnvViewControllerMgr::kProductListScreen, QVariant(200));
    e->requestProductList(unsigned(leafClass), 0, 0, 0, 10);
}

void ProductMarketController::refreshData()
{
    DataEngine::Instance()->requestProductCategory();
}

// Later calls then find null and leave the views alone: a category answer that comes afterwards
// still updates the names but reloads no table.
void ProductMarketController::releaseResourceWhenRemoveView()
{
    m_listRowView = nullptr;
    m_indexView = nullptr;
}

int ProductMarketController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_pdtMarketArray.size());
}

// Separate identifiers keep a cell made for one orientation from being reused in the other. A row
// past the names gets an empty text, because a reused cell may still carry an old one.
TableViewCell* ProductMarketController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const QString id = ScreenStrips::isLandscape(m_orientation) ? QStringLiteral("CellH") : QStringLiteral("CellV");
    TableViewCell* cell = reusableCell(table, id);
    cell->textLabel()->setTextAlignment(TextAlignment::Center);
    cell->textLabel()->setText(indexPath.row < m_pdtMarketArray.size() ? m_pdtMarketArray.at(indexPath.row)
                                                                       : QString());
    return cell;
}

// The row is deselected in every case, so no highlight stays behind when the name opens nothing.
void ProductMarketController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    if (indexPath.row >= 0 && indexPath.row < m_pdtMarketArray.size())
        showProductListView(m_pdtMarketArray.at(indexPath.row));
    table.deselectRow(indexPath, true);
}

ImageView* ProductMarketController::indexView() const
{
    return m_indexView.data();
}

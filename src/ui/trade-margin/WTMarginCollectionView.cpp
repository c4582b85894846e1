#include "ui/trade-margin/WTMarginCollectionView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <algorithm>

namespace {

constexpr int kBatchOrdinaryReply = 12515;
constexpr int kBatchCreditReply = 12517;

struct MarginBatchColumn {
    const char16_t* title;
    const char16_t* tag;
};

constexpr MarginBatchColumn kMarginBatchColumns[] = {
    {u"新股名称", u"1037"},     {u"新股代码", u"1036"}, {u"申购价格", u"1041"},
    {u"申购数量", u"9001"},     {u"申购上限比例", u"9002"}, {u"可用资金比例", u"9003"},
    {u"申购下限", u"2297"},     {u"申购上限", u"2296"}, {u"发行日期", u"1285"},
};

} // namespace

WTMarginCollectionView::WTMarginCollectionView(const RectF& frame, ViewController* controller, int showType)
    : WTListView(frame, controller)
{
    m_Ytype = 0;
    setViewType(showType);
    m_currentPage = 1;
    setIsMulti(isBatch());
    initListHeader();
}

WTMarginCollectionView::~WTMarginCollectionView()
{
    // The check buttons of rows never drawn belong to no cell.
    for (const QPointer<View>& view : std::as_const(multiArray)) {
        if (view && !view->superview())
            delete view.data();
    }
}

bool WTMarginCollectionView::isBatch() const
{
    return viewType() == kBatchCredit || viewType() == kBatchOrdinary;
}

QList<ListNormal>* WTMarginCollectionView::batchRecords() const
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (viewType() == kBatchOrdinary)
        return &catalogue->NSMU12514;
    if (viewType() == kBatchCredit)
        return &catalogue->NSMU12516;
    return nullptr;
}

int WTMarginCollectionView::batchTotal() const
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    return viewType() == kBatchOrdinary ? catalogue->COUNT12514 : catalogue->COUNT12516;
}

Button* WTMarginCollectionView::checkButton(int row) const
{
    return dynamic_cast<Button*>(multiArray.value(row).data());
}

// ----- requests

void WTMarginCollectionView::requestList12514(int start, int num)
{
    // The batch lists carry no paging fields: the server sends them whole.
    Q_UNUSED(start);
    Q_UNUSED(num);
    waitingView()->setHidden(false);
    tips()->setHidden(true);
    TradeCatalogue::Instance()->request12514();
}

void WTMarginCollectionView::requestList12516(int start, int num)
{
    Q_UNUSED(start);
    Q_UNUSED(num);
    waitingView()->setHidden(false);
    tips()->setHidden(true);
    TradeCatalogue::Instance()->request12516();
}

void WTMarginCollectionView::requestListData(int start, int num)
{
    m_currentPage = start / getCanShowRowCount() + 1;
    if (viewType() == kBatchOrdinary)
        requestList12514(start, num);
    else if (viewType() == kBatchCredit)
        requestList12516(start, num);
    tips()->setHidden(true);
}

// ----- header and rows

void WTMarginCollectionView::reloadTableData()
{
    buildListHeader();
    FillRows();
    reloadContents();
}

void WTMarginCollectionView::buildListHeader()
{
    m_Fields.clear();
    if (!isBatch())
        return;
    const TradeColumnConfig::ConstColumnPair pair = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())
                                                        ->columnPair(viewType() == kBatchOrdinary ? kBatchOrdinaryReply
                                                                                                  : kBatchCreditReply);
    // The fixed titles too need the server's configuration of the list.
    if (!pair || pair.headers->isEmpty())
        return;
    for (const MarginBatchColumn& column : kMarginBatchColumns) {
        auto field = std::make_shared<WTFIELD>();
        field->m_title = QString::fromUtf16(column.title);
        field->m_cr = colorWithRGBA(1, 1, 1);
        field->m_width = kColWidth;
        field->index = -1;
        m_Fields.append(field);
    }
    addHeaderColItemInfo();
}

void WTMarginCollectionView::ensureCheckButtons(int count)
{
    while (multiArray.size() < count) {
        const int tag = int(multiArray.size());
        auto* button = new Button(Button::Type::Custom, RectF(0, 8, 20, 20));
        button->setImage(Image::named(QStringLiteral("checkbox.png")));
        button->setImage(Image::named(QStringLiteral("checkbox_selected.png")), Button::Selected);
        button->setTag(tag);
        button->addTarget(Control::TouchUpInside, [this](Control& sender) {
            if (auto* b = dynamic_cast<Button*>(&sender))
                clickBtnAction(*b);
        });
        multiArray.append(button);
    }
}

void WTMarginCollectionView::FillRows()
{
    m_rows.clear();
    const QList<ListNormal>* records = batchRecords();
    const int total = batchTotal();
    if (records && !records->isEmpty() && total >= 1) {
        for (const WTFieldPtr& field : std::as_const(m_Fields))
            field->m_width = kColWidth;
        const int end = std::min(int(records->size()), m_offsetpos + getCanShowRowCount());
        ensureCheckButtons(end);
        for (int i = m_offsetpos; i < end; ++i) {
            const ListNormal& record = records->at(i);
            auto row = std::make_shared<WTITEM_ROW>(int(m_Fields.size()));
            m_stockcount = total;
            for (int j = 0; j < m_Fields.size(); ++j) {
                const QString tag = QString::fromUtf16(kMarginBatchColumns[j].tag);
                const qsizetype at = record.WTHead.indexOf(tag);
                WTITEM* item = row->item(j);
                item->m_title = at >= 0 ? record.WTField.value(at) : QStringLiteral("0");
                item->m_cr = j == 0 ? tradekit::yellowColor() : colorWithRGBA(1, 1, 1);
            }
            m_rows.append(row);
        }
    }
    reloadTitle();
    reloadContents();
}

void WTMarginCollectionView::normaliseBatchRecords(QList<ListNormal>& records)
{
    static const QStringList localTags{QStringLiteral("9001"), QStringLiteral("9002"), QStringLiteral("9003")};
    for (ListNormal& record : records) {
        if (record.WTHead.size() < 4 || record.WTHead.at(3) == localTags.first())
            continue;
        for (int k = 0; k < 3; ++k) {
            record.WTHead.insert(3 + k, localTags.at(k));
            record.WTField.insert(3 + k, QStringLiteral("0"));
        }
    }
}

// ----- replies

void WTMarginCollectionView::refreshFromReply()
{
    const QList<ListNormal>* records = batchRecords();
    const int total = batchTotal();
    tips()->setHidden(true);
    if (!records || records->isEmpty() || total < 1)
        tips()->setHidden(false);
    WTViewBaseController* owner = ownerScreen();
    if (owner)
        owner->setIsForceViewUpdate(false);
    m_offsetpos = 0;
    if (owner)
        owner->setViewTitleV(total, m_currentPage);
}

void WTMarginCollectionView::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    waitingView()->setHidden(true);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == kBatchOrdinaryReply)
        normaliseBatchRecords(catalogue->NSMU12514);
    else if (number == kBatchCreditReply)
        normaliseBatchRecords(catalogue->NSMU12516);
    else
        return;
    refreshFromReply();
    clearAllSelected();
    reloadTableData();
}

// ----- touches and check buttons

void WTMarginCollectionView::tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    WTListView::tableViewRowTouchEndAtIndexPath(tableView, indexPath);
    if (!isBatch() || indexPath.row < 0 || indexPath.row >= m_rows.size())
        return;
    m_selectRow = indexPath.row;
    // Only a checked row opens the editor; a row without a button is not.
    const Button* button = checkButton(indexPath.row + m_offsetpos);
    if (button && button->isSelected() && m_theDelegate)
        m_theDelegate->listViewdidClickAtRow(indexPath.row + m_offsetpos);
}

void WTMarginCollectionView::clickBtnAction(Button& button)
{
    button.setSelected(!button.isSelected());
    m_selectedMultiArray.clear();
    for (const QPointer<View>& view : std::as_const(multiArray)) {
        const auto* b = dynamic_cast<const Button*>(view.data());
        if (b && b->isSelected())
            m_selectedMultiArray.append(QString::number(b->tag()));
    }
    if (!button.isSelected() && m_theDelegate)
        m_theDelegate->listBtndidClickAtRow(button.tag());
}

void WTMarginCollectionView::clearAllSelected()
{
    m_selectedMultiArray.clear();
    // The buttons too: a row shown checked would otherwise not be submitted.
    for (const QPointer<View>& view : std::as_const(multiArray)) {
        if (auto* b = dynamic_cast<Button*>(view.data()))
            b->setSelected(false);
    }
}

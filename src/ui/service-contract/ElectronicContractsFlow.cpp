/*
 * Fetches and shows the e-contract journal one page at a time. When the screen appears, the
 * controller has the list send a request with the form's dates. The records and their total arrive
 * in the shared TradeCatalogue, and responseC then rebuilds the header, the rows and the title
 * from there. Paging moves m_pos and sends again, so the list holds just the rows of the current
 * page. Rows and m_recordIndex are filled together, because a tap goes back through that index to
 * the catalogue's record.
 */
#include "ui/service-contract/ElectronicContractsFlow.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeRows.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/shell/UtilView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <algorithm>
#include <cmath>

namespace {

// responseC takes both numbers: this one as the reply with data, the request's own number as a
// failed request whose error text is shown first.
constexpr int kJournalReply = 12439;
constexpr int kJournalRequest = 12438;
constexpr int kCellFontSize = 16;
// The smallest size a long cell text shrinks to, as in the other trading lists.
constexpr int kMinCellFontSize = 11;
// Must stay equal to kPageSize. pageDown and pageUp move by kPageSize while the request asks for
// this many records, so a difference would skip or repeat records between pages.
const QString kPageSizeText = QStringLiteral("10");

// The dates stay on the form, so the list looks the form up in its slot. The result is null when
// the slot holds no form of this type, and sendPage then sends empty dates.
ElectronicContractsFlowForm* journalForm()
{
    return dynamic_cast<ElectronicContractsFlowForm*>(
        WTViewControllerMgr::Instance()->screenAt(tradeslot::kEContractFlowForm));
}

} // namespace

// ----- ElectronicContractsFlowForm

ElectronicContractsFlowForm::ElectronicContractsFlowForm()
    : DateRangeForm(ElectronicContractsFlow::kTitle, tradeslot::kEContractFlow, QVariant(),
                    {.ground = palette::kTableBackground,
                     .wholeScreen = true,
                     .pickerGround = palette::kReadOnlyFieldBackground,
                     .wholePointLabels = true,
                     .wideDateLabel = false})
{
    setObjectName(QStringLiteral("ElectronicContractsFlowForm"));
}

// ----- ElectronicContractsFlow

const QString ElectronicContractsFlow::kTitle = QStringLiteral("电子合同流水查询");

ElectronicContractsFlow::ElectronicContractsFlow(const RectF& frame, ViewController* controller)
    : WTListViewBase(frame, controller)
{
    setObjectName(QStringLiteral("ElectronicContractsFlow"));
}

void ElectronicContractsFlow::setcolcount()
{
    LISTVIEW_COLCOUNT = 2;
}

void ElectronicContractsFlow::buildListHeader()
{
    const QStringList& titles = TradeDataEngine::Instance()->Headers12439;
    // Without titles the earlier columns stay as they are. If there were none, m_Fields is empty
    // and drawList draws no rows.
    if (titles.isEmpty())
        return;
    const QColor white = palette::kColumnTitleText;
    m_Fields.clear();
    for (const QString& title : titles) {
        auto field = std::make_shared<WT_FIELD>();
        field->m_title = title;
        field->m_cr = white;
        // Five characters at the cell size, 5 * 16 = 80 points.
        field->m_width = 5 * kCellFontSize;
        field->index = -1;
        m_Fields.append(field);
    }
}

void ElectronicContractsFlow::FillRows()
{
    // Both lists are cleared before the early returns below, so a row never points at a record of
    // an earlier page.
    m_rows.clear();
    m_recordIndex.clear();
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QList<ListNormal>& records = catalogue->NSMU12438;
    if (records.isEmpty())
        return;
    m_stockcount = catalogue->COUNT12438;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QStringList& titles = engine->Headers12439;
    const QStringList& tags = engine->fields12439;
    if (titles.isEmpty())
        return;
    for (qsizetype r = m_offsetpos; r < records.size(); ++r) {
        const ListNormal& record = records.at(r);
        // A skipped record makes row numbers and record numbers differ. With records 0, 1 and 2
        // where 1 has no fields, m_recordIndex becomes 0, 2, and a tap on row 1 opens record 2.
        if (record.WTHead.isEmpty())
            continue;
        const QMap<QString, QString> values = econtract::recordDict(record);
        auto row = std::make_shared<WT_ITEM_ROW>(int(titles.size()));
        for (qsizetype c = 0; c < titles.size(); ++c) {
            WT_ITEM* item = row->item(int(c));
            // Titles and tags pair by position. value() returns an empty tag instead of reading
            // out of range when the configuration has fewer tags than titles.
            const QString tag = tags.value(c);
            const auto found = values.constFind(tag);
            item->m_title = found == values.constEnd() ? QStringLiteral("--") : WTRow::codedValue(tag, found.value());
            item->m_cr = c == 0 ? tradekit::yellowColor() : palette::kCellText;
        }
        m_rows.append(row);
        // Appended in step with m_rows, so both lists keep one length and recordIndexOfRow can
        // take the row number directly.
        m_recordIndex.append(int(r));
    }
}

void ElectronicContractsFlow::drawList(GraphicsContext& context, const RectF& rect)
{
    if (m_rows.isEmpty()) {
        // A count of 0 alone proves nothing before the reply, so the no-records text also needs
        // m_replyCame. Until then the same state reads as loading.
        const bool none = TradeCatalogue::Instance()->COUNT12438 == 0 && m_replyCame;
        const qreal h = getRowHeight();
        Gdip::drawStringInRect2(&context, false, kCellFontSize, true,
                                none ? QStringLiteral("-无记录-") : QStringLiteral("读取中......"),
                                RectF(rect.x(), rect.y(), rect.width(), h), TextAlignment::Center,
                                palette::kCellText);
        return;
    }
    if (m_Fields.isEmpty())
        return;
    const qreal h = getRowHeight();
    const qreal w1 = getonecolWidth();
    const qreal wc = getcolWidth();
    // Bounds the loop by both the rows held and the rows that fit, so m_rows.at(i) stays in range
    // on a short last page.
    const int shown = std::min(int(m_rows.size()), getCanShowRowCount());
    for (int i = 0; i < shown; ++i) {
        const qreal top = rect.y() + i * h;
        const WT_ITEM_ROW& row = *m_rows.at(i);
        if (const WT_ITEM* first = row.item(0))
            Gdip::drawStringInRect2(&context, false, cellFontSize(first->m_title, w1), true, first->m_title,
                                    RectF(rect.x(), top, w1, h), TextAlignment::Left, first->m_cr);
        // Column 0 is drawn above at the left edge whatever m_colindex is. The other columns begin
        // at m_colindex + 1, so sideways scrolling changes them while the first cell stays.
        for (int j = m_colindex + 1; j < visibleColumnEnd(); ++j) {
            if (const WT_ITEM* item = row.item(j))
                Gdip::drawStringInRect2(&context, false, cellFontSize(item->m_title, wc), true, item->m_title,
                                        RectF(columnX(rect.x(), j), top, wc, h), TextAlignment::Right, item->m_cr);
        }
    }
}

int ElectronicContractsFlow::cellFontSize(const QString& text, qreal width)
{
    // A cell's line box holds one line: a wider Chinese name would wrap and
    // lose its end ("混合基" for "混合基金"), so it shrinks instead.
    return int(TextDrawing::fittingFontSize(text, UtilView::GetSysFont2(kCellFontSize), kMinCellFontSize, width));
}

void ElectronicContractsFlow::pageDown()
{
    if (m_stockcount <= kPageSize)
        return;
    // With 25 records, position 10 asks for 20, since 20 < 25. At 20 the next start would be 30,
    // so nothing is sent and the last page stays.
    if (m_pos + kPageSize < m_stockcount)
        requestListData(m_row, m_typeid, m_direct, m_pos + kPageSize, kPageSize);
}

void ElectronicContractsFlow::pageUp()
{
    if (m_stockcount <= kPageSize)
        return;
    // A position below 10 has no full page before it, so it is set to 0 without a request.
    // Position 10 gives 0, which passes this test and is requested.
    if (m_pos - kPageSize < 0) {
        m_pos = 0;
        return;
    }
    requestListData(m_row, m_typeid, m_direct, m_pos - kPageSize, kPageSize);
}

void ElectronicContractsFlow::requestListData(int row, int typeId, int direction, int pos, int num)
{
    // The base class goes first, so the clamped position assigned below is the one that stands
    // afterwards.
    WTListViewBase::requestListData(row, typeId, direction, pos, num);
    // Never before the first record nor past the last one.
    const int last = std::max(0, m_stockcount - 1);
    // With 25 records a position of 30 becomes 24. With a count of 0, last is held at 0, because
    // std::clamp needs an upper bound that is not below the lower one.
    m_pos = std::clamp(pos, 0, last);
    sendPage(m_pos);
}

// Goes straight to sendPage, because position 0 needs no clamping and the count of the new journal
// is not known until its reply.
void ElectronicContractsFlow::requestFirstPage()
{
    m_pos = 0;
    sendPage(0);
}

void ElectronicContractsFlow::sendPage(int pos)
{
    // The dates are read again for each page, so a page turn uses what the form holds at that
    // moment.
    const ElectronicContractsFlowForm* form = journalForm();
    const QByteArray start = econtract::wire(form ? form->getStart() : QString());
    const QByteArray end = econtract::wire(form ? form->getEnd() : QString());
    if (!TradeCatalogue::Instance()->request12438("", start, end, QByteArray::number(pos), econtract::wire(kPageSizeText)))
        econtract::showNotSent();
}

bool ElectronicContractsFlow::wheelScrolled(const PointF& delta)
{
    // A wheel notch (40 points) turns one page, like a swipe.
    m_wheel += delta.y();
    // Small movements add up until they reach 40 either way. Three deltas of 15 make 45, which
    // turns one page down, and the remaining 5 is dropped with the reset.
    if (std::abs(m_wheel) < 40)
        return true;
    const bool down = m_wheel > 0;
    m_wheel = 0;
    if (down)
        pageDown();
    else
        pageUp();
    return true;
}

// ----- ElectronicContractsFlowController

ElectronicContractsFlowController::ElectronicContractsFlowController()
{
    setObjectName(QStringLiteral("ElectronicContractsFlowController"));
    setTitle(ElectronicContractsFlow::kTitle);
}

void ElectronicContractsFlowController::loadSelfView()
{
    const RectF screen = Screen::main().bounds();
    auto* container = new View(RectF(0, 0, screen.width(), screen.height() - 64));
    container->setBackgroundColor(palette::kScreenBackground);
    auto* list = new ElectronicContractsFlow(RectF(0, 0, screen.width(), screen.height() - 64), this);
    list->attachOperation(this);
    container->addSubview(list);
    m_listRowView = list;
    setView(container);
}

// Puts the list back into its loading state before asking for the first page: no rows, no reply
// yet, and row index -1, which recordIndexOfRow maps to no record.
void ElectronicContractsFlowController::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    ElectronicContractsFlow* list = listRowView();
    list->setReplyCame(false);
    list->m_rows.clear();
    list->m_rowidx = -1;
    list->requestFirstPage();
    // Drops the records of an earlier visit. It comes after the request, so it relies on the reply
    // arriving later than this call; records delivered during the request would be lost here.
    TradeCatalogue::Instance()->NSMU12438.clear();
    showListTitle();
    list->setNeedsDisplay();
}

// Position and count are reset here, while the rows stay until viewDidDisappear so that the list
// is still drawn as the screen leaves.
void ElectronicContractsFlowController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    if (ElectronicContractsFlow* list = listRowView()) {
        list->m_pos = 0;
        list->m_stockcount = 0;
    }
}

void ElectronicContractsFlowController::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    if (ElectronicContractsFlow* list = listRowView()) {
        list->m_rows.clear();
        // Reset a second time, because a reply handled between the two disappear calls would have
        // set m_stockcount again through FillRows.
        list->m_pos = 0;
        list->m_stockcount = 0;
        list->setNeedsDisplay();
    }
    // drawList and showListTitle read this count from the catalogue directly, so it is zeroed as
    // well to keep it out of the next visit's title.
    TradeCatalogue::Instance()->COUNT12438 = 0;
}

void ElectronicContractsFlowController::showListTitle()
{
    const ListPages shown = listRowView()->pagesOf(TradeCatalogue::Instance()->COUNT12438);
    setListTitle(ElectronicContractsFlow::kTitle, shown.page, shown.pages);
}

void ElectronicContractsFlowController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(userdata);
    ElectronicContractsFlow* list = listRowView();
    if (!list || sender != list)
        return;
    const QList<ListNormal>& records = TradeCatalogue::Instance()->NSMU12438;
    const int index = list->recordIndexOfRow(list->m_rowidx);
    // The catalogue's list can be cleared or replaced after the rows were built, so the stored
    // index is checked against its present size. This also covers the -1 of no row.
    if (index < 0 || index >= records.size())
        return;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QString text = tradekit::detailText(records.at(index), engine->fields12439, engine->Headers12439);
    auto* alert = new AlertView(QStringLiteral("信息"), text, nullptr, QStringLiteral("返回"));
    alert->show();
}

// Ignores replies while the journal is not being updated on screen, since another list asks for
// the same function. FillRows has to run before the title and the redraw, because it takes over
// the new count and rows.
void ElectronicContractsFlowController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    ElectronicContractsFlow* list = listRowView();
    if (!list || !isviewupdate() || (number != kJournalRequest && number != kJournalReply))
        return;
    // A failure does not return here. The steps below still run and mark the reply as come, so the
    // list can leave its loading text.
    if (number == kJournalRequest)
        econtract::showErrorText();
    list->buildListHeader();
    list->setListHeaderState(0, 0);
    list->FillRows();
    // The page's rows: the ring Home or End turned to them waits for them.
    keynav::itemsChanged(list);
    list->setReplyCame(true);
    showListTitle();
    list->setNeedsDisplay();
}

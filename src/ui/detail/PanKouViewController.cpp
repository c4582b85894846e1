/*
 * Shows a quote grid above a table of trade ticks that is paged by pulling past either end. A
 * refresh requests the quote and, while m_isRefresh is set, the latest ticks; responseSecurityMin
 * puts the answer in the table and resizeContents ends the pull. The paging is a small state
 * machine in m_flipPageType: 0 is idle, 1 waits for a page pulled at the top, 2 for one pulled at
 * the bottom, and 4 means the page has come and the list is returning to its start. The scroll
 * callbacks and the answer both move this state, so a change to one has to be checked against the
 * others.
 */
#include "ui/detail/PanKouViewController.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityMinData.h"
#include "market/net/NetDataComm.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/IndexBarView.h"
#include "ui/charts/PanKouDetailTitleView.h"
#include "ui/charts/PanKouView.h"
#include "ui/detail/DetailTables.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/UtilView.h"

PanKouViewController::PanKouViewController() = default;

PanKouViewController::~PanKouViewController() = default;

// Gives the offset at which the bottom indicator, two rows high, is fully pulled into view. With
// 20-point rows, 600 points of content and a 300-point frame it is 340, which is 40 beyond the
// normal end. The result is cut to whole points.
qreal PanKouViewController::bottomLimit() const
{
    if (!m_detailCtns)
        return 0;
    return int(m_detailCtns->contentSize().height() + 2 * m_rowHeight - m_detailCtns->frame().height());
}

void PanKouViewController::loadSelfView()
{
    m_flipPageType = 0;
    const RectF app = Screen::main().applicationFrame();
    const qreal X = app.x();
    const qreal W = app.width();
    const qreal H = app.height();
    View* root = view();
    root->setFrame(RectF(0, 0, W, H - 44));
    root->setBackgroundColor(palette::kScreenBackground);

    // The grid is created with no height because its font size is needed to work out the row
    // height; its real frame, ten rows and 2 points, follows from that.
    auto* grid = new PanKouView(RectF(X, 0, W, 0), this);
    m_rowHeight = UtilView::GetSysFontHeight2(grid->fontsize());
    const int rh = m_rowHeight;
    grid->setFrame(RectF(X, 0, W, 10 * rh + 2));
    m_baseInfo = grid;
    root->addSubview(grid);
    m_detailTitle = new PanKouDetailTitleView(RectF(X, 10 * rh + 2, W, 27), this);
    root->addSubview(m_detailTitle);

    const int fw = UtilView::GetSysFontWidth();
    // The table begins under the grid and the 27-point title: at 229 when a row is 20 points high.
    const qreal top = 10 * rh + 2 + 27;
    TableView* table = makeTable(root, RectF(X + fw, top, W - 2 * fw + 5, H - 44 - 40 - 27 - top), this,
                                 {.rowHeight = rh, .background = Qt::transparent, .separators = false});
    m_detailCtns = table;

    const QFont font = Fonts::boldSystemFont(grid->fontsize());
    auto makeIndicator = [&](qreal y, const QString& arrow) {
        auto* lva = new ListViewAnimation(RectF(0, y, W, 2 * rh));
        lva->setArrowImage(Image::named(arrow));
        lva->setTopLabelTextColor(palette::kStripText);
        lva->setBottomLabelTextColor(palette::kStripText);
        lva->setTopLabelTextFont(Fonts::withSize(font, grid->fontsize() - 1));
        lva->setBottomLabelTextFont(font);
        lva->setAnimationHeight(2 * rh);
        lva->setArrowWidth(int(1.3 * rh));
        lva->setArrowHeight(2 * rh);
        lva->setActiveHeight(15);
        // The indicators are subviews of the table and scroll with the rows. The top one waits two
        // rows above the first row, and the bottom one is parked at H until resizeContents places
        // it.
        table->addSubview(lva);
        return lva;
    };
    m_topLVA = makeIndicator(-2 * rh, QStringLiteral("downArrow.png"));
    m_bottomLVA = makeIndicator(H, QStringLiteral("upArrow.png"));
    m_topLVA->endRefreshAction(true, kPage);
    m_bottomLVA->endRefreshAction(false, kPage);

    // The strip fills the 27 points directly above the 40-point bottom bar, and the index bar is
    // laid over it from x 77 on.
    View* strip = ScreenStrips::addPlainStrip(root, H - 44 - 40 - 27, W);
    m_selfSel.build(*strip, 27, [this](Button& sender) { btnAction(sender); });
    m_indexbar = new IndexBarView(RectF(77, H - 44 - 27 - 40, W - 77, 27), this);
    root->addSubview(m_indexbar);

    loadBottomBar(root, H - 44 - 40, W);
    showTitle(QStringLiteral("盘口信息"));
    showNavRightBtn();
}

void PanKouViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    const DataEngine* engine = DataEngine::Instance();
    m_selfSel.refresh();
    // The title changes only when code and name are both known, so it never shows half of a
    // security.
    if (!engine->stk_code.isEmpty() && !engine->stk_name.isEmpty())
        titleV()->setTitleText(engine->stk_name, engine->stk_code);
}

void PanKouViewController::showSelfView()
{
    resizeContents();
    if (m_baseInfo) {
        // The grid leaves its first draw blank until a dynamic quote comes,
        // but the opening asks for none when the engine holds the current
        // security's already: shown, the screen draws what is held (else the
        // grid stayed blank until the next refresh, whenever the first draw
        // fell after this one).
        m_baseInfo->isClearData = false;
        m_baseInfo->setNeedsDisplay();
    }
    if (m_detailTitle)
        m_detailTitle->setNeedsDisplay();
    if (m_detailCtns)
        m_detailCtns->reloadData();
}

// Prepares the page for its next showing: the array is emptied before the table reloads, so no old
// rows remain, and live ticks are switched on again in case the user had paged back.
void PanKouViewController::removeSelfView()
{
    if (m_baseInfo)
        m_baseInfo->reset();
    m_dataArray.clear();
    if (m_detailCtns)
        m_detailCtns->reloadData();
    m_isRefresh = true;
    m_flipPageType = 0;
}

void PanKouViewController::releaseResourceWhenRemoveView()
{
    m_dataArray.clear();
}

// Groups the requests for the current security. The static data are asked for on a forced refresh
// alone, the quote each time, and the up and down figures only for type 0 securities in market 1
// or 2.
void PanKouViewController::processRefresh(bool force)
{
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    if (code.isEmpty())
        return;
    engine->beginGroupPack();
    if (force)
        engine->requestSecuritySData(code);
    engine->requestSecurityDData(code);
    const int market = DetailTables::marketOf(code);
    if (engine->stk_type == 0 && (market == 1 || market == 2))
        engine->requestUpDown(code);
    // After the user pulls at the bottom this flag is off, so a timer refresh updates the quote
    // without bringing the latest ticks over the page being read.
    if (m_isRefresh)
        engine->requestIncrementalMinTrade(code, -1, -kPage);
    engine->endGroupPack();
}

// The self-selection buttons get the tap first; a tap they do not take counts as a refresh when
// the tag is 0.
void PanKouViewController::btnAction(Button& sender)
{
    if (DataEngine::Instance()->stk_code.isEmpty() || m_selfSel.act(sender))
        return;
    if (sender.tag() == 0)
        processRefresh(false);
}

void PanKouViewController::didBecomeActive()
{
    if (!isviewupdate())
        return;
    saveCurDistance();
    // Coming back to the foreground returns the list to the latest ticks, even if an earlier page
    // was being read.
    m_isRefresh = true;
    processRefresh(true);
}

void PanKouViewController::responseUpdate(Timer& timer)
{
    // Reacts to the engine's timer number 1 alone, and then only if the shared check allows a
    // refresh.
    if (DataEngine::Instance()->timerIndex(timer) == 1 && shouldRefreshOnTimer(timer))
        processRefresh(false);
}

void PanKouViewController::responseSecurityMin()
{
    const DataEngine* engine = DataEngine::Instance();
    if (!isviewupdate() || !engine->securitymindatalistex)
        return;
    // The rows are replaced as a whole, whether the answer is a refresh or a pulled page;
    // resizeContents then has to run to end the pull and move the bottom indicator.
    m_dataArray = engine->mintradelistex;
    if (m_detailCtns)
        m_detailCtns->reloadData();
    resizeContents();
}

void PanKouViewController::responseSelfSelOperation(int result)
{
    if (isviewupdate())
        m_selfSel.response(result);
}

// Ends any running pull and puts the indicators at the ends of the current list. It runs when
// ticks arrive and when the page is shown.
void PanKouViewController::resizeContents()
{
    TableView* table = m_detailCtns.data();
    if (!table)
        return;
    const int rh = m_rowHeight;
    const qreal contentHeight = rh * DataEngine::Instance()->mintradelistex.size();
    if (m_topLVA)
        m_topLVA->endRefreshAction(true, kPage);
    if (m_bottomLVA)
        m_bottomLVA->endRefreshAction(false, kPage);
    if (m_flipPageType != 0) {
        // The state leaves 1 or 2 before the offset is set, because scrollViewDidScroll would
        // otherwise pin the list to the pull position again.
        m_flipPageType = 4;
        table->setContentOffset(PointF(0, 0), false);
    }
    const qreal w = table->frame().width();
    if (m_topLVA)
        m_topLVA->setFrame(RectF(0, -2 * rh, w, 2 * rh));
    if (m_bottomLVA) {
        // A list longer than the frame has the indicator right after its last row. A shorter one
        // has it 2 points below the frame: 8 rows of 20 points in a 300-point frame give 302, not
        // 160, so it stays out of sight.
        const qreal y = contentHeight > table->frame().height() ? contentHeight : table->frame().height() + 2;
        m_bottomLVA->setFrame(RectF(0, y, w, 2 * rh));
    }
}

void PanKouViewController::holdOffset(qreal y)
{
    if (m_detailCtns)
        m_detailCtns->setContentOffset(PointF(0, y), false);
}

// Updates the indicators while the list moves and pins it during a load. Beyond a limit the text
// invites the user to let go, or reports the download if one is running; inside the limits the
// indicator returns to rest unless its own load is still going.
void PanKouViewController::scrollViewDidScroll(ScrollView& view)
{
    if (&view != m_detailCtns.data())
        return;
    const qreal y = view.contentOffset().y();
    const qreal B = bottomLimit();
    const qreal T = topLimit();
    if (m_bottomLVA) {
        if (y > B) {
            m_bottomLVA->changArrowAnimate(0, true);
            m_bottomLVA->setTopLabelTxt(m_flipPageType == 2 ? QStringLiteral("正在下载数据...")
                                                           : QStringLiteral("松开立刻刷新数据..."));
        } else if (m_flipPageType != 2) {
            m_bottomLVA->resetArrowAnimate(false, true);
            m_bottomLVA->setBottomLabelText(QStringLiteral("上拉查看后%1数据").arg(kPage));
        }
    }
    if (m_topLVA) {
        if (y < T) {
            m_topLVA->changArrowAnimate(0, true);
            m_topLVA->setTopLabelTxt(m_flipPageType == 1 ? QStringLiteral("正在下载数据...")
                                                        : QStringLiteral("松开立刻刷新数据..."));
        } else if (m_flipPageType != 1) {
            m_topLVA->resetArrowAnimate(true, true);
            m_topLVA->setBottomLabelText(QStringLiteral("下拉查看前%1数据").arg(kPage));
        }
    }
    // Setting the offset can call this method again, so it is done only when the position differs;
    // at the limit itself the repetition stops.
    if (m_flipPageType == 2 && y != B)
        holdOffset(B);
    else if (m_flipPageType == 1 && y != T)
        holdOffset(T);
}

// Decides on release whether a pull loads a page. It needs a held window with a position above 0
// and a security code; without them, or inside the limits, the state goes back to idle.
void PanKouViewController::scrollViewDidEndDragging(ScrollView& view, bool willDecelerate)
{
    Q_UNUSED(willDecelerate);
    if (&view != m_detailCtns.data())
        return;
    DataEngine* engine = DataEngine::Instance();
    const qreal y = view.contentOffset().y();
    const SecurityMinData* w = engine->securitymindatalistex.get();
    const QString code = engine->stk_code;
    if (y > bottomLimit() && w && w->pos > 0 && !code.isEmpty()) {
        // The state is set before the offset, so the scroll callback that may follow already
        // treats the pull as loading.
        m_flipPageType = 2;
        holdOffset(bottomLimit());
        if (m_bottomLVA)
            m_bottomLVA->startRefreshAction(0, kPage);
        // The two ends page in opposite directions from the held window. With pos 200 and num 50,
        // the bottom asks for kPage ticks back from 200 and the top for kPage ticks from 250 on.
        engine->requestIncrementalMinTrade(code, w->pos, -kPage);
        // Stops processRefresh from requesting the latest ticks, whose answer would replace the
        // page being fetched.
        m_isRefresh = false;
    } else if (y < topLimit() && w && w->pos > 0 && !code.isEmpty()) {
        m_flipPageType = 1;
        holdOffset(topLimit());
        if (m_topLVA)
            m_topLVA->startRefreshAction(1, kPage);
        engine->requestIncrementalMinTrade(code, w->pos + w->num, kPage);
    } else {
        m_flipPageType = 0;
    }
}

// Momentum may have carried the list away after release, so it is put back: to the limit while a
// page is loading, or to the start once one has come. The latter also ends the paging state.
void PanKouViewController::scrollViewDidEndDecelerating(ScrollView& view)
{
    if (&view != m_detailCtns.data())
        return;
    if (m_flipPageType == 2) {
        holdOffset(bottomLimit());
    } else if (m_flipPageType == 1) {
        holdOffset(topLimit());
    } else if (m_flipPageType == 4) {
        holdOffset(0);
        m_flipPageType = 0;
    }
}

int PanKouViewController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_dataArray.size());
}

qreal PanKouViewController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return m_rowHeight;
}

// Labels are built once per cell and found again by tags 100 to 102, while texts and colours are
// set on every call because a reused cell still has those of another row.
TableViewCell* PanKouViewController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("CellV");
    const qreal t = table.frame().width() / 3;
    TableViewCell* cell = reusableCell(table, identifier, [&] {
        auto* made = new TableViewCell(TableViewCell::Style::Default, identifier);
        made->setSelectionStyle(TableViewCell::SelectionStyle::None);
        made->setBackgroundColor(Qt::transparent);
        made->contentView()->setBackgroundColor(Qt::transparent);
        for (int k = 0; k < 3; ++k) {
            // Each column takes a third of the table; the last is right-aligned and 5 points
            // narrower. A 300-point table gives columns at 0, 100 and 200, the last 95 wide.
            auto* label = new Label(RectF(k * t, 0, k == 2 ? t - 5 : t, m_rowHeight));
            label->setTag(100 + k);
            label->setFont(Fonts::boldSystemFont(14));
            label->setBackgroundColor(Qt::transparent);
            label->setTextAlignment(k == 2 ? TextAlignment::Right : TextAlignment::Left);
            made->contentView()->addSubview(label);
        }
        return made;
    });
    const int row = indexPath.row;
    // A row outside the array returns the cell without filling it, so the array is not read past
    // its end.
    if (row < 0 || row >= m_dataArray.size())
        return cell;
    SecurityMinDataItem& item = m_dataArray[row];
    const SecurityStatic* st = DataEngine::Instance()->securitystaticlist.get();
    auto* time = static_cast<Label*>(cell->contentView()->viewWithTag(100));
    auto* price = static_cast<Label*>(cell->contentView()->viewWithTag(101));
    auto* volume = static_cast<Label*>(cell->contentView()->viewWithTag(102));
    time->setText(item.getTimeExString());
    time->setTextColor(palette::kLevelLabel);
    price->setText(item.getPriceExString(st));
    price->setTextColor(toQColor(item.getPriceExColor(st)));
    volume->setText(item.getVolumeString());
    volume->setTextColor(toQColor(item.getVolumeExColor()));
    return cell;
}

void PanKouViewController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Rows have no action, so a tap is deselected at once and leaves no row marked.
    table.deselectRow(indexPath, true);
}

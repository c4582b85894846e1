#include "ui/detail/StockRealInfoListViewController.h"

#include "market/engine/DataEngine.h"
#include "platform/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/charts/IndexBarView.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"

namespace {

constexpr int kRiTextTag = 100;

} // namespace

StockRealInfoListViewController::StockRealInfoListViewController() = default;

bool StockRealInfoListViewController::isLandscape() const
{
    return m_orientation == OrientationLandscapeRight || m_orientation == OrientationLandscapeLeft;
}

void StockRealInfoListViewController::loadSelfView()
{
    const qreal W = Screen::main().bounds().width();
    const qreal H = Screen::main().bounds().height();
    const qreal b = TitleView::statusBarThickness();
    View* root = view();
    root->setFrame(RectF(0, 0, W, H - b - 44));
    root->setBackgroundColor(palette::kScreenBackground);

    TableView* table = makeTable(root, RectF(0, 0, W, H - b - 44 - 40 - 27), this,
                                 {.background = palette::kSheetBackground, .separatorColor = palette::kSheetSeparator});
    m_mTableView = table;

    loadBottomBar(root, H - b - 44 - 40, W);

    auto* footer = new View(RectF(0, 0, W, 44));
    auto* button = new Button(Button::Type::Custom, RectF(5, 0, W - 10, 44));
    button->setBackgroundImage(Image::named(QStringLiteral("UP-86.png")));
    button->setTitle(QStringLiteral("点击获取后%1条数据").arg(kPage));
    button->titleLabel()->setFont(Fonts::boldSystemFont(15));
    button->setTitleColor(palette::kCaptionText);
    button->setTitleColor(palette::kDetailText, Button::Highlighted);
    button->addTarget(Control::TouchUpInside, [this](Control&) { loadNextPageAction(); });
    m_loadNextPageData = button;
    footer->addSubview(button);
    auto* spinner = new ActivityIndicatorView();
    spinner->setFrame(RectF(30, 12, 20, 20));
    spinner->setBackgroundColor(Qt::transparent);
    m_activityV = spinner;
    footer->addSubview(spinner);
    m_footer = footer;
    table->setTableFooterView(footer);

    auto* tip = new Label(RectF(0, 0, W, 67));
    tip->setBackgroundColor(Qt::transparent);
    tip->setTextColor(palette::kDetailText);
    tip->setFont(Fonts::boldSystemFont(16));
    tip->setTextAlignment(TextAlignment::Center);
    tip->setText(QStringLiteral("--暂无数据--"));
    tip->setHidden(true);
    m_labelTip = tip;
    root->addSubview(tip);

    m_IndexView = ScreenStrips::addPlainStrip(root, 0, W);
    m_indexbar = new IndexBarView(RectF(77, 0, W - 77, 27), this);
    root->addSubview(m_indexbar);

    showNavRightBtn();
    showTitle(QStringLiteral("实时解盘"));
    resizeViews(Application::shared().statusBarOrientation());
}

void StockRealInfoListViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (m_footer)
        m_footer->setHidden(DataEngine::Instance()->realInfoList.isEmpty());
    m_orientation = Application::shared().statusBarOrientation();
    resizeViews(m_orientation);
    if (m_mTableView)
        m_mTableView->reloadData();
}

void StockRealInfoListViewController::showSelfView()
{
    Application::shared().setStatusBarHidden(false);
    refreshFooterViewStatus();
}

void StockRealInfoListViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    Application::shared().setStatusBarOrientation(orientation);
    m_orientation = orientation;
    resizeViews(orientation);
    if (m_mTableView)
        m_mTableView->reloadData();
    removeMenuView();
}

void StockRealInfoListViewController::resizeViews(int orientation)
{
    const qreal L = Screen::main().bounds().height();
    const qreal S = Screen::main().bounds().width();
    const qreal b = TitleView::statusBarThickness();
    const bool landscape = orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft;
    m_orientation = orientation;
    for (View* v : std::initializer_list<View*>{m_IndexView.data(), m_indexbar.data(), toolbar2()}) {
        if (v)
            v->setHidden(landscape);
    }
    if (landscape) {
        view()->setFrame(RectF(0, 0, L, S - b - 32));
        if (m_mTableView)
            m_mTableView->setFrame(RectF(0, 0, L, S - b - 32));
    } else {
        view()->setFrame(RectF(0, 0, S, L - b - 44));
        ScreenStrips::placeDetailStrips(this, m_IndexView, m_indexbar, L - b - 44, S);
        if (m_mTableView)
            m_mTableView->setFrame(RectF(0, 0, S, L - b - 44 - 40 - 27));
    }
    // The notice stays centred over the list at either width.
    if (m_labelTip)
        m_labelTip->setFrame(RectF(0, 0, view()->frame().width(), m_labelTip->frame().height()));
    if (m_footer && m_loadNextPageData) {
        m_footer->setFrame(RectF(0, 0, m_mTableView ? m_mTableView->frame().width() : S, 44));
        m_loadNextPageData->setFrame(RectF(5, 0, m_footer->frame().width() - 10, m_footer->frame().height()));
    }
}

void StockRealInfoListViewController::requestNextPage()
{
    DataEngine* engine = DataEngine::Instance();
    engine->requestStockRelInfoList(QStringLiteral("SH000001"), 0, short(engine->curRealInfoPos), kPage);
}

void StockRealInfoListViewController::loadNextPageAction()
{
    requestNextPage();
    m_nextPageWait.start(m_activityV, DataEngine::kTypeRelInfoList);
}

void StockRealInfoListViewController::refreshData()
{
    requestNextPage();
}

void StockRealInfoListViewController::responseStockRelInfoList(int kind)
{
    Q_UNUSED(kind);
    if (m_mTableView)
        m_mTableView->reloadData();
    QPointer<StockRealInfoListViewController> self(this);
    runAfterDelay(0, [self] {
        if (self)
            self->refreshFooterViewStatus();
    }, this);
    m_nextPageWait.stop();
}

void StockRealInfoListViewController::responseNoData()
{
    if (!isviewupdate())
        return;
    refreshFooterViewStatus();
    m_nextPageWait.stop();
}

void StockRealInfoListViewController::refreshFooterViewStatus()
{
    const bool empty = DataEngine::Instance()->realInfoList.isEmpty();
    if (m_footer)
        m_footer->setHidden(empty);
    if (m_labelTip)
        m_labelTip->setHidden(!empty);
    if (TableView* table = m_mTableView.data()) {
        table->layoutSubviews();
        table->setContentOffset(PointF(0, table->contentSize().height() - table->frame().height()), false);
    }
}

int StockRealInfoListViewController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(DataEngine::Instance()->realInfoList.size());
}

qreal StockRealInfoListViewController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return isLandscape() ? 70 : 100;
}

TableViewCell* StockRealInfoListViewController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const bool landscape = isLandscape();
    const QString identifier = landscape ? QStringLiteral("CellH") : QStringLiteral("CellV");
    const qreal inset = landscape ? 0 : 4;
    const qreal height = landscape ? 70 : 100;
    TableViewCell* cell = reusableCell(table, identifier, [&] {
        auto* made = new TableViewCell(TableViewCell::Style::Default, identifier);
        made->setSelectionStyle(TableViewCell::SelectionStyle::None);
        made->setBackgroundColor(Qt::transparent);
        made->contentView()->setBackgroundColor(Qt::transparent);
        auto* background = new ImageView(Image::named(QStringLiteral("cellBG_H53.png")));
        made->setBackgroundView(background);
        auto* text = new Label(RectF());
        text->setTag(kRiTextTag);
        text->setFont(Fonts::boldSystemFont(14));
        text->setTextColor(palette::kDetailText);
        text->setBackgroundColor(Qt::transparent);
        text->setTextAlignment(TextAlignment::Left);
        text->setNumberOfLines(0);
        text->setLineBreakMode(LineBreakMode::Clip);
        made->contentView()->addSubview(text);
        return made;
    });
    auto* text = static_cast<Label*>(cell->contentView()->viewWithTag(kRiTextTag));
    text->setFrame(RectF(5, inset, table.frame().width() - 10, height - 2 * inset));
    text->setText(DataEngine::Instance()->realInfoList.value(indexPath.row));
    return cell;
}

void StockRealInfoListViewController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
}

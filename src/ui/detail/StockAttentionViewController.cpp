#include "ui/detail/StockAttentionViewController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "ui/charts/IndexBarView.h"
#include "ui/features/AttentionViews.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/UtilView.h"

namespace {

constexpr int kSelectTag = 1;
// Codes go into requests as C strings of at most 128 bytes.
constexpr qsizetype kMaxCodeBytes = 127;
const QString kAddImage = QStringLiteral("addSelect_H20.png");
const QString kDelImage = QStringLiteral("delSelect_H20.png");

bool holdsBothTrends()
{
    const DataEngine* engine = DataEngine::Instance();
    return !engine->stockAttentionTrendList.isEmpty() && !engine->plantAttentionTrendList.isEmpty();
}

} // namespace

StockAttentionViewController::StockAttentionViewController() = default;

StockAttentionViewController::~StockAttentionViewController() = default;

AttentionStockInfoView* StockAttentionViewController::stockInfoView() const { return m_stockInfoView.data(); }
AttenPlateMinView* StockAttentionViewController::plateMinView() const { return m_plateMinView.data(); }
StockAttentionHistogramView* StockAttentionViewController::histogramView() const { return m_histogramView.data(); }
Button* StockAttentionViewController::addSelectBtn() const { return m_addSelectBtn.data(); }
SegmentedControl* StockAttentionViewController::segCtrl() const { return m_segCtrl.data(); }

int StockAttentionViewController::contentHeight()
{
    return int(Screen::main().bounds().height() - TitleView::statusBarThickness() - 44 - 40 - 27 - 7);
}

void StockAttentionViewController::loadSelfView()
{
    const qreal W = Screen::main().bounds().width();
    const qreal H = Screen::main().bounds().height();
    const qreal b = TitleView::statusBarThickness();
    const int C = contentHeight();
    View* root = view();
    root->setFrame(RectF(0, 0, W, C));
    root->setBackgroundColor(palette::kAttentionBackground);

    const int f = UtilView::GetSysFontWidth();
    auto* header = new AttentionStockInfoView(RectF(0, 1, W - 0.5 * W - f, 0.4 * C - 26), this);
    m_stockInfoView = header;
    root->addSubview(header);
    auto* chart = new AttenPlateMinView(RectF(header->frame().right() + 1, 0, 0.5 * W + f, 0.4 * C + 1), this);
    m_plateMinView = chart;
    root->addSubview(chart);
    auto* histogram = new StockAttentionHistogramView(RectF(0, chart->frame().bottom() - 7, W, 0.6 * C), this);
    m_histogramView = histogram;
    root->addSubview(histogram);

    auto* seg = new SegmentedControl({QStringLiteral("最近五天"), QStringLiteral("最近五周")},
                                     RectF(W - 152 - 3, histogram->frame().top() + 6, 152, 28));
    seg->setSelectedSegmentIndex(0);
    seg->addTarget(Control::ValueChanged, [this](Control& sender) { segmentAction(static_cast<SegmentedControl&>(sender)); });
    m_segCtrl = seg;
    root->addSubview(seg);

    loadBottomBar(root, H - b - 44 - 40, W);

    View* strip = ScreenStrips::addPlainStrip(root, H - b - 44 - 40 - 27, W);
    auto* button = new Button(Button::Type::Custom, RectF(0, 0, 73, 27));
    button->setTag(kSelectTag);
    button->setShowsTouchWhenHighlighted(true);
    button->addTarget(Control::TouchUpInside, [this](Control& sender) { btnAction(static_cast<Button&>(sender)); });
    m_addSelectBtn = button;
    showSelectImage(kAddImage);
    strip->addSubview(button);
    m_indexbar = new IndexBarView(RectF(77, 0, W - 77, 27), this);
    strip->addSubview(m_indexbar);

    showTitle(QStringLiteral("关注度"));
    setDspType(kFiveDays);
}

void StockAttentionViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    const DataEngine* engine = DataEngine::Instance();
    const bool held = DataEngine::isExistKeyValue(engine->stk_code, &engine->selfselstocklist) != -1;
    showSelectImage(held ? kDelImage : kAddImage);
    showNavRightBtn();
}

void StockAttentionViewController::processRefresh(bool force)
{
    const bool marketOpen = !m_stockInfoView || ViewBase::checkUpdateStatus(1);
    const bool held = holdsBothTrends();
    if (!force && held && !marketOpen)
        return;
    DataEngine* engine = DataEngine::Instance();
    const QString code = QString::fromUtf8(engine->stk_code.toUtf8().left(kMaxCodeBytes));
    engine->beginGroupPack();
    engine->requestAttentionTrendPlate(code, kPoints, held);
    engine->requestAttentionTrendStock(code, kPoints, held);
    engine->attachRequest();
    engine->endGroupPack();
}

void StockAttentionViewController::didBecomeActive()
{
    if (!isviewupdate())
        return;
    saveCurDistance();
    processRefresh(true);
}

void StockAttentionViewController::responseUpdate(Timer& timer)
{
    if (DataEngine::Instance()->timerIndex(timer) == 3 && shouldRefreshOnTimer(timer))
        processRefresh(false);
}

void StockAttentionViewController::segmentAction(SegmentedControl& control)
{
    if (!m_isReset) {
        switch (control.selectedSegmentIndex()) {
        case 0:
            setDspType(kFiveDays);
            break;
        case 1:
            setDspType(kFiveWeeks);
            break;
        default:
            break;
        }
    }
    m_isReset = false;
}

void StockAttentionViewController::btnAction(Button& sender)
{
    if (sender.tag() != kSelectTag)
        return;
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    if (code.isEmpty())
        return;
    if (DataEngine::isExistKeyValue(code, &engine->selfselstocklist) != -1)
        engine->delSelfSelStock(code);
    else
        engine->addSelfSelStock(code);
}

void StockAttentionViewController::responseSelfSelOperation(int result)
{
    if (!isviewupdate())
        return;
    if (result == 0)
        showSelectImage(kDelImage);
    else if (result == 1)
        showSelectImage(kAddImage);
}

void StockAttentionViewController::reset()
{
    if (m_stockInfoView)
        m_stockInfoView->clearViewData();
    for (ViewBase* chart : std::initializer_list<ViewBase*>{m_plateMinView.data(), m_histogramView.data()}) {
        if (chart)
            chart->clearAndReset();
    }
    m_isReset = true;
    setSegementIndex(0);
    setDspType(kFiveDays);
}

void StockAttentionViewController::setSegementIndex(int index)
{
    if (!m_segCtrl)
        return;
    // Setting the index sends no change here, so the reset flag that guards
    // the change action is cleared by hand.
    m_segCtrl->setSelectedSegmentIndex(index);
    m_isReset = false;
}

void StockAttentionViewController::releaseResourceWhenRemoveView()
{
    for (View* v : std::initializer_list<View*>{m_stockInfoView.data(), m_plateMinView.data(), m_segCtrl.data()}) {
        if (v) {
            v->removeFromSuperview();
            v->deleteLater();
        }
    }
}

void StockAttentionViewController::setDspType(int type)
{
    if (m_plateMinView)
        m_plateMinView->setDspType(type);
    if (m_histogramView)
        m_histogramView->setDspType(type);
}

void StockAttentionViewController::showSelectImage(const QString& name)
{
    m_selectImageName = name;
    if (m_addSelectBtn)
        m_addSelectBtn->setImage(Image::named(name));
}

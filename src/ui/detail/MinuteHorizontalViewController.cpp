/*
 * Shows a full-screen minute chart whose lower area is switched by a sliding bar of three buttons.
 * The chart's own view type is the single record of the choice: the buttons set it, and
 * processRefresh reads it back to decide which Level-2 series to request. Whether the bar is open
 * is likewise read from its frame and not kept in a flag. When the security changes, reset returns
 * the chart, the bar and the marker to their starting state, and checkMinuteHViewStatus then fits
 * them to the new one.
 */
#include "ui/detail/MinuteHorizontalViewController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/charts/MinuteFullScreenView.h"
#include "ui/detail/DetailBrowser.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/Level2Series.h"
#include "ui/shell/Palette.h"
#include "ui/shell/SubviewSlot.h"

namespace {

const QStringList& mhBarTitles()
{
    static const QStringList titles{QStringLiteral("分时DDX"), QStringLiteral("成交单数"), QStringLiteral("买卖总量")};
    return titles;
}

} // namespace

MinuteHorizontalViewController::MinuteHorizontalViewController() = default;

// Tags 10 to 12 map to indexes 0 to 2; any other tag, or a call before the buttons are built,
// gives null.
Button* MinuteHorizontalViewController::barButton(int tag) const
{
    const int i = tag - kBarButtonTag;
    return i >= 0 && i < m_barButtons.size() ? m_barButtons.at(i).data() : nullptr;
}

void MinuteHorizontalViewController::loadSelfView()
{
    // Width and height are swapped on purpose: a 320 by 568 portrait screen gives a root 568 wide
    // and 320 high.
    const qreal L = Screen::main().bounds().height();
    const qreal S = Screen::main().bounds().width();
    View* root = view();
    root->setFrame(RectF(0, 0, L, S));
    root->setBackgroundColor(palette::kScreenBackground);
    auto* chart = new MinuteFullScreenView(RectF(0, 0, L - 5, S - 40), this);
    m_fullMinView = chart;
    setBView(chart);
    root->addSubview(chart);

    // The bar starts one full width to the left, out of sight; l2BtnAction takes a negative x to
    // mean closed.
    auto* bar = new View(RectF(-L, S - 68, L, 28));
    bar->setBackgroundColor(Qt::transparent);
    auto* background = new ImageView(Image::named(QStringLiteral("BG_32H.png")));
    background->setFrame(RectF(0, 0, L, 28));
    bar->addSubview(background);
    // The buttons share the width less 120 points and start at 75, which leaves room on the left
    // for the L2 button. For a width of 568 each gets about 149 points and the last ends at 523.
    const qreal V = (L - 120) / 3;
    for (int i = 0; i < 3; ++i) {
        auto* button = new Button(Button::Type::Custom, RectF(75 + i * V, 0, V, 32));
        button->setTag(kBarButtonTag + i);
        button->setTitle(mhBarTitles().at(i));
        button->titleLabel()->setFont(Fonts::boldSystemFont(15));
        button->setShowsTouchWhenHighlighted(true);
        // The caption fills the button less 5 points all round: the chosen
        // one's white rounded field, with the text centred in it.
        button->setContentEdgeInsets(EdgeInsets{5, 5, 5, 5});
        button->setContentHorizontalAlignment(Control::HorizontalAlignment::Fill);
        button->setContentVerticalAlignment(Control::VerticalAlignment::Fill);
        button->addTarget(Control::TouchUpInside, [this](Control& sender) { l2ItemAction(static_cast<Button&>(sender)); });
        setBarButtonLook(button, false);
        bar->addSubview(button);
        m_barButtons.append(button);
    }
    m_l2IndexView = bar;
    // The bar is added before the L2 button, so the button stays on top of the open bar and can be
    // tapped to close it.
    root->addSubview(bar);

    // The Level-2 button: a small caption at the chart's lower left, above
    // the bar it slides in.
    auto* l2 = new Button(Button::Type::Custom, RectF(4, S - 68, 60, 28));
    l2->setTitle(QStringLiteral("L2"));
    l2->setTitleColor(palette::kMarkerText);
    l2->titleLabel()->setFont(Fonts::boldSystemFont(15));
    l2->addTarget(Control::TouchUpInside, [this](Control&) { l2BtnAction(); });
    // Hidden until checkDisplayL2Btn finds a security that qualifies.
    l2->setHidden(true);
    m_btnL2 = l2;
    root->addSubview(l2);

    m_infoMineBtn = makeInfoMarker([this] { infoMinBtnAction(); });
    root->addSubview(m_infoMineBtn);
    setTitle(QStringLiteral("分时"));
}

// Sets both states completely, so the same call can choose a button or return it to normal.
void MinuteHorizontalViewController::setBarButtonLook(Button* button, bool selected)
{
    if (!button)
        return;
    Label* caption = button->titleLabel();
    button->setTitleColor(selected ? palette::kChosenTabText : palette::kCaptionText);
    if (caption) {
        caption->setBackgroundColor(selected ? palette::kChosenTabBackground : Qt::transparent);
        caption->layer().setCornerRadius(13);
        caption->setClipsToBounds(selected);
    }
}

void MinuteHorizontalViewController::processRefresh(bool force)
{
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    if (code.isEmpty() || !m_fullMinView)
        return;
    // The chart's lower area counts its series from 1.
    const int series = m_fullMinView->getRtVolViewType() - 1;
    // View type 0 gives series -1, for which nothing is sent; view type 3 gives series 2, the buy
    // and sell volumes.
    Level2Series::request(*engine, code, series, Level2Series::nextFrom(*engine, series, force));
}

// Brings the page in line with the current security: the L2 button and marker first, then the
// chart's figures are recalculated before it is redrawn.
void MinuteHorizontalViewController::checkMinuteHViewStatus()
{
    checkDisplayL2Btn();
    reCalcMineBtnPos();
    if (m_fullMinView) {
        m_fullMinView->reCalcData();
        m_fullMinView->setNeedsDisplay();
    }
}

void MinuteHorizontalViewController::checkDisplayL2Btn()
{
    const DataEngine* engine = DataEngine::Instance();
    const int market = DetailTables::marketOf(engine->stk_code);
    // All three conditions must hold: a security type of 1, a code, and market 1 or 2. An open bar
    // is not closed here; reset does that.
    const bool show = engine->stk_type == 1 && !engine->stk_code.isEmpty() && (market == 1 || market == 2);
    if (m_btnL2)
        m_btnL2->setHidden(!show);
}

void MinuteHorizontalViewController::reCalcMineBtnPos()
{
    if (!m_fullMinView || !m_infoMineBtn)
        return;
    // The marker belongs to the root view, so the chart's corner is passed to turn chart positions
    // into root positions.
    DetailTables::placeMarker(*m_infoMineBtn, *m_fullMinView, m_fullMinView->frame().topLeft(), 8, 16, 17);
}

void MinuteHorizontalViewController::reset()
{
    if (m_fullMinView) {
        m_fullMinView->clearAndReset();
        // With the type back at 0, refreshes request no Level-2 series until a button is tapped
        // again.
        m_fullMinView->setRtVolViewType(0);
    }
    hideExBar();
    if (m_infoMineBtn)
        m_infoMineBtn->setHidden(true);
}

void MinuteHorizontalViewController::slideBar(qreal x)
{
    if (!m_l2IndexView)
        return;
    RectF frame = m_l2IndexView->frame();
    frame.moveLeft(x);
    slideView(m_l2IndexView, frame, 0.6);
}

void MinuteHorizontalViewController::l2BtnAction()
{
    if (!m_l2IndexView)
        return;
    // Opening only slides the bar in; the chart keeps its present lower area until a series is
    // picked. Closing also returns it to type 0 and redraws it.
    if (m_l2IndexView->frame().x() < 0) {
        showExBar();
        return;
    }
    hideExBar();
    if (m_fullMinView) {
        m_fullMinView->setRtVolViewType(0);
        m_fullMinView->invalidateLayers();
        m_fullMinView->setNeedsDisplay();
    }
}

void MinuteHorizontalViewController::showExBar()
{
    slideBar(0);
}

void MinuteHorizontalViewController::hideExBar()
{
    if (m_l2IndexView)
        slideBar(-m_l2IndexView->frame().width());
    // The highlights go with the bar, so it opens next time with no button chosen.
    for (const QPointer<Button>& button : m_barButtons)
        setBarButtonLook(button, false);
}

void MinuteHorizontalViewController::l2ItemAction(Button& sender)
{
    // Tag 10 becomes type 1 and tag 12 type 3, the numbering the chart uses, with 0 left for no
    // series.
    const int type = sender.tag() - kBarButtonTag + 1;
    if (m_fullMinView && type >= 1 && type <= 3)
        m_fullMinView->setRtVolViewType(type);
    for (const QPointer<Button>& button : m_barButtons)
        setBarButtonLook(button, button == &sender);
    if (m_fullMinView) {
        m_fullMinView->invalidateLayers();
        m_fullMinView->setNeedsDisplay();
    }
    // The queue is cleared before the refresh, so the new series' request is not cleared with the
    // old ones. The type has to be set by now, since processRefresh reads it from the chart.
    NetDataComm::Instance()->clearRequestQueue(true);
    processRefresh(false);
}

void MinuteHorizontalViewController::infoMinBtnAction()
{
    const QString code = DataEngine::Instance()->stk_code;
    if (code.isEmpty())
        return;
    DetailBrowser::openInBrowserScreen(DetailTables::newsPageUrl(0, code), QStringLiteral("信息浏览"), QString());
}

/*
 * Wraps a mini minute chart that fills half the screen's width. A stored security code is compared
 * with the engine's current one to decide when the old drawing must go, and each clearing also
 * stores the engine's code. A tap is queued rather than handled in place, then routed as if a
 * button had been pressed.
 */
#include "ui/home/MainPageMinuteViewController.h"

#include "market/engine/DataEngine.h"
#include "platform/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "ui/charts/MainPageMinuteView.h"
#include "ui/shell/Palette.h"

namespace {

qreal halfWidth()
{
    return Screen::main().applicationFrame().width() / 2;
}

} // namespace

MainPageMinuteViewController::MainPageMinuteViewController()
    : m_minuteView(new MainPageMinuteView(RectF(0, 0, halfWidth(), kChartHeight), this)), m_stkCode(QStringLiteral(""))
{
}

MainPageMinuteViewController::~MainPageMinuteViewController()
{
    // A chart that sits in a superview is left to it; only one outside the view tree is deleted
    // here.
    if (m_minuteView && !m_minuteView->superview())
        delete m_minuteView.data();
}

MainPageMinuteView* MainPageMinuteViewController::minuteView() const
{
    return m_minuteView.data();
}

bool MainPageMinuteViewController::clearMinuteViewsData(bool force)
{
    if (!m_minuteView)
        return false;
    const QString engineCode = DataEngine::Instance()->stk_code;
    // A code is "set" unless null: the empty code of a chart that has drawn
    // nothing yet differs from any security the engine shows.
    if (!m_stkCode.isNull() && !engineCode.isNull() && m_stkCode != engineCode) {
        m_stkCode = engineCode;
        m_minuteView->clearViewData();
        return true;
    }
    // Forcing also clears where the comparison above does not, such as equal codes or a null code
    // on either side.
    if (force) {
        m_stkCode = engineCode;
        m_minuteView->clearViewData();
        return true;
    }
    return false;
}

void MainPageMinuteViewController::setUpdateState(bool update)
{
    if (m_minuteView)
        m_minuteView->bUpdate = update;
}

void MainPageMinuteViewController::loadSelfView()
{
    View* root = view();
    root->setBackgroundColor(palette::kScreenBackground);
    root->setFrame(RectF(0, 30, halfWidth(), kChartHeight));
    if (m_minuteView) {
        m_minuteView->attachOperation(this);
        root->addSubview(m_minuteView);
    }
}

void MainPageMinuteViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    Q_UNUSED(userdata);
    QPointer<MainPageMinuteViewController> self(this);
    const int tag = m_listViewTag;
    runAfterDelay(0, [self, tag] {
        if (!self)
            return;
        // A temporary button carries the function id captured at the tap, so a later
        // setListViewTag() does not change this request.
        Button sender;
        sender.setTag(tag);
        self->switchView(&sender);
    }, this);
}

void MainPageMinuteViewController::onDoubleClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    Q_UNUSED(userdata);
}

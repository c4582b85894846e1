/*
 * Polls for market commentary and shows it, keeping no state of its own. The poll either sends the
 * request or queues its packet number; showNewItem later reads the text from the
 * related-information engine and compares that engine's last shown id with the data engine's
 * stk_sid to tell whether it is new. Both ids are shared by the views, so an item marked as shown
 * by one view is old news to the next. The alert pointer belongs to the calling view, which passes
 * it back in for button taps and closing.
 */
#include "ui/shell/RealInfoPrompt.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/ui/AlertView.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/IRealInfoEngine.h"
#include "ui/shell/ShellLog.h"
#include "ui/shell/ViewBase.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

namespace {

// Packet type of one related-information item.
constexpr int kRelInfoPacket = 2600;
// Table index of the commentary list screen.
constexpr int kRealInfoListScreen = 3;
// Fewest commentary items asked for at once.
constexpr int kMinRealInfoPage = 10;
// The market index whose commentary the prompt follows.
const QString kRealInfoCode = QStringLiteral("SH000001");

// A view without a controller counts as off screen, so it neither polls nor takes an item.
bool ownerIsOnScreen(const ViewBase& view)
{
    const ViewBaseController* owner = view.ownerController();
    return owner && owner->isviewupdate();
}

} // namespace

void RealInfoPrompt::poll(const ViewBase& view, Timer& timer)
{
    DataEngine* engine = DataEngine::Instance();
    if (!engine->isBulletinAlert || !engine->isEnableRealInfo || !ownerIsOnScreen(view)
        || engine->timerIndex(timer) != 6)
        return;
    if (NetDataComm::Instance()->isbusy) {
        engine->addRequestPackage(kRelInfoPacket);
        return;
    }
    if (IRealInfoEngine* info = IRealInfoEngine::instance())
        info->requestStockRelInfo(kRealInfoCode, 0, 0);
    else
        qCWarning(lcShell) << "no related-information engine installed; commentary poll skipped";
}

void RealInfoPrompt::showNewItem(const ViewBase& view, AlertViewDelegate* delegate, QPointer<AlertView>& alert)
{
    DataEngine* engine = DataEngine::Instance();
    IRealInfoEngine* info = IRealInfoEngine::instance();
    if (!info || !engine->isEnableRealInfo || !ownerIsOnScreen(view))
        return;
    const QString text = info->stk_scontent();
    // A null text leaves the item unmarked, so a later call can still show it. An empty but
    // non-null text passes this test: the item is marked and the old alert closed, but no new one
    // opens.
    if (text.isNull() || info->curRealInfoId() >= engine->stk_sid)
        return;
    // Each item pops up once, in the first view on the observer list that
    // sees it.
    info->setCurRealInfoId(engine->stk_sid);
    close(alert);
    if (text.isEmpty())
        return;
    auto* shown = new AlertView(QStringLiteral("实时解盘提示"), text, delegate, QStringLiteral("更多"),
                                {QStringLiteral("关闭")});
    ViewBase::setTextAlignment(TextAlignment::Left, shown, 1);
    // Escape closes the prompt ("关闭"); Enter takes "更多".
    shown->setCancelRoleIndex(1);
    // Stored before show(), so a delegate callback raised while showing can already match the
    // alert.
    alert = shown;
    shown->show();
}

void RealInfoPrompt::buttonClicked(const QPointer<AlertView>& shown, AlertView& clicked, int index)
{
    if (&clicked != shown.data() || index != 0)
        return;
    DataEngine* engine = DataEngine::Instance();
    IRealInfoEngine* info = IRealInfoEngine::instance();
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    if (!info || !manager)
        return;
    // Already on the stack: back to it, its list is there.
    if (manager->popViewEx(true, kRealInfoListScreen))
        return;
    manager->switchCurView(kRealInfoListScreen, QVariant());
    const bool inHours = ViewBase::checkUpdateStatus(1);
    const bool newDay = Util::checkDateIsPass(engine->resignYear, engine->resignMonth, engine->resignDay);
    if (inHours != info->bCurRealInfoStatus() || info->realInfoCount() == 0 || newDay) {
        if (newDay)
            engine->setResignDate();
        info->clearRealInfoList();
        info->setCurRealInfoPos(0);
        info->setBCurRealInfoStatus(inHours);
    }
    int count = kMinRealInfoPage;
    // Asks for what the list lacks up to stk_sid, at least 10: with stk_sid 57 and 40 items held
    // it is 57 + 1 - 40 = 18, with 52 held 6 becomes 10.
    if (info->realInfoCount() > 0)
        count = qMax(kMinRealInfoPage, engine->stk_sid + 1 - info->realInfoCount());
    info->requestStockRelInfoList(kRealInfoCode, 0, quint16(info->curRealInfoPos()), count);
}

void RealInfoPrompt::close(QPointer<AlertView>& alert)
{
    if (!alert)
        return;
    // The delegate goes first, so the dismissal below cannot call back into an owner that may be
    // in its destructor.
    alert->setDelegate(nullptr);
    if (alert->isAlertVisible())
        alert->dismissWithClickedButtonIndex(1, false);
    alert = nullptr;
}

#include "ui/shell/GraphicViewBase.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/IRealInfoEngine.h"
#include "ui/shell/ShellLog.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

namespace {

// Packet type of one related-information item.
constexpr int kRelInfoPacket = 2600;
// Table index of the commentary list screen.
constexpr int kRealInfoListScreen = 3;
constexpr int kMinRealInfoPage = 10;

bool ownerIsOnScreen(const ViewBase& view)
{
    const ViewBaseController* owner = view.ownerController();
    return owner && owner->isviewupdate();
}

IRealInfoEngine* realInfoEngine()
{
    IRealInfoEngine* engine = IRealInfoEngine::instance();
    if (!engine) {
        static bool warned = false;
        if (!warned)
            qCWarning(lcShell) << "no related-information engine installed; commentary is off";
        warned = true;
    }
    return engine;
}

} // namespace

const QString GraphicViewBase::kRealInfoCode = QStringLiteral("SH000001");

GraphicViewBase::GraphicViewBase(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
}

GraphicViewBase::~GraphicViewBase()
{
    // A shown alert deletes itself once dismissed; it must not call back
    // into a view that is gone.
    if (m_popRealInfoAlert) {
        m_popRealInfoAlert->setDelegate(nullptr);
        if (m_popRealInfoAlert->isAlertVisible())
            m_popRealInfoAlert->dismissWithClickedButtonIndex(1, false);
    }
}

void GraphicViewBase::responseUpdate(Timer& timer)
{
    DataEngine* engine = DataEngine::Instance();
    if (!engine->isBulletinAlert || !engine->isEnableRealInfo || !ownerIsOnScreen(*this)
        || engine->timerIndex(timer) != 6)
        return;
    if (NetDataComm::Instance()->isbusy) {
        engine->addRequestPackage(kRelInfoPacket);
        return;
    }
    if (IRealInfoEngine* info = realInfoEngine())
        info->requestStockRelInfo(kRealInfoCode, 0, 0);
}

void GraphicViewBase::responseStockRelInfo(int kind)
{
    Q_UNUSED(kind);
    DataEngine* engine = DataEngine::Instance();
    IRealInfoEngine* info = IRealInfoEngine::instance();
    if (!info || !engine->isEnableRealInfo || !ownerIsOnScreen(*this))
        return;
    const QString text = info->stk_scontent();
    if (text.isNull() || info->curRealInfoId() >= engine->stk_sid)
        return;
    // Every item is shown once: the first chart on the observer list to see
    // it takes it.
    info->setCurRealInfoId(engine->stk_sid);
    if (m_popRealInfoAlert && m_popRealInfoAlert->numberOfButtons() >= 1) {
        m_popRealInfoAlert->setDelegate(nullptr);
        m_popRealInfoAlert->dismissWithClickedButtonIndex(1, false);
    }
    if (text.isEmpty())
        return;
    auto* alert = new AlertView(QStringLiteral("实时解盘提示"), text, this, QStringLiteral("更多"),
                                {QStringLiteral("关闭")});
    setTextAlignment(TextAlignment::Left, alert, 1);
    m_popRealInfoAlert = alert;
    alert->show();
}

void GraphicViewBase::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert != m_popRealInfoAlert.data() || index != 0)
        return;
    DataEngine* engine = DataEngine::Instance();
    IRealInfoEngine* info = realInfoEngine();
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    if (!info || !manager)
        return;
    if (!manager->popViewEx(true, kRealInfoListScreen)) {
        manager->switchCurView(kRealInfoListScreen, QVariant(), true);
        const bool inHours = checkUpdateStatus(1);
        const bool newDay =
            Util::checkDateIsPass(engine->resignYear, engine->resignMonth, engine->resignDay);
        if (inHours != info->bCurRealInfoStatus() || info->realInfoCount() == 0 || newDay) {
            if (newDay)
                engine->setResignDate();
            info->clearRealInfoList();
            info->setCurRealInfoPos(0);
            info->setBCurRealInfoStatus(inHours);
        }
    }
    int count = kMinRealInfoPage;
    if (info->realInfoCount() > 0)
        count = qMax(kMinRealInfoPage, engine->stk_sid + 1 - info->realInfoCount());
    info->requestStockRelInfoList(kRealInfoCode, 0, quint16(info->curRealInfoPos()), count);
}

ImageViewBase::ImageViewBase(const RectF& frame, ViewBaseController* controller,
                             const QString& imgName)
    : ViewBase(frame, controller), m_imgPathName(imgName)
{
}

void ImageViewBase::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (m_imgPathName.isEmpty())
        return;
    const Image image = Image::named(m_imgPathName);
    Gdip::drawImage(&context, rect, image.bitmap(), 1.0f);
}

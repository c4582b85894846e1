/*
 * Shows the engine's account values in a UITabelList. loadView() makes the list, and each
 * viewWillAppear() goes through addRightTableview() to loadData(), which empties it and fills it
 * again from DataEngine. The destructor and the two release hooks each delete the list; the weak
 * pointer turns null with the first deletion, so the later ones do nothing and loadData() returns
 * early.
 */
#include "ui/account/AccountInfoController.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Screen.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"

namespace {

const QString kUserGroup = QStringLiteral("用户信息");
const QString kRightsGroup = QStringLiteral("用户权限");

} // namespace

AccountInfoController::AccountInfoController() = default;

AccountInfoController::~AccountInfoController()
{
    delete m_rightTV.data();
}

void AccountInfoController::loadView()
{
    ViewBaseController::loadView();
    const RectF frame = Screen::main().applicationFrame();
    View* root = coverRoot(frame, palette::kPageBackground);
    m_rightTV = new UITabelList(QStringLiteral("账户信息"));
    m_rightTV->setUITableViewFrame(RectF(0, 0, frame.width(), frame.height() - 44));
    root->addSubview(m_rightTV->view());
    showTitle(QStringLiteral("账户信息"));
    showNavRightQueryBtn();
}

void AccountInfoController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    addRightTableview();
    if (m_rightTV)
        m_rightTV->setOffset(PointF(0, 0), false);
}

void AccountInfoController::addRightTableview()
{
    loadData();
}

void AccountInfoController::loadData()
{
    if (!m_rightTV)
        return;
    DataEngine* engine = DataEngine::Instance();
    m_rightTV->removeallitem();
    const bool bound = !engine->reg_mobilephone.isEmpty();
    m_rightTV->addTableItem2(QStringLiteral("用户名:"), QString::fromUtf8(engine->reg_username), kUserGroup);
    m_rightTV->addTableItem2(QStringLiteral("手机号:"), QString::fromUtf8(engine->reg_mobilephone), kUserGroup);
    // Without a registered mobile number the points and level rows stay in the list with an empty
    // value, so a 0 is not shown as if it were a real score.
    m_rightTV->addTableItem2(QStringLiteral("用户积分:"), bound ? QString::number(engine->userscores) : QString(),
                             kUserGroup);
    m_rightTV->addTableItem2(QStringLiteral("用户等级:"), bound ? QString::number(engine->userlevel) : QString(),
                             kUserGroup);
    // While the engine holds no rights object, the whole rights group is left out.
    if (UserPower* power = engine->userpower.get()) {
        for (int i = 0; i < kRightCount; ++i) {
            const QString name = power->getPowerString(i);
            QString detail = QStringLiteral("无效");
            if (power->isPowerValid(i)) {
                // The list of rights may be shorter than kRightCount. With 3 entries, a valid
                // right at index 5 gets an empty end date instead of a read past the end.
                const QString end = i < power->powerlist.size() ? power->powerlist[i].getEnddateString() : QString();
                detail = QStringLiteral("%1 %2").arg(end, power->getPowerValidString(i));
            }
            m_rightTV->addTableItem2(name, detail, kRightsGroup);
        }
    }
    m_rightTV->flush();
}

void AccountInfoController::releaseResourceWhenRemoveView()
{
    delete m_rightTV.data();
}

void AccountInfoController::releaseResourceWhenDidUnload()
{
    delete m_rightTV.data();
}

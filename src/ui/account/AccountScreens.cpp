/*
 * Gives the ScreenRegistry a factory for each account screen and opens the account page from the
 * window menu. Registration itself makes no screen: the factories and the menu action run when
 * they are called. The menu action therefore looks up the screen manager at the click and does
 * nothing if there is none.
 */
#include "ui/account/AccountScreens.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/account/AccountInfoController.h"
#include "ui/account/RecommandController.h"
#include "ui/account/RegistController.h"
#include "ui/account/SubscriberLoginC.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"

#include <typeinfo>

void registerAccountScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kSubscriberLoginScreen,
                                        [] { return new SubscriberLoginC(); });
    ScreenRegistry::registerScreen<RegistController>(ScreenClass::RegistController,
                                                     [](const QVariant&) { return new RegistController(); });
    ScreenRegistry::registerScreen<VerifyCodeController>(ScreenClass::VerifyCodeController,
                                                         [](const QVariant&) { return new VerifyCodeController(); });
    // The SMS variant is a RecommandController too: registered first under
    // its own class, it is told apart by the exact type.
    ScreenRegistry::registerScreen(
        ScreenClass::RecommandController, [](const QVariant&) -> ViewController* { return new RecommandController(); },
        [](const ViewController* screen) {
            // The null test must come first, since typeid on a dereferenced null pointer throws
            // std::bad_typeid.
            return screen && typeid(*screen) == typeid(RecommandController);
        });
    ScreenRegistry::registerScreen<RecommondBySMSController>(
        ScreenClass::RecommondBySMSController, [](const QVariant&) { return new RecommondBySMSController(); });
    ScreenRegistry::registerScreen<AccountInfoController>(ScreenClass::AccountInfoController,
                                                          [](const QVariant&) { return new AccountInfoController(); });
    Screen::main().addWindowAction(QStringLiteral("账户信息"), [] { openAccountInfoFromWindowMenu(); });
}

void openAccountInfoFromWindowMenu()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    NavigationController* navigation = manager ? manager->navigationController() : nullptr;
    if (!navigation)
        return;
    ViewController* top = navigation->topViewController();
    // This test has to precede the next one: the account page is a ViewBaseController too and
    // would otherwise be asked to open itself again.
    if (dynamic_cast<AccountInfoController*>(top))
        return;
    // Screens built on ViewBaseController open the page through their own userInfoAction(); for
    // another kind of screen the page is pushed directly below.
    if (auto* screen = dynamic_cast<ViewBaseController*>(top)) {
        screen->userInfoAction();
        return;
    }
    if (ViewController* page = manager->newAccountInfoController())
        navigation->pushViewController(page, true);
}

#pragma once
// The customer's own end of a trading session ("退出"), shared by the
// trading menus and the stand-in screens: a confirmation alert, then the
// engine's one logout() and the navigation back to its root screen.
//
// Main thread only.

#include <QtCore/QString>

class AlertView;
class AlertViewDelegate;

namespace wtexit {

// "退出委托": "取消" (index 0) and "确定" (index 1), shown; the delegate
// runs leaveTrading() on "确定".
AlertView* confirmExit(AlertViewDelegate* delegate);

// Ends the session (logout: the head, the secrets, the heartbeat and the
// idle count go; the next login screen sends its opening heartbeat again)
// and pops the navigation to its root.
void leaveTrading();

} // namespace wtexit

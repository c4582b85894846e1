#pragma once
// A trading form with the keyboard close button (tradekit::
// makeKeyboardCloseButton, kept in m_closeBtn by the form): the button
// shows above the keyboard when one shows and hides when it goes.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>

namespace tradekit {

class KeyboardCloseForm : public WTTableViewBaseController {
public:
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;

protected:
    QPointer<Button> m_closeBtn;
};

} // namespace tradekit

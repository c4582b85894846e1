#include "ui/shell/ButtonStyling.h"

#include "platform/DeviceInfo.h"
#include "platform/ui/Button.h"

void installRoundedButtonStyling()
{
    Button::setFrameHook([](Button& button) {
        if (DeviceInfo::platformVersion() < 7 || button.buttonType() != Button::Type::RoundedRect)
            return;
        button.setBackgroundColor(Qt::white);
        button.layer().setCornerRadius(6);
    });
}

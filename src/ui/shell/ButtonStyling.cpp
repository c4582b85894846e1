/*
 * Installs one hook on Button that checks version and type on every call and leaves buttons that
 * fail either check unchanged.
 */
#include "ui/shell/ButtonStyling.h"

#include "platform/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "ui/shell/Palette.h"

void installRoundedButtonStyling()
{
    Button::setFrameHook([](Button& button) {
        if (DeviceInfo::platformVersion() < 7 || button.buttonType() != Button::Type::RoundedRect)
            return;
        button.setBackgroundColor(palette::kButtonFace);
        button.layer().setCornerRadius(6);
    });
}

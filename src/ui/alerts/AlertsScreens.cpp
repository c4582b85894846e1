/*
 * Hands the screen registry one factory per screen, each turning its QVariant argument into a
 * ready controller.
 */
#include "ui/alerts/AlertsScreens.h"

#include "ui/alerts/StkPriceAlertViewController.h"
#include "ui/alerts/stkPriceAlertSettingController.h"
#include "ui/home/ScreenRegistry.h"

#include <QtCore/QVariantMap>

void registerAlertsScreens()
{
    ScreenRegistry::registerScreen<StkPriceAlertViewController>(
        ScreenClass::StkPriceAlertViewController, [](const QVariant& dspType) {
            auto* centre = new StkPriceAlertViewController();
            // A value that is not a number becomes 0, and setDspType ignores numbers outside its
            // tabs.
            centre->setDspType(dspType.toInt());
            return centre;
        });
    ScreenRegistry::registerScreen<stkPriceAlertSettingController>(
        ScreenClass::stkPriceAlertSettingController, [](const QVariant& security) {
            // Expects a map; a missing key gives an empty string.
            const QVariantMap values = security.toMap();
            return stkPriceAlertSettingController::editorFor(values.value(QStringLiteral("code")).toString(),
                                                             values.value(QStringLiteral("name")).toString());
        });
}

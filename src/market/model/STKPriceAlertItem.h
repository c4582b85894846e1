#pragma once
// One price alert of the user, one triggered alert, or one public message.
// Conditions of -1.0 are not set.

#include <QtCore/QString>

struct STKPriceAlertItem {
    QString code;             // security code; null when none
    QString name;             // security name, or the title of a message
    QString tipInfo;          // text of a triggered alert or message
    float fHS = -1.0f;        // turnover percentage condition
    float fHighPrice = -1.0f; // alert at or above this price
    float fLowPrice = -1.0f;  // alert at or below this price
    float fZF = -1.0f;        // rise percentage condition
    float fDF = -1.0f;        // fall percentage condition
    // Validity period code; for current alerts the bitwise OR of the three
    // period bytes of the answer.
    int vailidPeriod = 0;
    int showMine = 1;         // show in the user's own list
    int alertID = -1;         // the server's id of the alert
    int bit = 2;              // state byte of the alert as the server sent it

    bool operator==(const STKPriceAlertItem&) const = default;
};

#pragma once
// One record of the usage report: a function (screen) the user opened, how
// often since the last report, when last and with which security.

#include <QtCore/QString>

struct subType103Item {
    int time = 0;         // HHMMSS of the last use
    short funcId = 0;     // function (screen) id
    short usetimes = 0;   // uses since the last report
    QString stkCode;      // security shown at the last use, may be empty
};

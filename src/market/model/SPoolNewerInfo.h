#pragma once
// The notice of a new stock-pool entry (answer 2952). Main thread only.

#include "market/model/SPoolStockList.h"
#include "util/Color.h"

#include <QtCore/QString>

class SPoolNewerInfo {
public:
    int status = 0;     // notice id; the next poll sends it back
    short poolId = 0;   // the pool the security entered
    QString code;
    QString prompt;     // the notice text

    QString getCodeString() const { return code; }
    Color getCodeColor() const { return spoolcolor::kCodeYellow; }
    QString getPromptString() const { return prompt; }
    Color getPromptColor() const { return spoolcolor::kCodeYellow; }
};

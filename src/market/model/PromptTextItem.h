#pragma once
// One server-supplied prompt text, looked up by its number (answer 2947;
// DataEngine::getPromptTextByID).

#include <QtCore/QString>

class PromptTextItem {
public:
    int prmpt_infoid = 0;  // the text's number
    QString prmpt_data;    // the text
};

#pragma once
// One match of a code query (answer 2943), also a row of the self-selected
// and history lists in their short form.

#include <QtCore/QString>

class QueryDataID {
public:
    int type = 0;  // security type
    QString code;  // market letters and number
    QString name;
};

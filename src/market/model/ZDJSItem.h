#pragma once
// The per-minute rise/fall statistic drawn under the minute chart of the
// two main indices (answer 2965). Main thread only.

#include <QtCore/QList>

class ZDJSItem {
public:
    int curPos = 0;          // number of values held; equals zdjsData.size() after a parse
    QList<int> zdjsData;     // one value per minute
};

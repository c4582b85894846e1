#pragma once
// The price columns of a K-line series laid out contiguously for the
// indicator calculators: raw or ex-rights adjusted fields, chosen once per
// rebuild. Internal to the calculators.

#include "market/model/KLineItem.h"

#include <QtCore/QList>

#include <vector>

struct TechSeries {
    std::vector<int> high;
    std::vector<int> low;
    std::vector<int> close;
    std::vector<float> closeF;  // the close as a float
    // Plain volume as a float: the adjusted ervol, or the unpacked vol.
    std::vector<float> vol;
    // The volume field as read (ervol, or the packed vol).
    std::vector<int> rawVol;
    bool isER = false;  // the adjusted fields were read

    qsizetype size() const { return static_cast<qsizetype>(close.size()); }

    // Refills the columns from bars; the vectors keep their capacity, so a
    // reused series allocates only when the bars outgrow it.
    void assign(const QList<KLineItem>& bars, bool isER);
    // The same, reading over the columns held: returns how many bars from the
    // first on were already held alike (their columns are not written again).
    // The first `known` bars are taken as held alike without being compared
    // (the caller knows they are the bars the columns were read from).
    qsizetype update(const QList<KLineItem>& bars, bool isER, qsizetype known = 0);
};

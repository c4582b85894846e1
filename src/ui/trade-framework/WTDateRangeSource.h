#pragma once
// A screen that holds a begin and an end date ("yyyyMMdd") which a list
// hosted elsewhere reads when it sends its request (the delivery
// statement form, the date-range hosts).
//
// Main thread only.

#include <QtCore/QString>

class WTDateRangeSource {
public:
    virtual ~WTDateRangeSource() = default;
    [[nodiscard]] virtual QString getStart() const = 0;
    [[nodiscard]] virtual QString getEnd() const = 0;
};

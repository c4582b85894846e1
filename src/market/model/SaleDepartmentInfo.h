#pragma once
// One branch office of the broker with its position.

#include <QtCore/QString>

struct SaleDepartmentInfo {
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
        bool operator==(const Coordinate&) const = default;
    };

    QString name;         // branch name
    QString addr;         // address
    QString telo;         // telephone number
    QString addr_google;  // address for the map search
    Coordinate location;  // position
    float dis = 0;        // distance to the user, filled by the branch screens

    bool operator==(const SaleDepartmentInfo&) const = default;
};

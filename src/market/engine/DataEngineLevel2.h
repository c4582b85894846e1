#pragma once
// DataEngine, Level-2 packets: ten-level information, order queue, DDX/DDY/DDZ series, intraday series, scatter, capital flow, index contribution, big orders.
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include <QtCore/QByteArrayView>

class DataEngine;

class DataEngineLevel2 {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

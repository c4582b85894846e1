#pragma once
// DataEngine, related-information packets (2600, 2602).
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include <QtCore/QByteArrayView>

class DataEngine;

class DataEngineRelInfo {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

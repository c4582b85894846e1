#pragma once
// DataEngine, attention, important-index and up/down-statistics packets (2960, 2962, 2964, 2965).
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include <QtCore/QByteArrayView>

class DataEngine;

class DataEngineAttention {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

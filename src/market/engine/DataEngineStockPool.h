#pragma once
// DataEngine, stock-pool and prompt-text packets (2947, 2949-2953).
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include <QtCore/QByteArrayView>

class DataEngine;

class DataEngineStockPool {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

#pragma once
// DataEngine, the stock-option list packet (2987).
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include <QtCore/QByteArrayView>

class DataEngine;

class DataEngineOption {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

#pragma once
// DataEngine, registration, user and self-list sync packets (1902-1904, 2902-2913).
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include <QtCore/QByteArrayView>

class DataEngine;

class DataEngineRegister {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

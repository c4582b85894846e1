#pragma once
// DataEngine, open-end and money-market fund packets (2300-2315).
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include <QtCore/QByteArrayView>

class DataEngine;

class DataEngineFund {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

#pragma once
// DataEngine, HTTP JSON documents: the stock-list configuration and the HK risk tips.
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.

#include "market/net/JSONParserOperation.h"

#include <QtCore/QByteArrayView>

class DataEngine;

// The engine is the market connection's JSON delegate through this part.
class DataEngineJson : public JSONParserOperation {
public:

protected:
    DataEngine& self();
    const DataEngine& self() const;
};

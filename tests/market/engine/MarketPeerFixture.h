#pragma once
// A fixture for engine tests against the loopback market peer: a fresh
// engine and trading engine, an empty documents folder, the peer started,
// and its market server saved as the one an earlier run chose, so that the
// connection goes straight to it. start() makes the engine with the
// recorder attached.

#include "market/engine/DataEngine.h"
#include "trade/core/TradeDataEngine.h"

#include "EngineTestSupport.h"
#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"

#include <gtest/gtest.h>

namespace qnvtest {

class MarketPeerFixture : public ::testing::Test {
protected:
    explicit MarketPeerFixture(const QString& recorderName) : recorder(recorderName) {}

    void SetUp() override
    {
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        removeEngineFiles();
        ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"))) << qPrintable(peer.errorString());
        ASSERT_TRUE(qnvtest::saveMarketServer(peer));
        setMarketApplication(&app);
    }

    void TearDown() override
    {
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        setMarketApplication(nullptr);
        removeEngineFiles();
        peer.stop();
    }

    DataEngine* start()
    {
        DataEngine* engine = DataEngine::Instance();
        engine->observer->attachObserver(&recorder, false);
        EXPECT_FALSE(NetDataComm::Instance()->bInitStatus);
        return engine;
    }

    // True once the callback of that name has been seen at all.
    bool waitForAny(const QString& callback) const
    {
        return waitUntil([&] { return recorder.countNamed(callback) > 0; });
    }

    // Waits for the next callback of that name (or name with arguments).
    bool waitForNext(const QString& callback)
    {
        const int seen = recorder.countNamed(callback) + recorder.count(callback);
        return waitUntil([&] { return recorder.countNamed(callback) + recorder.count(callback) > seen; });
    }

    PeerProcess peer;
    RecordingMarketApp app;
    RecordingObserver recorder;
};

} // namespace qnvtest

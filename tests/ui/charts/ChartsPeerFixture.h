#pragma once
// The chart peer tests' fixture: the engine against the loopback market peer
// (MarketPeerFixture) with every text the charts draw collected in `texts`,
// in drawing order.

#include "../../market/engine/MarketPeerFixture.h"

#include "ui/charts/ChartText.h"

#include <QtCore/QStringList>

namespace charttest {

class ChartsPeerFixture : public qnvtest::MarketPeerFixture {
protected:
    explicit ChartsPeerFixture(const QString& recorderName) : MarketPeerFixture(recorderName) {}
    void SetUp() override
    {
        MarketPeerFixture::SetUp();
        ChartText::setProbe([this](const ChartText::Call& call) { texts << call.text; });
    }
    void TearDown() override
    {
        ChartText::setProbe({});
        MarketPeerFixture::TearDown();
    }

    QStringList texts;
};

} // namespace charttest

#pragma once
// Helpers of the chart and quote panel tests: a fixture with a fresh market
// engine whose current security the test builds in code, a probe that
// records every text the charts draw, painting a view into a fixed-size
// offscreen image, and saving screenshots.

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/charts/ChartText.h"

#include "platform/ui/UiTestSupport.h"

#include "ChartImage.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>
#include <functional>
#include <vector>

namespace charttest {

// A whole trading day of HHMM times: 09:30-11:30 and 13:00-15:00 (241).
inline int dayTime(int i)
{
    const int minutes = i <= 120 ? 9 * 60 + 30 + i : 13 * 60 + (i - 120);
    return (minutes / 60) * 100 + minutes % 60;
}

class ChartTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        DataEngine::Instance();
        ChartText::setProbe([this](const ChartText::Call& call) { texts.push_back(call); });
    }
    void TearDown() override
    {
        ChartText::setProbe({});
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        ScreenTest::TearDown();
    }
    DataEngine* engine() { return DataEngine::Instance(); }

    // The current security's static and dynamic quotes.
    SecurityStatic& setStatic(const QString& code, const QString& name, int type, int market, int median,
                              int lastclose)
    {
        auto stat = std::make_unique<SecurityStatic>();
        stat->code = code;
        stat->name = name;
        stat->type = type;
        stat->market = market;
        stat->median = median;
        stat->unit = 100;
        stat->lastclose = lastclose;
        engine()->securitystaticlist = std::move(stat);
        engine()->stk_type = type;
        engine()->stk_code = code;
        return *engine()->securitystaticlist;
    }
    SecurityDynamic& setDynamic(int newprice, int high, int low, int volume = 0)
    {
        auto dyn = std::make_unique<SecurityDynamic>();
        dyn->newprice = newprice;
        dyn->openprice = newprice;
        dyn->highprice = high;
        dyn->lowprice = low;
        dyn->volume = volume;
        engine()->securitydynamiclist = std::move(dyn);
        return *engine()->securitydynamiclist;
    }
    // Minute points of prices, each with a cumulative volume growing by
    // `perMinute` and an average a little under the price.
    SecurityMinVal& setMinutes(const std::vector<int>& prices, int perMinute = 100)
    {
        auto minval = std::make_unique<SecurityMinVal>();
        int volume = 0;
        for (size_t i = 0; i < prices.size(); ++i) {
            SecurityMinValItem item;
            item.dtime = dayTime(int(i));
            item.newprice = prices[i];
            volume += perMinute + int(i % 7) * perMinute / 3;
            item.volume = volume;
            item.avgprice = prices[i] - prices[i] / 400;
            minval->minvallist.append(item);
        }
        engine()->securityminvallist = std::move(minval);
        return *engine()->securityminvallist;
    }
    // A wave around `close` of `count` points, up to `amplitude`.
    static std::vector<int> wave(int count, int close, int amplitude)
    {
        std::vector<int> prices;
        for (int i = 0; i < count; ++i)
            prices.push_back(close + int(amplitude * std::sin(i / 17.0) * (0.4 + 0.6 * std::cos(i / 53.0))));
        return prices;
    }

    // The texts drawn since the last clear.
    std::vector<ChartText::Call> texts;
    const ChartText::Call* textCall(const QString& text) const
    {
        for (const ChartText::Call& call : texts) {
            if (call.text == text)
                return &call;
        }
        return nullptr;
    }
    // The texts drawn with an alignment (labels left, values right), in order.
    QStringList textsAligned(TextAlignment alignment) const
    {
        QStringList out;
        for (const ChartText::Call& call : texts) {
            if (call.alignment == alignment)
                out << call.text;
        }
        return out;
    }
    // The last call that drew this text with this alignment.
    const ChartText::Call* callAligned(const QString& text, TextAlignment alignment) const
    {
        const ChartText::Call* found = nullptr;
        for (const ChartText::Call& call : texts) {
            if (call.text == text && call.alignment == alignment)
                found = &call;
        }
        return found;
    }
    QStringList drawnTexts() const
    {
        QStringList out;
        for (const ChartText::Call& call : texts)
            out << call.text;
        return out;
    }
};

} // namespace charttest

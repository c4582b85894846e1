#pragma once
// The catalogue tests' fixture: a fresh engine in HTTP mode without a
// server (sent frames stay in its queue, where the tests open them), a
// session key, a session head with known values, and the catalogue.
//
// Texts are written with '^' for the separator 0x01; in expected request
// texts (expand) 'H' stands for the whole session head.

#include "trade/core/TradeTestSupport.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"

#include <initializer_list>

namespace cattest {

// The head the fixture's session values give (margin flag off).
inline constexpr char kHead[] = "^21010=S^1205=10^1207=A^1203=M^1005=B^1016=C^1030=P^1552=0^1750=2^";

// '^' to 0x01 and 'H' to the session head.
inline QByteArray expand(QByteArrayView notation)
{
    QByteArray out;
    for (char c : notation) {
        if (c == '^')
            out += '\x01';
        else if (c == 'H')
            out += QByteArray(kHead).replace('^', '\x01');
        else
            out += c;
    }
    return out;
}

class CatalogueTest : public tradetest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine->installSessionParts();
        exchangeKey();
        setSession("S", "A", "M", "B", "C", "P");
        catalogue = TradeCatalogue::Instance();
        engine->observer.attachObserver(&observer);
    }

    static void setSession(QByteArrayView v21010, QByteArrayView v1207, QByteArrayView v1203, QByteArrayView v1005,
                           QByteArrayView v1016, QByteArrayView v1030)
    {
        g_head.setText(trade::kSlot21010.offset, trade::kSlot21010.size, v21010);
        g_head.setText(trade::kSlot1205.offset, trade::kSlot1205.size, "10");
        g_head.setText(trade::kSlot1207.offset, trade::kSlot1207.size, v1207);
        g_head.setText(trade::kSlot1203.offset, trade::kSlot1203.size, v1203);
        g_head.setText(trade::kSlot1005.offset, trade::kSlot1005.size, v1005);
        g_head.setText(trade::kSlot1016.offset, trade::kSlot1016.size, v1016);
        g_head.setText(trade::kSlot1030.offset, trade::kSlot1030.size, v1030);
    }

    // The text of the one request sent since the last call ("" for none,
    // "<n frames>" for more).
    QByteArray sentText()
    {
        const QList<QByteArray> frames = takeSent();
        if (frames.size() != 1)
            return frames.isEmpty() ? QByteArray() : "<" + QByteArray::number(frames.size()) + " frames>";
        return openSent(frames.first());
    }

    // A reply through the engine's dispatcher: "8=QNV1.0", "21004=" number,
    // then the fields (written with '^' or not: each is closed by 0x01).
    void reply(int number, std::initializer_list<QByteArrayView> fields)
    {
        QByteArray text = "8=QNV1.0\x01" "21004=" + QByteArray::number(number) + '\x01';
        for (QByteArrayView field : fields) {
            text += field.toByteArray().replace('^', '\x01');
            text += '\x01';
        }
        engine->ExplanFixString(text);
    }

    tradetest::RecordingObserver observer;
    TradeCatalogue* catalogue = nullptr;
};

} // namespace cattest

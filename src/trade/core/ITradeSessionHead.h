#pragma once
// The session head as the trading engine core sees it. The head itself
// (its text, and filling g_head from the login reply) is kept by the login
// code, which installs an implementation with
// TradeDataEngine::setSessionHead(). Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

class ITradeSessionHead {
public:
    virtual ~ITradeSessionHead() = default;

    // The head text for the next request made inside the session: fields
    // "tag=value" each closed by 0x01, the whole text starting with 0x01
    // too, so that it can follow the function-number field directly. It may
    // hold the trading password: the engine puts it into the request text
    // and nowhere else.
    [[nodiscard]] virtual QByteArray loginhead() = 0;
    // The login reply (11101) as received, separators intact, before its
    // parser and the observers see it: fills g_head.
    virtual void getDataChars(QByteArrayView replyText) = 0;
};

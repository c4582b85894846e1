#include "trade/core/TradeSessionBuffers.h"

#include <openssl/crypto.h>

trade::FixedBuffer<trade::kSessionHeadSize> g_head;
trade::FixedBuffer<100> TRADEPASS;
trade::FixedBuffer<40> TRADELOGIN;
trade::FixedBuffer<80> TRADE_ACCOUNT;
trade::FixedBuffer<20> DANBAOPIN_ACCOUNT;
trade::FixedBuffer<20> DANBAOPIN_PASS;

namespace trade {

void secureWipe(void* data, qsizetype size)
{
    if (data && size > 0)
        OPENSSL_cleanse(data, size_t(size));
}

void secureWipe(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        secureWipe(bytes.data(), bytes.size());
    bytes.clear();
}

void secureWipe(QString& text)
{
    if (!text.isEmpty() && text.isDetached())
        secureWipe(text.data(), text.size() * qsizetype(sizeof(QChar)));
    text.clear();
}

} // namespace trade

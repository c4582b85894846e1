#pragma once
// The process-wide buffers of a trading session, and the wiping of secrets.
//
//   g_head             1,112 bytes  the session head: seven zero-terminated
//                                   slots (session value, account, trading
//                                   password among them) filled by the login
//                                   reply; a session exists while its first
//                                   byte is not zero
//   TRADEPASS            100 bytes  the trading password typed for the login
//                                   in progress (GB18030)
//   TRADELOGIN            40 bytes  account (0..19) and branch (20..39) of
//                                   the last login reply
//   TRADE_ACCOUNT         80 bytes  the trading account chosen at login
//   DANBAOPIN_ACCOUNT     20 bytes  collateral account of a margin customer
//   DANBAOPIN_PASS        20 bytes  its password
//
// Secrets (TRADEPASS, the password and session slots of g_head, the
// collateral password) are never logged and are wiped with
// secureWipe, not merely overwritten, when the session ends:
// TradeDataEngine::logout() and TradeDataEngine::wipeSessionSecrets().
//
// Threads: main thread only; the buffers have no lock.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace trade {

// Overwrites the bytes with zeros in a way the compiler may not drop.
void secureWipe(void* data, qsizetype size);
// The same over a byte array's own storage, which is then cleared. Storage
// shared with a copy is not touched (the copy still needs it; only this
// array lets go of it), so call it on arrays that are not shared.
void secureWipe(QByteArray& bytes);
// The same for a text's storage.
void secureWipe(QString& text);
// Wipes the bytes even when other copies share the storage (they see zeros
// from then on), then clears this copy. For a secret whose other copies
// are temporaries nobody reads again and that would free the storage
// without a wipe: the elements of the braced list a request's fields were
// copied from. Static data (a literal) is left alone.
void secureWipeShared(QByteArray& bytes);

// A receive buffer whose bytes leave no copy behind: appending never lets go
// of storage without wiping it (no reallocation leaves the old bytes in
// freed memory), and dropping the front wipes every byte it held.
void appendWiping(QByteArray& buffer, QByteArrayView bytes);
void dropFrontWiping(QByteArray& buffer, qsizetype n);
// Cuts the buffer to n bytes, wiping what is cut off.
void truncateWiping(QByteArray& buffer, qsizetype n);

// A fixed-size, zero-terminated text area, as the session buffers are laid
// out. Not copyable: a secret lives in one place.
template <qsizetype N>
class FixedBuffer {
public:
    static constexpr qsizetype kSize = N;

    FixedBuffer() { m_bytes.fill(0); }
    ~FixedBuffer() { wipe(); }
    FixedBuffer(const FixedBuffer&) = delete;
    FixedBuffer& operator=(const FixedBuffer&) = delete;

    // Stores text up to its first zero byte, at most N - 1 bytes (a longer
    // text is cut there), and zero-fills the rest. Returns false when the
    // text had to be cut.
    bool setText(QByteArrayView text) { return setText(0, N, text); }
    // The same within the area [offset, offset + size).
    bool setText(qsizetype offset, qsizetype size, QByteArrayView text)
    {
        Q_ASSERT(offset >= 0 && size > 0 && offset + size <= N);
        qsizetype n = 0;
        while (n < text.size() && text[n] != '\0')
            ++n;
        const bool fits = n <= size - 1;
        n = std::min(n, size - 1);
        wipe(offset, size);
        if (n > 0)
            std::memcpy(m_bytes.data() + offset, text.data(), size_t(n));
        return fits;
    }
    // The bytes up to the first zero.
    [[nodiscard]] QByteArray text() const { return text(0, N); }
    [[nodiscard]] QByteArray text(qsizetype offset, qsizetype size) const
    {
        Q_ASSERT(offset >= 0 && size > 0 && offset + size <= N);
        qsizetype n = 0;
        while (n < size && m_bytes[size_t(offset + n)] != '\0')
            ++n;
        return QByteArray(m_bytes.data() + offset, n);
    }
    [[nodiscard]] bool isEmpty() const { return m_bytes[0] == '\0'; }
    void wipe() { secureWipe(m_bytes.data(), N); }
    void wipe(qsizetype offset, qsizetype size)
    {
        Q_ASSERT(offset >= 0 && size >= 0 && offset + size <= N);
        secureWipe(m_bytes.data() + offset, size);
    }
    [[nodiscard]] bool isAllZero() const
    {
        for (char c : m_bytes) {
            if (c != '\0')
                return false;
        }
        return true;
    }
    [[nodiscard]] std::span<char, size_t(N)> bytes() { return m_bytes; }
    [[nodiscard]] std::span<const char, size_t(N)> bytes() const { return m_bytes; }
    [[nodiscard]] QByteArrayView view() const { return QByteArrayView(m_bytes.data(), N); }

private:
    std::array<char, size_t(N)> m_bytes;
};

inline constexpr qsizetype kSessionHeadSize = 1112;

} // namespace trade

extern trade::FixedBuffer<trade::kSessionHeadSize> g_head;
extern trade::FixedBuffer<100> TRADEPASS;
extern trade::FixedBuffer<40> TRADELOGIN;
extern trade::FixedBuffer<80> TRADE_ACCOUNT;
extern trade::FixedBuffer<20> DANBAOPIN_ACCOUNT;
extern trade::FixedBuffer<20> DANBAOPIN_PASS;

// A trading session exists while the first byte of g_head is not zero.
[[nodiscard]] inline bool hasTradeSession()
{
    return !g_head.isEmpty();
}

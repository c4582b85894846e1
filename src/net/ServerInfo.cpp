/*
 * Decides by syntax alone, without a lookup, whether a text can serve as a server address.
 * isValidHost() sorts the text by its characters: a colon means IPv6, nothing but digits and dots
 * means IPv4, and the rest must pass as a host name.
 */
#include "net/ServerInfo.h"

#include <QtNetwork/QHostAddress>

namespace {

// ASCII digits only; QChar::isDigit() would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isStrictIPv4(QStringView text)
{
    const auto parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (QStringView part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        int value = 0;
        for (QChar c : part) {
            if (!isDigit(c))
                return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        if (value > 255)
            return false;
    }
    return true;
}

bool isHostName(QStringView text)
{
    // One trailing dot marks a fully qualified name and is dropped; a second one leaves an empty
    // label, which fails below.
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text.isEmpty() || text.size() > 253)
        return false;
    bool allNumericLast = true;
    for (QStringView label : text.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        // Set again for each label, so only the verdict on the last one outlives the loop.
        allNumericLast = true;
        for (QChar c : label) {
            const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            if (!letter && !isDigit(c) && c != u'-')
                return false;
            if (!isDigit(c))
                allNumericLast = false;
        }
    }
    // "1.2.3" is neither a dotted IPv4 address nor a name.
    return !allNumericLast;
}

} // namespace

bool ServerInfo::isValidHost(QStringView host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    if (host.contains(u':')) {
        QHostAddress address;
        return address.setAddress(host.toString()) && address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    bool dotsAndDigits = true;
    for (QChar c : host)
        dotsAndDigits &= isDigit(c) || c == u'.';
    return dotsAndDigits ? isStrictIPv4(host) : isHostName(host);
}

/*
 * Reads contacts from a vCard text in one pass over its unfolded lines. contacts() finds the file,
 * checks its size and hands the bytes to parseVCards(), which gathers properties into one card
 * between BEGIN and END and keeps the card if it holds enough to show. The path given to
 * setContactsFile() lives in a function-local static that no lock guards.
 */
#include "platform/AddressBook.h"

#include "platform/PlatformLog.h"

#include <QtCore/QFile>

namespace {

QString& optionFile()
{
    static QString path;
    return path;
}

// Unfolds continuation lines (a line starting with a blank goes on the
// one before) and drops the line ends.
QList<QByteArray> unfoldedLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Only the first blank is the fold mark; further blanks belong to the value. Joining
        // happens on bytes, before UTF-8 decoding, so a character split by a fold becomes whole
        // again.
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.last().append(line.mid(1));
        else
            lines.append(line);
    }
    return lines;
}

// The value of a text property: "\n", "\,", "\;" and "\\" escapes undone.
QString unescaped(const QByteArray& value)
{
    const QString text = QString::fromUtf8(value);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            // Stepping past the escaped character keeps an escaped backslash followed by "n" from
            // being read as a line break. A lone backslash at the very end is kept as it is.
            const QChar next = text.at(++i);
            out.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else {
            out.append(c);
        }
    }
    return out.trimmed();
}

// "Family;Given;Middle;Prefix;Suffix" as a name: family then given, as
// Chinese names are written.
QString structuredName(const QByteArray& value)
{
    const QList<QByteArray> parts = value.split(';');
    QString name;
    // Field indexes in output order: "A;B;C;D;E" gives "DACBE", without separators. Fields missing
    // at the end are passed over.
    for (int i : {3, 0, 2, 1, 4}) {
        if (i < parts.size())
            name += unescaped(parts.at(i));
    }
    return name;
}

bool hasValues(const Contact& c)
{
    return !c.name.isEmpty() && (!c.phones.isEmpty() || !c.emails.isEmpty() || !c.birthday.isEmpty());
}

} // namespace

QString AddressBook::contactsFile()
{
    if (!optionFile().isEmpty())
        return optionFile();
    return qEnvironmentVariable(kContactsEnv);
}

void AddressBook::setContactsFile(const QString& path)
{
    optionFile() = path;
}

QList<Contact> AddressBook::contacts()
{
    const QString path = contactsFile();
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAddressBook) << "contacts file could not be opened; no contacts";
        return {};
    }
    // Asking for one byte over the limit reveals an oversized file without reading it whole.
    const QByteArray text = file.read(kMaxFileBytes + 1);
    if (text.size() > kMaxFileBytes) {
        qCWarning(lcAddressBook) << "contacts file longer than" << kMaxFileBytes << "bytes; no contacts";
        return {};
    }
    return parseVCards(text);
}

QList<Contact> AddressBook::parseVCards(const QByteArray& text)
{
    QList<Contact> contacts;
    Contact card;
    QString structured;
    bool inCard = false;
    for (const QByteArray& line : unfoldedLines(text)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // "group.NAME;PARAM=...:value"
        QByteArray name = line.left(colon).split(';').first().trimmed().toUpper();
        if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
            name = name.mid(dot + 1);
        // The first colon ends the name, so later ones stay in the value:
        // "item1.TEL;TYPE=cell:tel:123" gives TEL and "tel:123".
        const QByteArray value = line.mid(colon + 1);
        if (name == "BEGIN" && value.trimmed().toUpper() == "VCARD") {
            // A BEGIN inside an open card discards what that card had gathered; a card that never
            // reaches END is not added.
            card = Contact();
            structured.clear();
            inCard = true;
        } else if (!inCard) {
            continue;
        } else if (name == "END") {
            inCard = false;
            // The formatted name wins whichever order the two come in, because the structured one
            // is held aside until the card ends.
            if (card.name.isEmpty())
                card.name = structured;
            if (hasValues(card))
                contacts.append(card);
            if (contacts.size() >= kMaxContacts)
                break;
        } else if (name == "FN") {
            card.name = unescaped(value);
        } else if (name == "N") {
            structured = structuredName(value);
        } else if (name == "TEL") {
            QString number = unescaped(value);
            // A number may be written as a tel: URI; only the part after the scheme is kept.
            if (number.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            if (!number.isEmpty())
                card.phones.append(number);
        } else if (name == "EMAIL") {
            if (const QString mail = unescaped(value); !mail.isEmpty())
                card.emails.append(mail);
        } else if (name == "BDAY") {
            card.birthday = unescaped(value);
        }
    }
    return contacts;
}

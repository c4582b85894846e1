#pragma once
// AddressBook: the contacts the people picker offers. The desktop has no
// address book: the contacts are read from a vCard file (version 2.1, 3.0
// or 4.0, UTF-8) named by the application's option (setContactsFile),
// else by the environment variable QNV_CONTACTS. Without such a file, or
// when it cannot be read, there are no contacts.
//
// The reader takes what the picker shows: the formatted name (else the
// structured one), telephone numbers, e-mail addresses and the birthday, in
// file order. It reads at most kMaxFileBytes and kMaxContacts; lines it does
// not know are skipped, and a card without a name or any of these values is
// left out. Contacts are personal data: they are never logged.
//
// Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct Contact {
    QString name;
    QStringList phones;
    QStringList emails;
    QString birthday;  // as the card gives it

    friend bool operator==(const Contact&, const Contact&) = default;
};

namespace AddressBook {

inline constexpr char kContactsEnv[] = "QNV_CONTACTS";
inline constexpr qsizetype kMaxFileBytes = 1 << 20;
inline constexpr qsizetype kMaxContacts = 2000;

// The vCard file in use (empty: none).
[[nodiscard]] QString contactsFile();
// An empty path goes back to the environment variable.
void setContactsFile(const QString& path);

// The contacts of the file, read anew on each call.
[[nodiscard]] QList<Contact> contacts();
// The cards of a vCard text.
[[nodiscard]] QList<Contact> parseVCards(const QByteArray& text);

} // namespace AddressBook

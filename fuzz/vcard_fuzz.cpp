// libFuzzer target: a contacts file (vCard) through the address book's
// reader. Besides the sanitizers it checks the reader's promises: at most
// kMaxContacts contacts, each with a name and at least one value, and no
// empty phone number or e-mail address.

#include "platform/AddressBook.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("vcard_fuzz");
    const QList<Contact> contacts = AddressBook::parseVCards(fuzzsupport::bytes(data, size).toByteArray());
    fuzzsupport::check(contacts.size() <= AddressBook::kMaxContacts);
    for (const Contact& c : contacts) {
        fuzzsupport::check(!c.name.isEmpty());
        fuzzsupport::check(!c.phones.isEmpty() || !c.emails.isEmpty() || !c.birthday.isEmpty());
        for (const QString& phone : c.phones)
            fuzzsupport::check(!phone.isEmpty());
        for (const QString& mail : c.emails)
            fuzzsupport::check(!mail.isEmpty());
    }
    return 0;
}

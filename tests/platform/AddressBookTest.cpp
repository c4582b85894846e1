// The address book's stand-in: contacts read from a vCard file named by the
// option or the environment.

#include "platform/AddressBook.h"

#include "PlatformTestUtil.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AddressBookTest, CardsGiveNamesNumbersMailsAndBirthdays)
{
    const QByteArray text =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张伟\r\nTEL;TYPE=CELL:+86 139-0000-0001\r\n"
        "item1.TEL:tel:021-6000\r\n 0000\r\nEMAIL;TYPE=INTERNET:zw@example.com\r\nBDAY:1990-05-01\r\nEND:VCARD\r\n"
        // The structured name when there is no formatted one; escapes undone.
        "BEGIN:VCARD\nVERSION:2.1\nN:李;娜;;;\nNOTE:a\\, b\nTEL:137 0000 0002\nEND:VCARD\n"
        // Nothing to pick: left out.
        "BEGIN:VCARD\nFN:空\nNOTE:x\nEND:VCARD\n"
        // Lines outside a card and an unfinished card are ignored.
        "TEL:13800000000\nBEGIN:VCARD\nFN:半\nTEL:1\n";
    const QList<Contact> contacts = AddressBook::parseVCards(text);
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_EQ(contacts.at(0).name, QStringLiteral("张伟"));
    EXPECT_EQ(contacts.at(0).phones, (QStringList{QStringLiteral("+86 139-0000-0001"), QStringLiteral("021-60000000")}));
    EXPECT_EQ(contacts.at(0).emails, QStringList{QStringLiteral("zw@example.com")});
    EXPECT_EQ(contacts.at(0).birthday, QStringLiteral("1990-05-01"));
    EXPECT_EQ(contacts.at(1).name, QStringLiteral("李娜"));
    EXPECT_EQ(contacts.at(1).phones, QStringList{QStringLiteral("137 0000 0002")});
}

TEST(AddressBookTest, TheOptionWinsOverTheEnvironmentAndNoFileMeansNoContacts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString fromEnv = write(QStringLiteral("env.vcf"), "BEGIN:VCARD\nFN:甲\nTEL:1\nEND:VCARD\n");
    const QString fromOption = write(QStringLiteral("opt.vcf"), "BEGIN:VCARD\nFN:乙\nTEL:2\nEND:VCARD\n");
    platformtest::ScopedEnv env(AddressBook::kContactsEnv, fromEnv.toLocal8Bit().constData());
    EXPECT_EQ(AddressBook::contacts().value(0).name, QStringLiteral("甲"));
    AddressBook::setContactsFile(fromOption);
    EXPECT_EQ(AddressBook::contacts().value(0).name, QStringLiteral("乙"));
    AddressBook::setContactsFile(dir.filePath(QStringLiteral("missing.vcf")));
    EXPECT_TRUE(AddressBook::contacts().isEmpty());
    // Too long a file is not read at all.
    AddressBook::setContactsFile(write(QStringLiteral("big.vcf"),
                                       QByteArray("BEGIN:VCARD\nFN:丙\nTEL:3\nEND:VCARD\n")
                                           + QByteArray(AddressBook::kMaxFileBytes, ' ')));
    EXPECT_TRUE(AddressBook::contacts().isEmpty());
    AddressBook::setContactsFile(QString());
    platformtest::ScopedEnv none(AddressBook::kContactsEnv, nullptr);
    EXPECT_TRUE(AddressBook::contactsFile().isEmpty());
    EXPECT_TRUE(AddressBook::contacts().isEmpty());
}

} // namespace

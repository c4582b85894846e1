// Saved trading accounts: the account archive, the account group and the
// three user-defaults lists of WTAccountManager.
#include "trade/core/WTAccount.h"
#include "trade/core/WTAccountManager.h"

#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/UserDefaults.h"

#include "FreshUserDefaults.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

namespace {

using List = WTAccountManager::List;

// Builds an account with all eight texts filled, leaving number, type and branch open because
// those are what the tests on duplicates and deletion vary. The verification text is filled too: a
// test that it stays out of an archive would prove nothing if it were empty from the start.
WTAccount account(const QString& id, const QString& type = QStringLiteral("资金账户"),
                  const QString& branch = QStringLiteral("0101"))
{
    WTAccount a;
    a.setAccountID(id);
    a.setAccountType(type);
    a.setAccountTypeCode(QStringLiteral("0"));
    a.setPhoneNumber(QStringLiteral("13800138000"));
    a.setVerifyCode(QStringLiteral("735911"));
    a.setTraderName(QStringLiteral("朔衡证券"));
    a.setDepartmentName(QStringLiteral("上海营业部"));
    a.setDepartmentCode(branch);
    return a;
}

// The keys of an account archive, seven for eight texts, since encodeWithCoder writes no
// verifyCode. MissingKeysReadAsNothing takes them away one at a time and expects six to remain, so
// another archived text needs a key here and a higher count there.
const char* const kKeys[] = {"accountID",   "accountType",    "accountTypeCode", "phoneNumber",
                             "traderName",  "departmentName", "departmentCode"};

TEST(WTAccountTest, StartsWithEightEmptyTexts)
{
    const WTAccount a;
    // Taking the address of each result compiles just because the getters return references; a
    // getter that returned by value would break this loop.
    for (const QString* text : {&a.accountID(), &a.accountType(), &a.accountTypeCode(), &a.phoneNumber(),
                                &a.verifyCode(), &a.traderName(), &a.departmentName(), &a.departmentCode()}) {
        // A null QString is also empty, so both checks are needed. A new account holds empty texts
        // that are not null, whereas a key absent from an archive reads back as null.
        EXPECT_FALSE(text->isNull());
        EXPECT_TRUE(text->isEmpty());
    }
}

TEST(WTAccountTest, ArchiveRoundTripKeepsSevenTextsAndDropsTheVerifyCode)
{
    const WTAccount original = account(QStringLiteral("12345678"));
    const QVariantMap archive = original.encodeWithCoder();

    // Each text under its own name; the verification text is not written.
    QVariantMap expected;
    // The expected map is compared as a whole, so an extra key in the archive fails the test just
    // as a lost one does.
    expected.insert(QStringLiteral("accountID"), QStringLiteral("12345678"));
    expected.insert(QStringLiteral("accountType"), QStringLiteral("资金账户"));
    expected.insert(QStringLiteral("accountTypeCode"), QStringLiteral("0"));
    expected.insert(QStringLiteral("phoneNumber"), QStringLiteral("13800138000"));
    expected.insert(QStringLiteral("traderName"), QStringLiteral("朔衡证券"));
    expected.insert(QStringLiteral("departmentName"), QStringLiteral("上海营业部"));
    expected.insert(QStringLiteral("departmentCode"), QStringLiteral("0101"));
    EXPECT_EQ(archive, expected);

    // Through a property-list file and back.
    const auto reread = PlistStore::fromData(PlistStore::toXml(QVariantList{archive}));
    ASSERT_TRUE(reread);
    const auto back = WTAccount::initWithCoder(reread->toList().value(0));
    ASSERT_TRUE(back);
    // The decoded account has lost its verification text, so the copy it is compared with must
    // lose it as well.
    WTAccount withoutCode = original;
    withoutCode.setVerifyCode(QString());
    EXPECT_EQ(*back, withoutCode);
    // QString's == treats null and empty as equal, so the comparison above cannot tell them apart.
    // This line pins the text down as null.
    EXPECT_TRUE(back->verifyCode().isNull());

    // An archive of an earlier version that holds a verification text: ignored.
    QVariantMap legacy = archive;
    legacy.insert(QStringLiteral("verifyCode"), QStringLiteral("735911"));
    EXPECT_TRUE(WTAccount::initWithCoder(legacy)->verifyCode().isNull());
}

TEST(WTAccountTest, MissingKeysReadAsNothing)
{
    for (const char* missing : kKeys) {
        // A fresh archive for each pass keeps the removals from adding up: one key is absent each
        // time, 7 - 1 = 6.
        QVariantMap archive = account(QStringLiteral("12345678")).encodeWithCoder();
        archive.remove(QLatin1String(missing));
        const auto back = WTAccount::initWithCoder(archive);
        ASSERT_TRUE(back) << missing;
        // Encoding the decoded account again shows that a null text is left out rather than
        // written as an empty one. A key that was absent therefore stays absent through loading
        // and saving.
        const QVariantMap again = back->encodeWithCoder();
        EXPECT_FALSE(again.contains(QLatin1String(missing))) << missing;
        EXPECT_EQ(again.size(), 6) << missing;
    }
    // An empty dictionary still decodes to an account, one with null texts. That differs from a
    // value of another kind, which gives no account at all, so callers must check the result
    // before using it.
    const auto fromEmpty = WTAccount::initWithCoder(QVariantMap());
    ASSERT_TRUE(fromEmpty);
    EXPECT_TRUE(fromEmpty->accountID().isNull());
    EXPECT_TRUE(fromEmpty->departmentCode().isNull());
    // A value that is no text is nothing too; an archive that is no dictionary is none.
    EXPECT_TRUE(WTAccount::initWithCoder(QVariantMap{{QStringLiteral("accountID"), 42}})->accountID().isNull());
    EXPECT_FALSE(WTAccount::initWithCoder(QStringLiteral("12345678")));
    EXPECT_FALSE(WTAccount::initWithCoder(QVariant()));
}

TEST(WTAccountTest, CopiesAndDisplay)
{
    // Twelve digits: the mask keeps two at each end and puts 12 - 4 = 8 asterisks between them.
    const WTAccount source = account(QStringLiteral("880012345678"));
    WTAccount target;
    target.setValueOfAccount(source);
    EXPECT_EQ(target, source);
    EXPECT_EQ(target.verifyCode(), QStringLiteral("735911"));  // kept in memory

    // Shown masked; the full number stays for the login.
    EXPECT_EQ(source.displayAccountID(), QStringLiteral("88********78"));
    EXPECT_EQ(source.accountID(), QStringLiteral("880012345678"));
    // With four characters the two kept at each end already cover the number, 4 - 4 = 0, so it is
    // shown whole.
    EXPECT_EQ(account(QStringLiteral("1234")).displayAccountID(), QStringLiteral("1234"));
}

TEST(WTAccountGroupTest, DeleteRemovesEveryAccountOfTheSameNumberAndType)
{
    WTAccountGroup group(QStringLiteral("朔衡证券"));
    EXPECT_EQ(group.traderName(), QStringLiteral("朔衡证券"));
    EXPECT_TRUE(group.phoneNumber().isEmpty());
    // An empty group has no last account, so the result has to be tested before it is
    // dereferenced.
    EXPECT_FALSE(group.lastAccount());

    // A group takes repeated numbers, unlike the saved lists of the manager. The first and the
    // fourth account agree in number and type and differ in branch, which shows that deletion does
    // not look at the branch.
    group.addAccount(account(QStringLiteral("111"), QStringLiteral("A")));
    group.addAccount(account(QStringLiteral("111"), QStringLiteral("B")));
    group.addAccount(account(QStringLiteral("222"), QStringLiteral("A")));
    group.addAccount(account(QStringLiteral("111"), QStringLiteral("A"), QStringLiteral("other branch")));
    // An absent account is accepted and ignored: five calls leave four accounts.
    group.addAccount(std::nullopt);
    ASSERT_EQ(group.accounts().size(), 4);

    // The argument is a new object, so matching goes by number and type, not by identity. The
    // first and fourth account go, 4 - 2 = 2, and 111/B and 222/A keep their order.
    group.deleteAccount(account(QStringLiteral("111"), QStringLiteral("A")));
    ASSERT_EQ(group.accounts().size(), 2);
    EXPECT_EQ(group.accounts().at(0).accountType(), QStringLiteral("B"));  // same number, other type: kept
    EXPECT_EQ(group.lastAccount()->accountID(), QStringLiteral("222"));
}

TEST(WTAccountGroupTest, ObserversSeeAddsAndCopiesShareTheList)
{
    WTAccountGroup group;
    QStringList seen;
    // An observer runs twice per add, with true before the list changes and false after it.
    // Reading the group inside the callback therefore gives size 0 and then 1. The lambda holds
    // references to group and seen, so both must outlive any add.
    group.addAccountsObserver([&](bool prior) {
        seen.append((prior ? QStringLiteral("before ") : QStringLiteral("after ")) + QString::number(group.accounts().size()));
    });
    group.addAccount(account(QStringLiteral("111")));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("before 0"), QStringLiteral("after 1")}));

    // A copy shares the account list but has its own name and no observers. The add through it
    // raises the size seen through group from 1 to 2, yet seen keeps its two entries, so a change
    // made through a copy goes unreported to the observers of the original.
    WTAccountGroup copy = group;
    copy.setTraderName(QStringLiteral("other"));
    copy.addAccount(account(QStringLiteral("222")));
    EXPECT_EQ(group.accounts().size(), 2);  // one list object
    EXPECT_EQ(group.traderName(), QStringLiteral(""));
    EXPECT_EQ(seen.size(), 2);  // the copy has no observers
}

TEST(WTAccountGroupTest, ArchiveRoundTrip)
{
    WTAccountGroup group(QStringLiteral("朔衡证券"));
    group.setPhoneNumber(QStringLiteral("13800138000"));
    // Filled so that its absence from the archive, and the null after decoding, mean something.
    group.setVerifyCode(QStringLiteral("735911"));
    group.addAccount(account(QStringLiteral("111")));
    group.addAccount(account(QStringLiteral("222")));
    const QVariantMap archive = group.encodeWithCoder();
    EXPECT_FALSE(archive.contains(QStringLiteral("verifyCode")));
    EXPECT_EQ(archive.value(QStringLiteral("accounts")).toList().size(), 2);

    const auto back = WTAccountGroup::initWithCoder(PlistStore::fromData(PlistStore::toXml(archive)).value());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->traderName(), QStringLiteral("朔衡证券"));
    EXPECT_EQ(back->phoneNumber(), QStringLiteral("13800138000"));
    EXPECT_TRUE(back->verifyCode().isNull());
    ASSERT_EQ(back->accounts().size(), 2);
    // Index 1 still holds 222, so the nested archives keep their order through the file format,
    // and the next check shows that the other texts of an account come along.
    EXPECT_EQ(back->accounts().at(1).accountID(), QStringLiteral("222"));
    EXPECT_EQ(back->accounts().at(1).departmentName(), QStringLiteral("上海营业部"));
}

// Fixture for the saved lists. The tests compare what the manager returns with what the file
// holds, which separates a change that was saved from one that is merely in memory.
class WTAccountManagerTest : public qnvtest::FreshUserDefaultsTest {
protected:
    // What the defaults file holds for a key, read afresh from disk.
    QVariant onDisk(const QString& key) const
    {
        // Reads the file without going through UserDefaults, so a value not yet written would not
        // show up. An unreadable file and an absent key both give an invalid QVariant, which
        // toList() turns into an empty list.
        const auto root = PlistStore::readFile(path);
        return root ? root->toMap().value(key) : QVariant();
    }
};

TEST_F(WTAccountManagerTest, ListsAreSavedAtOnceAsDictionariesPerAccount)
{
    EXPECT_TRUE(WTAccountManager::addNewAccount(account(QStringLiteral("111"))));
    EXPECT_TRUE(WTAccountManager::addNewAccount(account(QStringLiteral("222"))));

    // Written and synchronised by the operation itself.
    const QVariantList saved = onDisk(QStringLiteral("qnvAccountArray")).toList();
    ASSERT_EQ(saved.size(), 2);
    const QVariantMap first = saved.at(0).toMap();
    EXPECT_EQ(first.value(QStringLiteral("accountID")), QStringLiteral("111"));
    EXPECT_EQ(first.value(QStringLiteral("departmentName")), QStringLiteral("上海营业部"));
    EXPECT_FALSE(first.contains(QStringLiteral("verifyCode")));  // never in the plain defaults
    // Searches the raw bytes because the check above looks at one key of the first account. The
    // text would be found here under any key and in either entry.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("735911"));

    // Back after a restart, in insertion order.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(WTAccountManager::getAccountList(), (QStringList{QStringLiteral("111"), QStringLiteral("222")}));
    const auto second = WTAccountManager::getAccount(1);
    ASSERT_TRUE(second);
    WTAccount expected = account(QStringLiteral("222"));
    expected.setVerifyCode(QString());
    EXPECT_EQ(*second, expected);
}

TEST_F(WTAccountManagerTest, AnAccountNumberIsSavedOnce)
{
    WTAccountManager::addNewAccount(account(QStringLiteral("111"), QStringLiteral("A"), QStringLiteral("01")));
    // Same number, other type and branch: unchanged, and still true.
    EXPECT_TRUE(WTAccountManager::addNewAccount(account(QStringLiteral("111"), QStringLiteral("B"), QStringLiteral("02"))));
    // The second add is no update: type A from the first call stays. True therefore means that the
    // number is in the list, not that this account was stored. Number alone decides here, while
    // WTAccountGroup::deleteAccount also compares the type.
    ASSERT_EQ(WTAccountManager::getAccountList().size(), 1);
    EXPECT_EQ(WTAccountManager::getAccount(0)->accountType(), QStringLiteral("A"));
}

TEST_F(WTAccountManagerTest, IndexOperationsAtTheEnd)
{
    for (const char* id : {"111", "222", "333"})
        WTAccountManager::addNewAccount(account(QLatin1String(id)));
    // Three accounts have the indexes 0 to 2. One past the end and one below zero are ignored by
    // deletion, and reading at them gives no account.
    WTAccountManager::deleteAccount(3);
    WTAccountManager::deleteAccount(-1);
    EXPECT_EQ(WTAccountManager::getAccountList().size(), 3);
    EXPECT_FALSE(WTAccountManager::getAccount(3));
    EXPECT_FALSE(WTAccountManager::getAccount(-1));

    // Deletion closes the gap, so 333 moves from index 2 to 1. An index taken before a deletion
    // may name another account afterwards.
    WTAccountManager::deleteAccount(1);
    EXPECT_EQ(WTAccountManager::getAccountList(), (QStringList{QStringLiteral("111"), QStringLiteral("333")}));

    WTAccountManager::deleteAllAccount();
    EXPECT_TRUE(WTAccountManager::getAccountList().isEmpty());
    // Deleting all leaves an empty array under the key instead of removing the key. The comparison
    // is made on the QVariant itself because toList() would give an empty list in both cases.
    EXPECT_EQ(onDisk(QStringLiteral("qnvAccountArray")), QVariant(QVariantList()));
}

TEST_F(WTAccountManagerTest, MissingListsStayMissing)
{
    EXPECT_TRUE(WTAccountManager::getMarginAccountList().isEmpty());
    EXPECT_FALSE(WTAccountManager::getMarginAccount(0));
    // Deleting from a list that was never saved must not create one; the key stays absent rather
    // than getting an empty array.
    WTAccountManager::deleteMarginAccount(0);
    WTAccountManager::deleteAllMarginAccount();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("qnvMarginAccountArray")).isValid());
}

TEST_F(WTAccountManagerTest, TheThreeListsAreSeparate)
{
    // The number 111 goes into two lists, since a number is unique within one list and not across
    // them.
    WTAccountManager::addNewAccount(account(QStringLiteral("111")));
    WTAccountManager::addNewMarginAccount(account(QStringLiteral("111")));
    WTAccountManager::addNewMarginAccount(account(QStringLiteral("222")));
    WTAccountManager::addNewStockOptionAccount(account(QStringLiteral("333")));

    EXPECT_EQ(WTAccountManager::getAccountList(), QStringList{QStringLiteral("111")});
    EXPECT_EQ(WTAccountManager::getMarginAccountList(), (QStringList{QStringLiteral("111"), QStringLiteral("222")}));
    EXPECT_EQ(WTAccountManager::getStockOptionAccountList(), QStringList{QStringLiteral("333")});
    EXPECT_EQ(onDisk(QStringLiteral("qnvMarginAccountArray")).toList().size(), 2);
    EXPECT_EQ(onDisk(QStringLiteral("qnvStockOptionAccountArray")).toList().size(), 1);

    // Index 0 is valid in all three lists, so a deletion under the wrong key would show: in the
    // margin list 222 would move from index 1 to 0.
    WTAccountManager::deleteStockOptionAccount(0);
    EXPECT_EQ(WTAccountManager::getMarginAccount(1)->accountID(), QStringLiteral("222"));
    EXPECT_FALSE(WTAccountManager::getStockOptionAccount(0));
    WTAccountManager::deleteAllMarginAccount();
    EXPECT_TRUE(WTAccountManager::getMarginAccountList().isEmpty());
    EXPECT_EQ(WTAccountManager::getAccountList().size(), 1);
}

TEST_F(WTAccountManagerTest, DropDownListsShowMaskedNumbers)
{
    WTAccountManager::addNewAccount(account(QStringLiteral("880012345678")));
    // One digit longer than the number shown whole, which gives the shortest mask here: 5 - 4 = 1
    // asterisk.
    WTAccountManager::addNewMarginAccount(account(QStringLiteral("12345")));
    WTAccountManager::addNewStockOptionAccount(account(QStringLiteral("1234")));
    EXPECT_EQ(WTAccountManager::getAccountDisplayList(), QStringList{QStringLiteral("88********78")});
    EXPECT_EQ(WTAccountManager::getMarginAccountDisplayList(), QStringList{QStringLiteral("12*45")});
    EXPECT_EQ(WTAccountManager::getStockOptionAccountDisplayList(), QStringList{QStringLiteral("1234")});
}

TEST_F(WTAccountManagerTest, UnreadableListsReadAsEmptyAndAreReplacedOnAdd)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Bytes, a plain text, and an array with one good account followed by a number. The last shows
    // that a single bad entry makes the whole list read as empty; the good 111 is not picked out.
    const QVariant unreadable[] = {
        QVariant(QByteArray("bplist00 archived by an earlier version")),
        QVariant(QStringLiteral("111")),
        QVariant(QVariantList{QVariantMap{{QStringLiteral("accountID"), QStringLiteral("111")}}, 5}),
    };
    for (const QVariant& stored : unreadable) {
        // Replaces the list holding 999 that the previous pass left behind, so each pass starts
        // from its own unreadable value.
        defaults.setObject(stored, QStringLiteral("qnvAccountArray"));
        EXPECT_TRUE(WTAccountManager::getAccountList().isEmpty());
        WTAccountManager::deleteAccount(0);  // reads as empty: nothing to delete, nothing written
        EXPECT_EQ(defaults.objectForKey(QStringLiteral("qnvAccountArray")), stored);

        // An add starts from the empty list that was read and overwrites the stored value. In the
        // third case 111 is gone for good, and 999 stands alone.
        WTAccountManager::addNewAccount(account(QStringLiteral("999")));
        EXPECT_EQ(WTAccountManager::getAccountList(), QStringList{QStringLiteral("999")});
    }
}

TEST_F(WTAccountManagerTest, AnEarlierVersionsVerifyCodeGoesWithTheNextChange)
{
    // encodeWithCoder does not write this key, so the old form has to be put together by hand.
    QVariantMap legacy = account(QStringLiteral("111")).encodeWithCoder();
    legacy.insert(QStringLiteral("verifyCode"), QStringLiteral("735911"));
    UserDefaults::standardUserDefaults().setObject(QVariantList{legacy}, QStringLiteral("qnvAccountArray"));
    EXPECT_TRUE(WTAccountManager::getAccount(0)->verifyCode().isNull());

    // Adding 222 writes the whole array anew from decoded accounts. The entry for 111 is encoded
    // again on the way and loses its verification text, though the call was not about that
    // account.
    WTAccountManager::addNewAccount(account(QStringLiteral("222")));
    const QVariantList saved = onDisk(QStringLiteral("qnvAccountArray")).toList();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_FALSE(saved.at(0).toMap().contains(QStringLiteral("verifyCode")));
    EXPECT_EQ(saved.at(0).toMap().value(QStringLiteral("accountID")), QStringLiteral("111"));
}

} // namespace

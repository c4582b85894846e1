// The people picker over the vCard stand-in: the list, a person's values, the
// delegate's questions, cancelling, and the empty address book.

#include "platform/AddressBook.h"
#include "platform/ui/Label.h"
#include "platform/ui/PeoplePickerNavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include "UiTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using uitest::drain;

// Drives the people picker as a user would and checks what its delegate hears. The recorder writes
// the callbacks as strings in the order they come, and closes the picker itself on a cancel or a
// chosen phone number. The tests point the address book at a file in the fixture's temporary
// directory, then present the picker over a root controller with the recorder attached. They
// compare the whole log at the end, and ask the root whether it still presents anything.
class PickerRecorder : public PeoplePickerNavigationControllerDelegate {
public:
    QStringList calls;
    bool dismissOnPhone = true;
    void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) override
    {
        calls << QStringLiteral("cancel");
        picker.dismissViewController(false);
    }
    bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController&, const Contact& person) override
    {
        calls << QStringLiteral("person %1").arg(person.name);
        return true;
    }
    bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker, const Contact& person,
                                            PersonProperty property, int identifier) override
    {
        calls << QStringLiteral("value %1 %2 %3")
                     .arg(int(property))
                     .arg(identifier)
                     .arg(PeoplePickerNavigationController::valueOf(person, property, identifier));
        if (property == PersonProperty::Phone && dismissOnPhone)
            picker.dismissViewController(false);
        return false;
    }
};

class PeoplePickerTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        window = makeWindow();
        root = new ViewController();
        window->setRootViewController(root);
        drain();
    }
    void TearDown() override
    {
        // The contacts file is set by a static call and would outlast this fixture, whose
        // temporary directory is removed with it.
        AddressBook::setContactsFile(QString());
        delete root;
        delete window;
        ScreenTest::TearDown();
    }
    void useContacts(const QByteArray& vcf)
    {
        QFile file(dir.filePath(QStringLiteral("c.vcf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vcf);
        // Closing flushes what QFile still buffers, so the full text is written before the address
        // book gets the path.
        file.close();
        AddressBook::setContactsFile(file.fileName());
    }
    PeoplePickerNavigationController* present()
    {
        auto* picker = new PeoplePickerNavigationController();
        picker->setPeoplePickerDelegate(&recorder);
        root->presentViewController(picker, false);
        drain();
        return picker;
    }
    QTemporaryDir dir;
    Window* window = nullptr;
    ViewController* root = nullptr;
    PickerRecorder recorder;
};

TEST_F(PeoplePickerTest, APersonsPhoneNumberGoesToTheDelegateAndOtherValuesStay)
{
    useContacts("BEGIN:VCARD\nFN:张伟\nTEL:+86 139-0000-0001\nEMAIL:zw@example.com\nBDAY:1990-05-01\nEND:VCARD\n"
                "BEGIN:VCARD\nFN:李娜\nTEL:13700000002\nEND:VCARD\n");
    // A QPointer turns null by itself should the picker be destroyed once the phone number has
    // closed it.
    QPointer<PeoplePickerNavigationController> picker = present();
    ASSERT_EQ(picker->contacts().size(), 2);
    picker->selectPerson(0);
    drain();
    EXPECT_EQ(picker->shownPerson(), 0);
    // The first contact has a phone number, an e-mail and a birthday, one row apiece.
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 3);
    picker->selectValue(PersonProperty::Email, 0);
    picker->selectValue(PersonProperty::Birthday, 0);
    EXPECT_EQ(root->presentedViewController(), picker.data());  // still there
    picker->backToList();
    EXPECT_EQ(picker->shownPerson(), -1);
    picker->selectPerson(1);
    picker->selectValue(PersonProperty::Phone, 0);
    drain();
    // Five selections give five entries; going back to the list adds none.
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("person 张伟"), QStringLiteral("value 1 0 zw@example.com"),
                                           QStringLiteral("value 2 0 1990-05-01"), QStringLiteral("person 李娜"),
                                           QStringLiteral("value 0 0 13700000002")}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PeoplePickerTest, WithoutContactsTheListSaysSoAndCancelTellsTheDelegate)
{
    // Nothing writes this file, so the path leads to no contacts.
    AddressBook::setContactsFile(dir.filePath(QStringLiteral("none.vcf")));
    PeoplePickerNavigationController* picker = present();
    EXPECT_TRUE(picker->contacts().isEmpty());
    bool saysNone = false;
    for (View* v : picker->view()->subviews()) {
        // A hidden label does not count: the text has to be showing, directly in the picker's
        // view.
        if (auto* label = dynamic_cast<Label*>(v); label && !label->isHidden())
            saysNone |= label->text() == PeoplePickerNavigationController::kNoContactsText;
    }
    EXPECT_TRUE(saysNone);
    picker->cancel();
    drain();
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("cancel")});
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace

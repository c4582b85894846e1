#pragma once
// PeoplePickerNavigationController: the address book's people picker,
// presented modally. It lists the contacts of the AddressBook by name; a tap
// on one opens that person's values of the displayed properties (telephone
// numbers, e-mail addresses, birthday), where "联系人" goes back to the
// list; a tap on a value asks the delegate whether to go on. There is no
// telephone or mail program behind the values, so going on does nothing
// more. "取消" tells the delegate the user cancelled. The delegate
// dismisses the picker, as on the phone; without a delegate it dismisses
// itself. Without contacts the list says "没有联系人".
//
// Main thread only. The delegate is not owned.

#include "platform/AddressBook.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class Label;
class NavigationBar;
class PeoplePickerNavigationController;

enum class PersonProperty { Phone = 0, Email = 1, Birthday = 2 };

class PeoplePickerNavigationControllerDelegate {
public:
    virtual ~PeoplePickerNavigationControllerDelegate() = default;
    virtual void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) = 0;
    // A person tapped in the list: true opens the person's values.
    virtual bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker, const Contact& person)
    {
        Q_UNUSED(picker);
        Q_UNUSED(person);
        return true;
    }
    // A value tapped: the property and the value's position among that
    // property's values of the person.
    virtual bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker, const Contact& person,
                                                    PersonProperty property, int identifier) = 0;
};

class PeoplePickerNavigationController : public ViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate {
public:
    static const QString kNoContactsText;  // "没有联系人"

    PeoplePickerNavigationController();

    [[nodiscard]] PeoplePickerNavigationControllerDelegate* peoplePickerDelegate() const { return m_delegate; }
    void setPeoplePickerDelegate(PeoplePickerNavigationControllerDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] QList<PersonProperty> displayedProperties() const { return m_displayed; }
    void setDisplayedProperties(const QList<PersonProperty>& properties);

    // The value of a person's property, or a null text.
    [[nodiscard]] static QString valueOf(const Contact& person, PersonProperty property, int identifier);

    [[nodiscard]] QList<Contact> contacts() const { return m_contacts; }
    // The person shown, or -1 on the list.
    [[nodiscard]] int shownPerson() const { return m_person; }
    [[nodiscard]] TableView* tableView() const { return m_table.data(); }

    // The picker's steps, as its taps run them.
    void selectPerson(int index);
    void selectValue(PersonProperty property, int identifier);
    void backToList();
    void cancel();

    void loadView() override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    struct Row {
        PersonProperty property;
        int identifier;
    };
    [[nodiscard]] QList<Row> personRows() const;
    void showPage();

    PeoplePickerNavigationControllerDelegate* m_delegate = nullptr;
    QList<PersonProperty> m_displayed{PersonProperty::Phone, PersonProperty::Email, PersonProperty::Birthday};
    QList<Contact> m_contacts;
    int m_person = -1;
    QPointer<TableView> m_table;
    QPointer<NavigationBar> m_bar;
    QPointer<Label> m_empty;
    bool m_finished = false;
};

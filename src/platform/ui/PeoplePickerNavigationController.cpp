/*
 * Shows two pages in one table, the list of contacts and one person's values, and m_person alone
 * says which: -1 is the list, an index into m_contacts is that person. The steps (select, back)
 * change m_person and call showPage(), which sets up the bar again and reloads the table; the
 * table then asks the data source methods, which read m_person anew. Taps come back through
 * didSelectRow() to the same steps. Once cancel() has run, m_finished stops further selections and
 * a second cancel.
 */
#include "platform/ui/PeoplePickerNavigationController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"

const QString PeoplePickerNavigationController::kNoContactsText = QStringLiteral("没有联系人");

namespace {

const QString kPickerTitle = QStringLiteral("联系人");

QString propertyName(PersonProperty property)
{
    switch (property) {
    case PersonProperty::Phone:
        return QStringLiteral("电话");
    case PersonProperty::Email:
        return QStringLiteral("电子邮件");
    case PersonProperty::Birthday:
        return QStringLiteral("生日");
    }
    return QString();
}

} // namespace

PeoplePickerNavigationController::PeoplePickerNavigationController()
{
    setTitle(kPickerTitle);
}

void PeoplePickerNavigationController::setDisplayedProperties(const QList<PersonProperty>& properties)
{
    // Before loadView() there is no table, and the list is only stored; the table reads it when it
    // first loads.
    m_displayed = properties;
    if (m_table)
        m_table->reloadData();
}

// The identifier is the value's position within its property. A position out of range gives a null
// text, which selectValue() takes as "no such value"; a birthday has position 0 only.
QString PeoplePickerNavigationController::valueOf(const Contact& person, PersonProperty property, int identifier)
{
    switch (property) {
    case PersonProperty::Phone:
        return person.phones.value(identifier);
    case PersonProperty::Email:
        return person.emails.value(identifier);
    case PersonProperty::Birthday:
        return identifier == 0 ? person.birthday : QString();
    }
    return QString();
}

// Flattens the person's values into table rows, in the order of m_displayed. With phone, e-mail
// and birthday displayed, a person with two numbers, no e-mail and a birthday gives (Phone, 0),
// (Phone, 1), (Birthday, 0). Row count, cells and taps all go through this list, so a row index
// means the same value in each. Empty while the list of contacts is shown.
QList<PeoplePickerNavigationController::Row> PeoplePickerNavigationController::personRows() const
{
    QList<Row> rows;
    if (m_person < 0 || m_person >= m_contacts.size())
        return rows;
    const Contact& person = m_contacts.at(m_person);
    for (PersonProperty property : m_displayed) {
        const int count = property == PersonProperty::Phone   ? int(person.phones.size())
                          : property == PersonProperty::Email ? int(person.emails.size())
                                                              : (person.birthday.isEmpty() ? 0 : 1);
        for (int i = 0; i < count; ++i)
            rows.append(Row{property, i});
    }
    return rows;
}

void PeoplePickerNavigationController::loadView()
{
    // Read once, before the table can ask for rows. Later steps index this copy, so m_person stays
    // valid for as long as the copy is unchanged.
    m_contacts = AddressBook::contacts();
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(Qt::white);

    m_bar = new NavigationBar(RectF(0, 20, bounds.width(), NavigationBar::kHeight));
    root->addSubview(m_bar);
    const qreal top = 20 + NavigationBar::kHeight;
    m_table = new TableView(RectF(0, top, bounds.width(), bounds.height() - top));
    m_table->setDataSource(this);
    m_table->setTableDelegate(this);
    root->addSubview(m_table);

    m_empty = new Label(RectF(0, top + 60, bounds.width(), 30));
    m_empty->setFont(Fonts::systemFont(17));
    m_empty->setTextColor(QColor(140, 140, 140));
    m_empty->setTextAlignment(TextAlignment::Center);
    m_empty->setText(kNoContactsText);
    root->addSubview(m_empty);
    setView(root);
    // Comes last, since showPage() uses the bar, the table and the label made above.
    showPage();
}

void PeoplePickerNavigationController::showPage()
{
    // The steps may run before the view is loaded; they then only change m_person, and loadView()
    // shows the resulting page.
    if (!m_bar)
        return;
    NavigationItem* item = navigationItem();
    const bool onPerson = m_person >= 0 && m_person < m_contacts.size();
    item->setTitle(onPerson ? m_contacts.at(m_person).name : kPickerTitle);
    // Each call makes new buttons. They have no parent, so the navigation item adopts them and
    // deletes those they replace, once control is back in the event loop; the back button's
    // handler can therefore replace its own button.
    item->setLeftBarButtonItem(onPerson ? new BarButtonItem(kPickerTitle, BarButtonItem::Style::Plain,
                                                            [this](BarButtonItem&) { backToList(); })
                                        : nullptr);
    item->setRightBarButtonItem(
        new BarButtonItem(QStringLiteral("取消"), BarButtonItem::Style::Plain, [this](BarButtonItem&) { cancel(); }));
    m_bar->showItems(item, nullptr);
    // The text shows only on the list page, and only when there are no contacts.
    m_empty->setHidden(onPerson || !m_contacts.isEmpty());
    m_table->reloadData();
}

void PeoplePickerNavigationController::selectPerson(int index)
{
    if (m_finished || index < 0 || index >= m_contacts.size())
        return;
    // A delegate that answers false keeps the list page; without a delegate the person opens.
    if (m_delegate && !m_delegate->shouldContinueAfterSelectingPerson(*this, m_contacts.at(index)))
        return;
    m_person = index;
    showPage();
}

void PeoplePickerNavigationController::selectValue(PersonProperty property, int identifier)
{
    if (m_finished || m_person < 0 || m_person >= m_contacts.size())
        return;
    // A copy: the delegate may dismiss (and so delete) the picker.
    const Contact person = m_contacts.at(m_person);
    // For a person with one telephone number, Phone with identifier 1 gives a null text, and the
    // delegate is not asked.
    if (valueOf(person, property, identifier).isNull())
        return;
    if (m_delegate)
        m_delegate->shouldContinueAfterSelectingPerson(*this, person, property, identifier);
}

void PeoplePickerNavigationController::backToList()
{
    m_person = -1;
    showPage();
}

void PeoplePickerNavigationController::cancel()
{
    if (m_finished)
        return;
    // Set before the delegate is told, because the picker may be deleted during that call, and so
    // that a second tap while it is being dismissed does nothing.
    m_finished = true;
    if (m_delegate)
        m_delegate->peoplePickerNavigationControllerDidCancel(*this);
    else
        dismissViewController(true);
}

int PeoplePickerNavigationController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return m_person >= 0 ? int(personRows().size()) : int(m_contacts.size());
}

TableViewCell* PeoplePickerNavigationController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const bool onPerson = m_person >= 0;
    // One reuse identifier for each page, so that a cell made in one style is not handed out for
    // the other.
    const QString identifier = onPerson ? QStringLiteral("Value") : QStringLiteral("Person");
    TableViewCell* cell =
        reusableCell(table, identifier, onPerson ? TableViewCell::Style::Value2 : TableViewCell::Style::Default);
    if (onPerson) {
        const QList<Row> rows = personRows();
        // A row beyond the list falls back to position -1, for which valueOf() gives a null text,
        // so the cell's value stays blank.
        const Row row = rows.value(indexPath.row, Row{PersonProperty::Phone, -1});
        cell->textLabel()->setText(propertyName(row.property));
        cell->detailTextLabel()->setText(valueOf(m_contacts.at(m_person), row.property, row.identifier));
    } else {
        cell->textLabel()->setText(m_contacts.value(indexPath.row).name);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    }
    return cell;
}

void PeoplePickerNavigationController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Done first, while the table surely exists: the selection below may end with the delegate
    // dismissing the picker.
    table.deselectRow(indexPath, true);
    if (m_person < 0) {
        selectPerson(indexPath.row);
        // Must return here: selectPerson() may have set m_person, and going on would take the same
        // row as a value of the person just opened. A tap on contact 1 would then also select that
        // person's value 1.
        return;
    }
    const QList<Row> rows = personRows();
    if (indexPath.row >= 0 && indexPath.row < rows.size())
        selectValue(rows.at(indexPath.row).property, rows.at(indexPath.row).identifier);
}

#pragma once
// AccordionMenu: the base of the trading systems' main menus (the ordinary
// account's menu, the margin menu ...): one table of collapsible sections
// whose rows are labels, and the label's dispatch by the menu.
//
// The base keeps the sections (TradeMenuCell), builds the headers and the
// rows' cells, opens and closes sections with their rows animated, and
// after a login (the trading state's loginEnter) opens the sections the
// menu names and closes the others, scrolled to the top; otherwise the
// sections keep their state between visits. A tapped row (or its
// accessory) goes to menuEnter() with its label and section title.
//
// What every menu's last section offers is here too: the exit
// confirmation ("退出委托"), whose "确定" ends the session through the
// engine's one logout() and returns to the root, and the account switch,
// which ends the session the same way, keeps the root screen alone and
// verifies the saved mobile user again.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-framework/TradeMenuModel.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <initializer_list>
#include <cstddef>

class AccordionMenu : public WTTableViewBaseController, public SectionHeaderViewDelegate, public AlertViewDelegate {
public:
    static constexpr qreal kHeaderHeight = 30;
    static constexpr qreal kRowHeight = 41;

    // One section as a menu lists it.
    struct SectionSpec {
        const char16_t* title;
        std::initializer_list<const char16_t*> rows;
    };

    // One row of a menu built from a table: its section's title, its label
    // and what it does (an action of the menu's own kind). The rows of a
    // section follow each other in the table; a row without a label stands
    // for a section without rows of its own (its rows come at run time, or
    // the section acts when it opens).
    template <class Action>
    struct SectionRow {
        const char16_t* section;
        const char16_t* label;
        Action action{};
    };

    // The action of the row with this label in this section; null for none.
    template <class Action, std::size_t N>
    static const Action* actionOf(const SectionRow<Action> (&rows)[N], QStringView label, QStringView section)
    {
        for (const SectionRow<Action>& row : rows) {
            if (row.label && label == QStringView(row.label) && section == QStringView(row.section))
                return &row.action;
        }
        return nullptr;
    }
    // The same for a menu whose labels are unique: the section is not asked.
    template <class Action, std::size_t N>
    static const Action* actionOf(const SectionRow<Action> (&rows)[N], QStringView label)
    {
        for (const SectionRow<Action>& row : rows) {
            if (row.label && label == QStringView(row.label))
                return &row.action;
        }
        return nullptr;
    }

    ~AccordionMenu() override;

    [[nodiscard]] const QList<TradeMenuCell>& lists() const { return m_lists; }
    [[nodiscard]] int nSelected() const { return m_nSelected; }
    [[nodiscard]] AlertView* baseAlert() const { return m_baseAlert.data(); }

    // The menu's sections, built afresh.
    virtual void loadListData() = 0;
    // Opens the function of a row (its label) in a section (its title).
    virtual void menuEnter(const QString& rowText, const QString& sectionName) = 0;

    // The cell of a menu row (reused as "Cell"), as every label menu shows it.
    static TableViewCell* labelCell(TableView& table, const QString& label);

    // The exit confirmation.
    void startAlert();
    // Ends the trading session and returns to the root screen.
    void jumpHomePage();
    // The account switch.
    void switchAccount();

    // ----- table
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    qreal heightForHeader(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    View* viewForHeader(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) override;

    // ----- section headers
    void sectionOpened(SectionHeaderView& header, int section) override;
    void sectionClosed(SectionHeaderView& header, int section) override;

    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void willResignActive() override;
    void viewWillAppear(bool animated) override;

protected:
    AccordionMenu();

    // Replaces the sections by these, all closed.
    void setSections(std::initializer_list<SectionSpec> sections);
    // Replaces the sections by those of a row table, all closed.
    template <class Action, std::size_t N>
    void setSections(const SectionRow<Action> (&rows)[N])
    {
        m_lists.clear();
        for (const SectionRow<Action>& row : rows)
            addRow(row.section, row.label);
    }
    // Adds rows known only at run time to a section, which shows its arrow
    // even without rows.
    void appendRows(int section, const QStringList& rows);
    // Opens or closes a section without animation (the table is not reloaded).
    void setSectionOpened(int section, bool opened);
    // Whether a section is open after a login.
    [[nodiscard]] virtual bool opensAfterLogin(int section) const = 0;

private:
    // Adds a row to the last section, or to a new one when the section
    // differs; a null label adds no row.
    void addRow(const char16_t* section, const char16_t* label);
    void enterRow(const IndexPath& indexPath);
    void scrollOpenedSectionIntoView(int section);
    // A header tapped: the section becomes the selected one and opens or
    // closes; the table to update (none for a section out of range).
    TableView* toggleSection(int section);

    QList<TradeMenuCell> m_lists;
    int m_nSelected = -1;
    QPointer<AlertView> m_baseAlert;
};

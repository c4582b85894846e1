#pragma once
// The list screens of the login side, each a numbered menu:
//
//   RegionTable          (90)  the regions of the firm (12058); a row opens
//                              that region's branches
//   DepartTable          (91)  the branches of the region (12056); a row
//                              writes the branch into the login form and
//                              returns to it. DepartmentsController (19)
//                              lists the branches of every region.
//   ProtectorController  (17)  the idle time-out; EntrustTradeController
//                              (18) is the same list
//   RemoveAccount        (5)   the remembered accounts of the three kinds;
//                              a row deletes its account
//   OtherController      (14)  the trading settings
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/MenuRows.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QStringList>

#include <span>

// A menu screen under its class name, titled as its view loads.
class TitledMenu : public MenuTableController {
public:
    void loadView() override;

protected:
    TitledMenu(const QString& className, const QString& title);

private:
    QString m_menuTitle;
};

// A list of the login's branch pickers: part of the login form, whose
// password stays while the customer is in one of them.
class BranchPickerMenu : public TitledMenu {
public:
    void viewWillDisappear(bool animated) override;

protected:
    using TitledMenu::TitledMenu;
};

class RegionTable : public BranchPickerMenu {
public:
    RegionTable();
    void viewWillAppear(bool animated) override;
    void response12059(int number, const QVariant& userobj) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
};

class DepartTable : public BranchPickerMenu {
public:
    explicit DepartTable(const QString& className = QStringLiteral("DepartTable"));
    // The region whose branches the next appearance lists ("" for all).
    void setRegion(const QString& code) { m_region = code; }
    [[nodiscard]] const QString& region() const { return m_region; }
    void viewWillAppear(bool animated) override;
    void response12057(int number, const QVariant& userobj) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    QString m_region;
    QStringList m_codes;
    QStringList m_names;
};

class ProtectorController : public TitledMenu {
public:
    // Minutes of each row; row 8 is the default 10 minutes, "0" none.
    static const QStringList kMinutes;

    explicit ProtectorController(const QString& className = QStringLiteral("ProtectorController"));
    void viewWillAppear(bool animated) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void fill();
};

class RemoveAccount : public TitledMenu {
public:
    RemoveAccount();
    void viewWillAppear(bool animated) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void fill();
};

// A menu of fixed rows, each opening its screen.
class SlotRowsMenu : public TitledMenu {
public:
    void loadView() override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    SlotRowsMenu(const QString& className, const QString& title, std::span<const MenuRow<MenuSlot>> rows);

private:
    std::span<const MenuRow<MenuSlot>> m_rows;
};

class OtherController : public SlotRowsMenu {
public:
    OtherController();
};

// The communication-password reset wizard: change it with the current one
// (88, list type 1) or, when it is lost, register the mobile number again
// (4), which has a new one sent.
class XMChangeController : public SlotRowsMenu {
public:
    static constexpr int kSlot = tradeslot::kXMChange;

    XMChangeController();
};

#pragma once
// SelectHost ("服务器选择"): the management-server site through which the
// market connection starts. One wheel of site names; moving it stores the
// chosen index at once (selecthost.qnv, as decimal text) and sets the user
// default SelectHostFlag to 2, so that the next start of the connection
// begins with that management server and skips its saved market-server
// list once.
//
// The names come from a table keyed by the build's broker code; a build
// without an entry numbers the management servers it knows (站点0, ...).
// Made new for each opening.

#include "ui/settings/WheelSettingsController.h"

#include <QtCore/QStringList>

class SelectHost : public WheelSettingsController {
public:
    SelectHost();

    // The site names of a broker code; empty when the table has no entry.
    [[nodiscard]] static QStringList siteNamesForBroker(const QString& brokerCode);

    [[nodiscard]] const QStringList& nameArray() const { return column(0); }
    [[nodiscard]] int mNameRowIndex() const { return m_nameRowIndex; }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;

    void didSelectRow(PickerView& picker, int row, int component) override;

private:
    int m_nameRowIndex = 0;
};

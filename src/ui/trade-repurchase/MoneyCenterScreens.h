#pragma once
// The wealth centre of the ordinary account and its agreed-repurchase
// queries:
//
//   MoneyCenterMenu          slot 43, "理财中心": seven sections of the
//                            accordion menu; the first lists the
//                            customer's e-contracts (12376 at every
//                            appearance), the others new shares, funds,
//                            the cash products (screen 49), quote
//                            repurchase (49), agreed repurchase (51) and
//                            the exit. An e-contract row is dispatched as
//                            an e-contract whatever its name: unsigned
//                            opens the signing screen (55), signed and
//                            cancelled ones say so. The two new-share
//                            pages open in the market side's browser on
//                            the configured information site.
//   WTBackPurchaseController slot 51: the six agreed-repurchase queries
//                            (list type 0 to 5) on WTBPCollectionTableView,
//                            with a date range for 1 to 5
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/AccordionMenu.h"
#include "ui/trade-framework/CustomDatePicker.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/WTStockListView.h"
#include "ui/trade-repurchase/RepurchaseSupport.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

class Button;
class TextField;

class MoneyCenterMenu : public AccordionMenu {
public:
    static constexpr int kSlot = tradeslot::kMoneyCenterMenu;
    static constexpr int kQuestionnaireSlot = tradeslot::kQuestionnaire;
    static constexpr int kFundCompanySlot = tradeslot::kFundCompanies;

    MoneyCenterMenu();
    ~MoneyCenterMenu() override;

    [[nodiscard]] const QList<QHash<QString, QString>>& ECArray() const { return m_contracts; }
    [[nodiscard]] AlertView* newalert() const { return m_newalert.data(); }
    [[nodiscard]] AlertView* jjcpalert() const { return m_jjcpalert.data(); }
    // The two information pages of the new shares ("新股资讯", "待发新股").
    [[nodiscard]] static QUrl pageUrl(const QString& row);

    void loadView() override;
    void loadListData() override;
    void menuEnter(const QString& rowText, const QString& sectionName) override;
    void viewWillAppear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    [[nodiscard]] bool opensAfterLogin(int section) const override { return section == 1; }

private:
    void enterContract(const QString& name);
    void openPage(const QString& row);
    void showRiskInfo();

    QList<QHash<QString, QString>> m_contracts;
    QPointer<AlertView> m_newalert;
    QPointer<AlertView> m_jjcpalert;
};

// The agreed-repurchase query list of a show type (0 to 5).
[[nodiscard]] const StockListKind* bpListKind(int showType);

class WTBPCollectionTableView : public WTStockListView {
public:
    WTBPCollectionTableView(const RectF& frame, ViewController* controller, int showType);

protected:
    [[nodiscard]] bool dropsQueuedRequests() const override { return false; }
};

class WTBackPurchaseController : public WTViewBaseController, public StockListHost, public CustomDatePickerDelegate {
public:
    static constexpr int kSlot = tradeslot::kBackPurchase;

    WTBackPurchaseController();

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] WTBPCollectionTableView* listRowView() const { return m_list.data(); }
    [[nodiscard]] const QString& beginDate() const { return m_beginDate; }
    [[nodiscard]] const QString& endDate() const { return m_endDate; }
    [[nodiscard]] TextField* beginTextField() const { return m_beginField.data(); }
    [[nodiscard]] TextField* endTextField() const { return m_endField.data(); }
    [[nodiscard]] CustomDatePicker* pickerView() const { return m_picker.data(); }
    [[nodiscard]] Button* queryButton() const { return m_query.data(); }
    [[nodiscard]] int pageCount() const { return m_pagecount; }
    [[nodiscard]] static QString listTitle(int listType);

    void btnAction();
    // 0 the begin date, 1 the end date.
    void openPicker(int which);

    void fillRequest(StockListRequest& request) const override;
    void setViewTitleV(int total, int page) override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void getSelectedDate(CustomDatePicker& picker, const QString& date) override;

private:
    QPointer<View> m_mainView;
    QPointer<WTBPCollectionTableView> m_list;
    QPointer<TextField> m_beginField;
    QPointer<TextField> m_endField;
    QPointer<CustomDatePicker> m_picker;
    QPointer<Button> m_query;
    QString m_beginDate;
    QString m_endDate;
    int m_listType = 0;
    int m_shownType = -1;
    int m_pagecount = 0;
    int m_picking = 0;
};

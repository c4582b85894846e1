#pragma once
// WTNewSanBanListController: the screen of one NEEQ order list, made by the
// NEEQ menu for each visit and pushed (registered as a pushed screen under
// kClassName): list type 0 the cancellable orders, 1 the orders
// (WTNewSanBanListView). Every appearance shows the loading overlay and
// asks for the first page; any reply while the screen shows hides the
// overlay. The title is the list's name with the page and the page count.
//
// Main thread only.

#include "ui/trade-repurchase/WTNewSanBanListView.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>



class WTNewSanBanListController : public WTViewBaseController {
public:
    static constexpr int kCancellable = 0;
    static constexpr int kOrders = 1;
    static const QString kClassName;

    WTNewSanBanListController();
    ~WTNewSanBanListController() override;

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] WTNewSanBanListView* listView() const { return m_list.data(); }

    void loadSelfView() override;
    void showSelfView() override;
    void setViewTitleV(int total, int page) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    QPointer<WTNewSanBanListView> m_list;
    int m_listType = kCancellable;
};

#pragma once
// The credit account's wealth centre:
//
//   MarginMoneyCenterMenu        slot 112, "理财中心": the new-share section
//                                (the five lists of 113, the firm's new-share
//                                news and coming issues on the information
//                                site) and the exit from trading; while shown
//                                it also acts on the replies of the wealth
//                                centre's requests
//   MarginMoneyCenterController  slot 113, one new-share list by list type:
//                                0 "申购新股" (13082), 1 "委托查询" (12138),
//                                2 "新股申购额度查询" (12558), 3 "配号查询"
//                                (12510) and 4 "中签查询" (12522), the last
//                                two under a date bar whose "确定" asks the
//                                first page of the dates again
//
// A touched share open for subscription (type 0) is checked against today:
// on its subscription day the confirmation's "确定" opens the new-share
// form (111, list type 101) with its code; another day it says so. The
// other types show the row's detail.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/AccordionMenu.h"
#include "ui/trade-kit/WTDateBaseController.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>

class MarginMoneyCenterMenu : public AccordionMenu {
public:
    MarginMoneyCenterMenu();

    void loadView() override;
    void loadListData() override;
    void menuEnter(const QString& rowText, const QString& sectionName) override;
    // marginMenuEnter:, the label dispatch.
    void marginMenuEnter(const QString& label) { menuEnter(label, QString()); }
    // While shown: the replies of the wealth centre's requests (the fund
    // companies, the risk questionnaire and its failure, the risk level's
    // failure).
    void responseC(int number, const QVariant& userobj) override;

protected:
    [[nodiscard]] bool opensAfterLogin(int section) const override { return section == 0; }
};

class MarginMoneyCenterCollectionView : public WTStockListView {
public:
    MarginMoneyCenterCollectionView(const RectF& frame, ViewController* controller, int type);
    [[nodiscard]] int listType() const { return m_type; }

private:
    int m_type;
};

class MarginMoneyCenterController : public WTDateBaseController, public StockListHost, public AlertViewDelegate {
public:
    static constexpr int kNewShareList = 101;

    MarginMoneyCenterController();

    [[nodiscard]] MarginMoneyCenterCollectionView* listView() const { return m_list.data(); }
    [[nodiscard]] AlertView* subscriptionAlert() const { return m_XGSGMsg.data(); }
    [[nodiscard]] QString strCode() const { return m_strCode; }
    [[nodiscard]] int pageCount() const { return m_pagecount; }

    void fillRequest(StockListRequest& request) const override;
    void setViewTitleV(int total, int page) override;
    void onClicked(View* sender, const QVariant& userdata) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void queryData() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<MarginMoneyCenterCollectionView> m_list;
    QPointer<AlertView> m_XGSGMsg;
    QString m_strCode;
    int m_shownType = -1;
    int m_pagecount = 0;
};

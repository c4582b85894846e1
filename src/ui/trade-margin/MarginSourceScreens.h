#pragma once
// The searches of the credit account's securities:
//
//   MarginSourceQueryTable   slot 38, by list type: 0 "融券券源查询" (12154),
//                            1 "融资标的查询" (12252), 2 "融券标的查询"
//                            (12254), 3 "担保品查询" (12152), each paged from
//                            its first page and searched for one code (the
//                            record's alert or "无记录"); 4 "定价申报行情", the
//                            NEEQ fixed-price quotes of a code (12518), a
//                            confirmed row handed to the NEEQ deal
//                            confirmation form (120). Without a list type it
//                            shows nothing.
//   UnderlyingSecuritiesMenu slot 39, "标的证券查询": 可融资标的 (38 with 1) and
//                            可融券标的 (38 with 2)
//
// The search button stays off from a search until its list answers (or
// fails).
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/LabelMenuController.h"
#include "ui/trade-margin/WTMarginCollectionView.h"

#include <QtCore/QPointer>

class MarginSourceQueryTable : public WTViewBaseController,
                               public StockListHost,
                               public AlertViewDelegate,
                               public TextFieldDelegate {
public:
    static constexpr int kNeeqQuotes = 4;

    MarginSourceQueryTable();

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] TextField* tx0() const { return m_tx0; }
    [[nodiscard]] Button* searchBtn() const { return m_searchBtn; }
    [[nodiscard]] WTMarginCollectionView* listView() const { return m_list.data(); }
    [[nodiscard]] AlertView* quoteAlert() const { return m_quoteAlert.data(); }
    [[nodiscard]] int pageCount() const { return m_pagecount; }
    // The NEEQ business code's direction: 0 buy, 1 sell, 2 none.
    [[nodiscard]] static int jumpDirection(const QString& code1026);

    void fillRequest(StockListRequest& request) const override { Q_UNUSED(request); }
    void setViewTitleV(int total, int page) override;
    void onClicked(View* sender, const QVariant& userdata) override;
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldReturn(TextField& field) override;

    // "搜索".
    void search();

private:
    void codeChanged();

    QPointer<TextField> m_tx0;
    QPointer<Button> m_searchBtn;
    QPointer<WTMarginCollectionView> m_list;
    QPointer<AlertView> m_quoteAlert;
    QHash<QString, QString> m_quoteRow;
    int m_listType = -1;
    int m_shownType = -1;
    int m_pagecount = 0;
    bool m_searching = false;
};

class UnderlyingSecuritiesMenu : public LabelMenuController {
public:
    UnderlyingSecuritiesMenu();
    void menuEnter(const QString& label) override;
};

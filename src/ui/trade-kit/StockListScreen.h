#pragma once
// What the screens that show one stock list (a WTStockListView) share: the
// list (m_list), made by the screen's loadSelfView; at each appearance the
// list's first page under the loading overlay (askFirstPage); the title,
// the list's name with the page and the page count; and any reply while the
// screen shows takes the overlay away. Base is WTViewBaseController or one
// of its subclasses, List the screen's WTStockListView.
//
// Main thread only.

#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>

// Titles `screen` "%@ %d / %d": its list's name, the page and the page count
// (at least 1, listPageTitle); nothing while the list or its kind is missing.
inline void titleStockList(WTViewBaseController& screen, const WTStockListView* list, int total, int page)
{
    if (list && list->kind())
        screen.setListRowsTitle(list->kind()->title, total, page, WTListView::kPageRows);
}

template <class Base, class List>
class StockListScreen : public Base {
public:
    ~StockListScreen() override { ViewControllerHUD::destroyHUD(*this); }

    [[nodiscard]] List* listView() const { return m_list.data(); }

    void showSelfView() override { askFirstPage(); }
    void setViewTitleV(int total, int page) override { titleStockList(*this, m_list, total, page); }
    void responseC(int number, const QVariant& userobj) override
    {
        Q_UNUSED(number);
        Q_UNUSED(userobj);
        if (this->isviewupdate())
            ViewControllerHUD::hideHudDefault(*this);
    }

protected:
    // The list's first page with the loading overlay; nothing without a list.
    void askFirstPage()
    {
        if (!m_list || !m_list->kind())
            return;
        ViewControllerHUD::showHudWithAnimation(*this, ViewControllerHUD::kDefaultText, true);
        m_list->requestListData(0, m_list->getCanShowRowCount());
    }

    QPointer<List> m_list;
};

#pragma once
// What the screens that show one stock list (a WTStockListView) share: the
// list (m_list), made by the screen's loadSelfView; at each appearance the
// list's first page under the loading overlay (askFirstPage); the title,
// the list's name with the page and the page count; and any reply while the
// screen shows takes the overlay away. Base is WTViewBaseController or one
// of its subclasses, List the screen's WTStockListView.
//
// TypedStockListScreen: such a screen of one list type, which the screen
// keeps when opened without one; its view holds the list of that type over
// the whole of it, titled with the kind's title, when the screen has a
// kind for the type.
//
// Main thread only.

#include "platform/ui/UiColor.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>

// Titles `screen` "%@ %d / %d": its list's name, the page and the page count
// (0 for no records, listPageTitle); nothing while the list or its kind is missing.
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
        if (m_list && m_list->kind())
            m_list->requestUnderOverlay(*this, 0, m_list->getCanShowRowCount());
    }

    QPointer<List> m_list;
};

template <class Base, class List>
class TypedStockListScreen : public StockListScreen<Base, List> {
public:
    void setListType(const QVariant& type) override
    {
        if (type.isValid() && !type.isNull())
            m_listType = type.toInt();
    }
    [[nodiscard]] int listType() const { return m_listType; }

    void loadSelfView() override
    {
        auto* container = tradekit::makeScreenView(clearColor());
        this->setView(container);
        if (const StockListKind* kind = listKind(m_listType)) {
            this->m_list = new List(container->bounds(), this, m_listType);
            container->addSubview(this->m_list);
            this->setTitle(kind->title);
        }
        ViewControllerHUD::initHUD(*this);
    }

protected:
    explicit TypedStockListScreen(int listType = 0) : m_listType(listType) {}

    // The kind of the screen's list of a type; nullptr: none for it.
    [[nodiscard]] virtual const StockListKind* listKind(int listType) const = 0;

private:
    int m_listType;
};

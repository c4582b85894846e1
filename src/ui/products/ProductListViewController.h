#pragma once
// ProductListViewController (table entry 6): one paged grid of futures
// products of a commodity category (menu type 200, with the category's
// sub-categories as tabs), of a sector's members (201), or of a capital-flow
// sector's members with three period tabs (203). The opener prepares the
// engine's request fields and sends the first request; this screen titles
// and resets the list, refreshes it on the engine's timer and opens a
// tapped row. Main thread only.
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/ScrollViewToolBarOperation.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class Button;
class ImageView;
class ProductListView;
class ScrollViewToolBar;

class ProductListViewController : public ViewBaseController,
                                  public MarketScreenSetup,
                                  public ScrollViewToolBarOperation {
public:
    ProductListViewController();

    void setMenuType(const QVariant& type) override { m_menuType = type.toInt(); }
    void setResetStatusType(const QVariant& type) override { m_resetStatusType = type.toInt(); }
    [[nodiscard]] int menuType() const { return m_menuType; }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] int supportedInterfaceOrientations() const override { return OrientationMaskAll; }
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    // Gives the list its view type, rebuilds the category tabs while a reset
    // is due, and lays the list, the tab bar and the strips out for the
    // orientation: landscape lays the list out horizontally over the whole
    // long side, with four wider tabs and neither strip nor tool bar.
    void resizeViews(int orientation);
    void loadScrollToolBar(const QStringList& names);
    void scrollToolBarItemClick(Button* item, int barType) override;
    void processRefresh(bool force);
    void refreshData() override;
    void didBecomeActive() override;
    void responseUpdate(Timer& timer) override;
    void responseProductList() override;
    void responsePlaneList() override;
    void onClicked(View* view, const QVariant& userdata) override;
    void btnAction(Button* button);
    void removeSelfView() override;

    [[nodiscard]] ProductListView* listRowView() const { return m_listRowView; }
    [[nodiscard]] ScrollViewToolBar* scrolltoolbar() const { return m_scrolltoolbar; }
    [[nodiscard]] Button* underlyBtn() const { return m_underlyBtn; }
    [[nodiscard]] ImageView* indexView() const;
    [[nodiscard]] const QStringList& menuCategoryArray() const { return m_menuCategoryArray; }
    [[nodiscard]] int curClassID() const { return m_curClassID; }
    [[nodiscard]] int curClassIndex() const { return m_curClassIndex; }

private:
    [[nodiscard]] bool isPlate() const { return m_menuType == 201 || m_menuType == 203; }
    [[nodiscard]] bool tabsShown() const;

    ProductListView* m_listRowView = nullptr;
    ScrollViewToolBar* m_scrolltoolbar = nullptr;
    Button* m_underlyBtn = nullptr;
    QPointer<ImageView> m_indexView;
    QStringList m_menuCategoryArray;
    QList<int> m_classIDArray;
    int m_resetStatusType = 0;
    int m_menuType = 200;
    int m_curClassIndex = -1;
    int m_curClassID = 0;
    bool m_bReload = false;
};

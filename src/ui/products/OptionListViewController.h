#pragma once
// OptionListViewController ("上证期权"): the option chain of one underlying,
// made per opening and pushed. A quote strip of the underlying on top, the
// chain (calls or puts, ten rows from the kept position) and the
// "认购"/"认沽" bar under it. A tapped option opens the detail screen; a
// tapped group row the product list (201); a tap on the strip the
// underlying. Main thread only.
#include "ui/shell/ITEM_ROW.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/CMButtonItemsView.h"
#include "ui/widgets/CMNewsShowView.h"

#include "market/model/StockList.h"

#include <limits>

class CMButtonItemsViewWithTwoItem;
class CMNewsShowViewMini;
class OptionListView;

class OptionListViewController : public ViewBaseController, public InfoCellOperation, public ButtonItemsOperation {
public:
    static constexpr int kNoField = std::numeric_limits<int>::max();

    OptionListViewController();

    void setStockCode(const QString& code) { m_stockCode = code; }
    void setStockName(const QString& name) { m_stockName = name; }
    [[nodiscard]] QString stockCode() const { return m_stockCode; }
    // The strip shows the underlying before its first quote.
    void setHeadValue(const QString& code, const QString& name);

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void processRefresh();
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] int supportedInterfaceOrientations() const override { return OrientationMaskAll; }
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    // Landscape hides the quote strip and the tool bar and lays the chain
    // out horizontally; portrait brings them back.
    void resizeViews(int orientation);
    // The chain's rectangle for the orientation, with the call/put bar
    // under it.
    void recalcListViewSize(int orientation);
    void buttonItemsClick(Button* button) override;
    void InfoCellClick(const QVariantMap& info) override;
    void onClicked(View* view, const QVariant& userdata) override;
    // A tapped row of an option list: an option opens the detail screen,
    // handing it the engine's option list to page through, a board row its
    // members (grid row rowIdx); then the row's minute data.
    static void openOptionRow(ViewBaseController& screen, const ItemRowPtr& row, int rowIdx);
    void responseSecurityStatic() override;
    void responseSecurityDynamic() override;
    void responseOptionList(int kind) override;
    void responseUpdate(Timer& timer) override;

    [[nodiscard]] OptionListView* listRowView() const { return m_listRowView; }
    [[nodiscard]] CMButtonItemsViewWithTwoItem* segCtrl() const { return m_segCtrl; }
    [[nodiscard]] CMNewsShowViewMini* stockViewMini() const { return m_stockViewMini; }
    [[nodiscard]] const StockList& stockListRow() const { return m_stockList; }
    [[nodiscard]] int fieldType() const { return m_fieldType; }
    [[nodiscard]] int recordPos() const { return m_recordPos; }

private:
    void showStrip();
    void applyKeptState();

    OptionListView* m_listRowView = nullptr;
    CMButtonItemsViewWithTwoItem* m_segCtrl = nullptr;
    CMNewsShowViewMini* m_stockViewMini = nullptr;
    StockList m_stockList;
    QString m_stockCode;
    QString m_stockName;
    int m_sortType = 0;
    int m_dircetType = 0;
    int m_recordPos = 0;
    int m_fieldType = kNoField;
};

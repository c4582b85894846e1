#pragma once
// ProductMarketController ("股指/期货", table entry 5): the categories of
// the commodity market ("商品市场") from the product-category answer
// (2937). A tapped category prepares the product list screen (entry 6) for
// it and asks for its first page.
//
// The answer is a tree in pre-order; an entry with sub-entries (NodeType
// not 0) carries their count in ClassID, a leaf its product class. Every walk stops at the end of the answer, so a
// count that runs past it shows only the entries there are. Main thread
// only.
#include "platform/ui/TableView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class ImageView;

class ProductMarketController : public ViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    ProductMarketController();

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] int supportedInterfaceOrientations() const override { return OrientationMaskAll; }
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    // Portrait: the table over the index strip and the tool bar; landscape:
    // the table alone, the width of the long side.
    void resizeViews(int orientation);
    void responseProductCategroy() override;
    void showProductListView(const QString& name);
    void refreshData() override;
    void releaseResourceWhenRemoveView() override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

    [[nodiscard]] const QStringList& pdtMarketArray() const { return m_pdtMarketArray; }
    [[nodiscard]] int categoryCount() const { return m_categoryCount; }
    [[nodiscard]] TableView* listRowView() const { return m_listRowView; }
    [[nodiscard]] ImageView* indexView() const;

    // Index of the "商品市场" entry among the top-level entries; -1 when
    // the answer has none.
    [[nodiscard]] static int marketEntry();
    // Indexes of the market entry's direct sub-entries (at most `limit`).
    [[nodiscard]] static QList<int> marketCategories(int limit);

private:
    TableView* m_listRowView = nullptr;
    QPointer<ImageView> m_indexView;
    QStringList m_pdtMarketArray;
    int m_categoryCount = 0;
};

#pragma once
// Level2ScatterView: the Level-2 order statistics page. A table of two
// sections: the summary (header: buy and sell order counts with the
// average trading units per order; one tall row with the volumes of the
// four order-size classes per side over a pie chart of the class shares)
// and the big trades (header: institutional buying and selling counts; one
// row per trade). It takes the engine's order-size record (2931), live
// quote and capital record (2930) when the 2931 answer is reported and
// makes no request itself.
//
// A side with no orders shows "--" for its count and its average.
//
// Also here: ddjkBuySellView (the two class panels), DDJKTblCell (the row
// holding the panels and the pie chart) and DDJKTblHeaderVer (a section
// header).
//
// Main thread only.

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QMap>

#include <memory>

class CapitalInfoItem;
class Level2Catter;
class PieChart;
class SecurityDynamic;

class ddjkBuySellView : public ViewBase {
public:
    ddjkBuySellView(const RectF& frame, ViewBaseController* controller);

    int volume = 0;
    float bigbigper = 0;
    float bigper = 0;
    float middleper = 0;
    float bigbigpersell = 0;
    float bigpersell = 0;
    float middlepersell = 0;
    int rowHeight = 25;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawAsix(GraphicsContext* context, const RectF& rect);
    virtual void drawData(GraphicsContext* context, const RectF& rect);

    // The volume of a class of share s: "--" without volume or share;
    // single: the product in single precision.
    [[nodiscard]] static QString classVolume(double share, int volume, bool single);
};

class DDJKTblCell : public TableViewCell {
public:
    explicit DDJKTblCell(const QString& reuseIdentifier);

    [[nodiscard]] PieChart* pieChartV() const { return m_pieChartV; }
    [[nodiscard]] ddjkBuySellView* buySellV() const { return m_buySellV; }

private:
    PieChart* m_pieChartV;
    ddjkBuySellView* m_buySellV;
};

class DDJKTblHeaderVer : public View {
public:
    DDJKTblHeaderVer(const RectF& frame, ViewBaseController* controller);

    QString strLeftText;
    QString strRightText;
    int fontsize = 14;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
};

class Level2ScatterView : public ViewBase, public TableViewDataSource, public TableViewDelegate {
public:
    Level2ScatterView(const RectF& frame, ViewBaseController* controller);
    ~Level2ScatterView() override;

    [[nodiscard]] TableView* l2scatterview() const { return m_table; }
    // Copies of the records taken at the last 2931 report.
    [[nodiscard]] Level2Catter* scatterData() const { return m_scatterData.get(); }
    [[nodiscard]] SecurityDynamic* dynamicData() const { return m_dynamicData.get(); }
    [[nodiscard]] CapitalInfoItem* capitalItem() const { return m_capitalItem.get(); }
    // Section key -> row height.
    QMap<int, int> cellHeightDic;

    [[nodiscard]] int getRowHeight() const { return 25; }

    void clearViewData() override;
    void responseLevel2Scatter() override;
    void responseUpdate(Timer& timer) override;

    // The two header texts of a section key.
    [[nodiscard]] std::pair<QString, QString> headerTexts(int key) const;

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView& table, int section) override;
    View* viewForHeader(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    [[nodiscard]] int sectionKey(int section) const;

    TableView* m_table;
    std::unique_ptr<Level2Catter> m_scatterData;
    std::unique_ptr<SecurityDynamic> m_dynamicData;
    std::unique_ptr<CapitalInfoItem> m_capitalItem;
};

#pragma once
// ProductListView: the grid list of the product screen. One of three lists
// by view type: the futures products of one product class (200), the
// securities of one plate (201), or the capital flow of the plates (203).
//
// The owning screen creates it, sets the view type and first-column title,
// sends the first request and, on each answer, calls setRequestParameters()
// with its menu type, FillRows() and reloadContents(); on its refresh ticks
// it calls refresh(). The view turns pages (9 rows a page for the two plate
// lists, 10 for the products), answers header taps with a sorted request,
// and reads its rows from the engine's productlist (products) or planklist
// (plates). Main thread only.

#include "ui/lists/QuoteGridList.h"

class ProductListView : public QuoteGridList {
public:
    static constexpr int kViewProducts = 200;
    static constexpr int kViewPlate = 201;
    static constexpr int kViewPlateFlow = 203;

    // The base's set-up; view type 200, field type 0.
    ProductListView(const RectF& frame, ViewBaseController* controller);

    // The text, or the list's title when there is none.
    void setFirstColTitleStr(const QString& title);
    [[nodiscard]] QString firstColTitle() const { return m_firstColTitle; }
    void setFirstColTitle(const QString& title) { m_firstColTitle = title; }
    [[nodiscard]] int fieldType() const { return m_fieldType; }
    void setFieldType(int type) { m_fieldType = type; }

    // The engine's plate name (201, 203) or product-list title (others);
    // "名称" without one.
    [[nodiscard]] QString getTitleNameStr() const override;
    // The plate name for 201, the product-list title otherwise.
    [[nodiscard]] QString getTitle() const override;

    void buildListHeader() override;
    void FillRows() override;
    // After an answer: the state of the engine's last plate or product
    // request, the header and its sort mark.
    void setRequestParameters(int menuType);
    // Header taps and page turns: the queue cleared, the request, and the
    // owning screen's refresh interval started again.
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    // The same request in a group with the screen's attached requests.
    void refresh(int row, int typeId, int direction, int pos, int num) override;
    void pageUp() override;
    void pageDown() override;
    [[nodiscard]] QString getPageTitle() const override;

private:
    [[nodiscard]] bool isPlateList() const { return m_viewType == kViewPlate || m_viewType == kViewPlateFlow; }
    // Rows a page: 9 for the plate lists, 10 for the products.
    [[nodiscard]] int pageRows() const;
    void sendRequest(int row, int typeId, int direction, int pos, int num);
    void fillProducts();
    void fillPlates(bool capitalFlow);

    QString m_firstColTitle;
    int m_fieldType = 0;
};

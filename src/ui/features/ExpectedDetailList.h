#pragma once
// ExpectedDetailList: the table under the consensus-forecast chart: four rows
// (earnings per share and three more measures named by the document) for
// three years. The forecast detail screen hands it the detail document
// (takeDetailReply), which also carries the rating for the rating bar.
// Main thread only.
#include "ui/lists/QuoteGridList.h"

class ExpectedDetailList : public QuoteGridList {
public:
    ExpectedDetailList(const RectF& frame, ViewBaseController* controller);

    // Takes a detail document (an array whose first element is a
    // dictionary): the three year titles and one row for each of "mgsyMap",
    // "jlrMap", "yysrMap" and "szbhlMap" that is a dictionary, in that order.
    // Answers the rating "bqGrade", or -1 when the document has none (the
    // rows are emptied for a document of another shape).
    int takeDetailReply(const QVariant& reply);

    void buildListHeader() override;
    void loadHeaderTitle();
    // Bold system font at the list's own size in every cell.
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;

    [[nodiscard]] QString ycyear() const { return m_ycyear; }
    void setYcyear(const QString& title) { m_ycyear = title; }
    [[nodiscard]] QString ycnextyear1() const { return m_ycnextyear1; }
    void setYcnextyear1(const QString& title) { m_ycnextyear1 = title; }
    [[nodiscard]] QString ycnextyear2() const { return m_ycnextyear2; }
    void setYcnextyear2(const QString& title) { m_ycnextyear2 = title; }

private:
    QString m_ycyear;
    QString m_ycnextyear1;
    QString m_ycnextyear2;
};

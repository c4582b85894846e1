#pragma once
// PageControl: a row of dots, one per page, the current one highlighted. A
// tap left of the middle goes one page back, right of it one page on
// (ValueChanged).

#include "platform/ui/Control.h"

class PageControl : public Control {
public:
    explicit PageControl(const RectF& frame = RectF());

    [[nodiscard]] int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    [[nodiscard]] int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    [[nodiscard]] bool hidesForSinglePage() const { return m_hidesForSingle; }
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const QColor& color);
    void setCurrentPageIndicatorTintColor(const QColor& color);
    [[nodiscard]] static SizeF sizeForNumberOfPages(int pages);

    void drawRect(GraphicsContext& context, const RectF& rect) override;

protected:
    void endTracking(const Touch& touch) override;
    // A double click turns one page.
    [[nodiscard]] bool takesRepeatedTaps() const override { return false; }

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSingle = false;
    QColor m_dot = QColor(255, 255, 255, 90);
    QColor m_currentDot = Qt::white;
};

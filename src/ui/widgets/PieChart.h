#pragma once
// PieChart: a two-sided pie with a slight 3-D look (the disc squashed
// vertically, the near rim drawn as a darker band below it). The values are
// two series of equal length: the first fills the right half of the disc,
// the second the left half, each normalised to its own half, so the chart
// compares the make-up of two sides (buy and sell by order size). A legend
// in two columns frames the disc: the right column lists the first series
// top-down, the left column the second series bottom-up, so both read the
// same from the top.
//
// A chart without data, or whose two series both sum to zero, is one dark
// grey disc. A single series that sums to zero leaves its half dark grey.
//
// Main thread only.

#include "ui/shell/ViewBase.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QColor>

class PieChart : public ViewBase {
public:
    // The pi of the chart's angles (a rounded constant, not M_PI).
    static constexpr double kPi = 3.1415;

    // One entry's sector (radians from the x axis towards +y, increasing
    // clockwise on screen) and its part of the near rim, if any.
    struct Slice {
        int index = 0;
        double start = 0;
        double end = 0;
        bool hasBand = false;
        double bandStart = 0;
        double bandEnd = 0;
    };

    // A null title reserves no room; legendItems empty: no legend.
    PieChart(const RectF& frame, const QString& title, const QList<double>& dataItems,
             const QList<QColor>& colorset, const QStringList& legendItems);

    [[nodiscard]] const QList<double>& dataArray() const { return m_dataArray; }
    void setDataArray(const QList<double>& data) { m_dataArray = data; }
    // Empty: "--" for every entry.
    [[nodiscard]] const QStringList& percentDataArray() const { return m_percentDataArray; }
    void setPercentDataArray(const QStringList& texts) { m_percentDataArray = texts; }
    [[nodiscard]] const QList<QColor>& colorArray() const { return m_colorArray; }
    void setColorArray(const QList<QColor>& colors) { m_colorArray = colors; }
    [[nodiscard]] const QStringList& legendArray() const { return m_legendArray; }
    void setLegendArray(const QStringList& captions) { m_legendArray = captions; }
    [[nodiscard]] QString strTitle() const { return m_strTitle; }
    void setStrTitle(const QString& title) { m_strTitle = title; }
    [[nodiscard]] int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    [[nodiscard]] qreal scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(qreal factor) { m_scaleFactor = factor; }
    [[nodiscard]] qreal spaceHeight() const { return m_spaceHeight; }
    void setSpaceHeight(qreal height) { m_spaceHeight = height; }
    [[nodiscard]] bool showLegend() const { return m_showLegend; }
    void setShowLegend(bool show) { m_showLegend = show; }
    [[nodiscard]] PointF centerPos() const { return m_centerPos; }
    void setCenterPos(const PointF& centre) { m_centerPos = centre; }

    // The sectors of the data: both series filled, or none when the data
    // are missing or both series sum to zero; a series that sums to zero
    // gives no sectors.
    [[nodiscard]] static QList<Slice> slices(const QList<double>& data);
    // Where the legend's row `row` starts and how high rows are, for `rect`.
    [[nodiscard]] qreal legendTop() const;
    [[nodiscard]] int legendRowHeight(const RectF& rect) const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawPieChart(GraphicsContext* context, const RectF& rect);
    void drawLegend(GraphicsContext* context, const RectF& rect);
    void drawSector(GraphicsContext* context, const PointF& centerPos, double startAngle, double endAngle,
                    double radius, const QColor& clr);
    void drawSectorHeight(GraphicsContext* context, const PointF& centerPos, const PointF& ptStart,
                          const PointF& ptEnd, double specH, double radius, double startAngle, double endAngle,
                          const QColor& clr);

private:
    [[nodiscard]] QColor colorAt(int index) const;
    void drawEmptyHalf(GraphicsContext* context, double start, double end, double radius);

    QList<double> m_dataArray;
    QStringList m_percentDataArray;
    QList<QColor> m_colorArray;
    QStringList m_legendArray;
    QString m_strTitle;
    int m_fontSize = 15;
    qreal m_scaleFactor = 0.9;
    qreal m_spaceHeight = 5;
    bool m_showLegend = false;
    PointF m_centerPos;
};

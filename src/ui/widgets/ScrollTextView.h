#pragma once
// ScrollTextView: a one-line news ticker. It shows short lines one after
// another in a strip, each sliding in and out (from the right to the left,
// up, or down) or fading in and out, each in its own colour. The lines come
// from a small XML document:
//
//   <wml><tlt t="1" s="1" c="FF0000">text</tlt>...</wml>
//
// t is the display type (0 left, 1 up, 2 down, 3 fade), s the speed (0, 1,
// 2: a new line every 9, 11 or 13 s), c the colour (RRGGBB); the first
// line's type and speed apply to all lines. The document is read with a
// bounded XML reader: a malformed or oversized document leaves the ticker
// with no lines (logged once), and a line without text is dropped with its
// attributes.
//
// parseXMLData() fills the lines, setDataInfo() starts showing them. Slides
// and fades run on the application clock (Clock), so a FakeClock drives
// them in tests. ScrollTextViewWithNoBG is the variant without background
// picture: smaller bold black text, every line black.
//
// Main thread only.

#include "ui/shell/ViewBase.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class ImageView;
class Label;
class Timer;

class ScrollTextView : public ViewBase {
public:
    static constexpr double kDefaultSwitchSpeed = 11;  // seconds, until a document sets one
    static constexpr qsizetype kMaxDocumentBytes = 64 * 1024;
    static constexpr int kMaxLines = 200;

    ScrollTextView(const RectF& frame, ViewBaseController* controller);
    ~ScrollTextView() override;

    // Replaces the lines with those of the document.
    void parseXMLData(const QByteArray& data);
    // Starts showing the lines from the first; without lines the ticker
    // stops.
    void setDataInfo();
    // A new line timer of switchSpeed seconds; the next line stays.
    void reset() override;
    void setViewUpdate(bool update) { m_bViewUpdate = update; }
    [[nodiscard]] bool viewUpdate() const { return m_bViewUpdate; }
    void setScrollTextViewColor(const QColor& color);
    // Shows the next line.
    void handleTimer();

    // RRGGBB read as one hexadecimal number; black when there is none.
    [[nodiscard]] static QColor getColorByColorVal(const QString& value);
    void setScrollTypeByType(const QString& type);
    void setScrollSpeedByType(const QString& speed);

    // Animation steps.
    void scrollToUpIn();
    void scrollToUpOut();
    void scrollToDownIn();
    void scrollToDownOut();
    void scrollToLeftIn();
    void scrollToLeftOut();
    void dspGradualIn();
    void dspGradualOut();

    [[nodiscard]] int dspType() const { return m_dspType; }
    void setDspType(int type) { m_dspType = type; }
    [[nodiscard]] int switchSpeed() const { return m_switchSpeed; }
    void setSwitchSpeed(int seconds) { m_switchSpeed = seconds; }
    [[nodiscard]] int scrollSpeed() const { return m_scrollSpeed; }
    void setScrollSpeed(int speed) { m_scrollSpeed = speed; }
    [[nodiscard]] int sel() const { return m_sel; }
    [[nodiscard]] Timer* timer() const { return m_timer.get(); }
    [[nodiscard]] const QStringList& scrollInfoArray() const { return m_scrollInfoArray; }
    [[nodiscard]] const QStringList& scrollColorArray() const { return m_scrollColorArray; }
    [[nodiscard]] const QStringList& scrollTypeArray() const { return m_scrollTypeArray; }
    [[nodiscard]] const QStringList& scrollSpeedArray() const { return m_scrollSpeedArray; }
    [[nodiscard]] Label* scrollLabel() const { return m_scrollLabel; }
    [[nodiscard]] View* boundsView() const { return m_boundsView; }
    [[nodiscard]] ImageView* imgView() const { return m_imgView; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

protected:
    void setShowColorText(bool show) { m_bShowColorText = show; }
    // Where drawing puts the label: the clipping bounds view, or (the
    // variant without background) the ticker itself.
    virtual void placeLabel(const RectF& rect, int fh);
    void dropBackground();
    // The colour of the line on show; invalid before the first line.
    [[nodiscard]] QColor lineColor() const { return m_lineColor; }

private:
    class Tween;

    void showDataInfo();
    void startTimer(double seconds);
    // Moves the label's y (vertical) or x to `to` over `seconds`, linearly.
    void slideLabel(bool vertical, qreal from, qreal to, double seconds);
    void scheduleStep(double seconds, void (ScrollTextView::*step)());
    [[nodiscard]] double exitDelay(bool horizontal) const;

    QStringList m_scrollInfoArray;
    QStringList m_scrollColorArray;
    QStringList m_scrollTypeArray;
    QStringList m_scrollSpeedArray;
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<Tween> m_tween;
    Label* m_scrollLabel;
    View* m_boundsView;
    ImageView* m_imgView;
    QColor m_lineColor;
    int m_sel = 0;
    int m_dspType = 0;
    int m_switchSpeed = 0;
    int m_scrollSpeed = 0;
    bool m_bViewUpdate = true;
    bool m_bShowColorText = true;
};

class ScrollTextViewWithNoBG : public ScrollTextView {
public:
    ScrollTextViewWithNoBG(const RectF& frame, ViewBaseController* controller);

protected:
    void placeLabel(const RectF& rect, int fh) override;
};

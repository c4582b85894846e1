#pragma once
// SegmentButton: a row of equal-width buttons in one frame with curved
// corners (the right-hand buttons of the navigation bar, the buttons of the
// landscape chart bar). Each segment reports its own taps through the action
// given at setup; the row paints the pressed segment and takes the height of
// the orientation: vertViewHeight in portrait, horzViewHeight in landscape.
// It lays itself out again whenever the status bar is about to change its
// frame (rotation).

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QFont>

#include <functional>

class Button;

class SegmentButton : public View {
public:
    // Runs on touch-up inside a segment, with the segment (its tag is its
    // position, from 0).
    using Action = std::function<void(Button& sender)>;

    explicit SegmentButton(const RectF& frame = RectF());
    ~SegmentButton() override;

    // One segment per title, laid side by side over the row's current
    // frame. The buttons of an earlier setup are forgotten but stay on the
    // row. The pressed colour starts as bgClr; set highLightClr afterwards
    // for another one.
    void setSegmentWithTitles(const QStringList& titles, const QColor& bgClr,
                              const QColor& borderClr, const QFont& titleFont,
                              const QColor& titleClr, Action selAction);
    void setSegmentWithImages(const QList<Image>& images, const QColor& bgClr,
                              const QColor& borderClr, Action selAction);

    // Gives every segment button on the row with the tag the title.
    void setBtnTitleByTag(const QString& title, int tag);

    void buttonDown(Button& button);
    void buttonUp(Button& button);

    [[nodiscard]] QList<Button*> buttons() const;
    [[nodiscard]] QColor bgNormalClr() const { return m_bgNormalClr; }
    void setBgNormalClr(const QColor& color) { m_bgNormalClr = color; }
    [[nodiscard]] QColor highLightClr() const { return m_highLightClr; }
    void setHighLightClr(const QColor& color) { m_highLightClr = color; }
    [[nodiscard]] int horzViewHeight() const { return m_horzViewHeight; }
    void setHorzViewHeight(int height) { m_horzViewHeight = height; }
    [[nodiscard]] int vertViewHeight() const { return m_vertViewHeight; }
    void setVertViewHeight(int height) { m_vertViewHeight = height; }

    void layoutSubviews() override;

private:
    Button* makeSegment(int index, int count, const QColor& borderClr, const Action& action);
    // The bar's colours and its rounded, bordered outline.
    void finishSegments(const QColor& bgClr, const QColor& borderClr, qreal cornerRadius);
    void willChangeStatusBar();

    QList<QPointer<Button>> m_buttons;
    QColor m_bgNormalClr;
    QColor m_highLightClr;
    int m_horzViewHeight = 26;
    int m_vertViewHeight = 32;
};

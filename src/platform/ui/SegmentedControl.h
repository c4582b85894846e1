#pragma once
// SegmentedControl: a row of equal segments, one selected. Touching a segment
// selects it and sends ValueChanged (a momentary control lights it only
// while touched). Each segment's title is a Label subview of the control, so
// callers may restyle them. The selected title is white on the tint; on a
// tint too light for that it takes the colour behind the control, as if cut
// out of the fill, or black where that colour would not read on the fill.

#include "platform/ui/Control.h"

#include <QtCore/QStringList>

class Label;

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const QStringList& items, const RectF& frame = RectF());

    [[nodiscard]] int numberOfSegments() const { return int(m_titles.size()); }
    [[nodiscard]] int selectedSegmentIndex() const { return m_selected; }
    // Sends no event.
    void setSelectedSegmentIndex(int index);
    [[nodiscard]] QString titleForSegment(int index) const { return m_titles.value(index); }
    void setTitle(const QString& title, int index);
    void insertSegment(const QString& title, int index);
    void removeSegment(int index);
    void removeAllSegments();
    void setEnabledForSegment(bool enabled, int index);
    [[nodiscard]] bool isEnabledForSegment(int index) const;
    [[nodiscard]] bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    void setTitleFont(const QFont& font);
    [[nodiscard]] Label* labelForSegment(int index) const { return m_labels.value(index); }

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void didMoveToSuperview() override;

protected:
    bool beginTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    // A double click chooses once (a momentary segment acts once).
    [[nodiscard]] bool takesRepeatedTaps() const override { return false; }
    void cancelTracking() override;

private:
    [[nodiscard]] int segmentAt(const PointF& point) const;
    void rebuildLabels();
    void restyleLabels();
    // The selected title's colour on the current tint.
    [[nodiscard]] QColor selectedTitleColor() const;

    QStringList m_titles;
    QList<bool> m_enabled;
    QList<Label*> m_labels;
    int m_selected = kNoSegment;
    int m_pressed = kNoSegment;
    bool m_momentary = false;
    QColor m_tint = QColor(0, 122, 255);
    QFont m_font;
};

#pragma once
// ProgressHUD: the progress overlay of the trading screens: a view over a
// whole view with, in its middle, a translucent black rounded panel that
// holds an activity indicator (or a custom view) above a one-line label.
// It lies hidden in the view it covers until shown; hiding it may remove
// it from that view. Touches on it go no further while it is shown.
//
// Main thread only. The overlay belongs to the view it covers.

#include "platform/RunLoop.h"
#include "platform/ui/View.h"

#include <QtCore/QPointer>
#include <QtGui/QFont>

class ActivityIndicatorView;
class Label;

class ProgressHUD : public View {
public:
    enum class Mode { Indeterminate, CustomView };

    // An overlay of the view's bounds, hidden (not yet added).
    explicit ProgressHUD(View* view);

    [[nodiscard]] QString labelText() const;
    void setLabelText(const QString& text);
    void setLabelFont(const QFont& font);
    [[nodiscard]] qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    [[nodiscard]] bool dimBackground() const { return m_dimBackground; }
    void setDimBackground(bool dim);
    [[nodiscard]] Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    [[nodiscard]] View* customView() const { return m_customView.data(); }
    void setCustomView(View* view);
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    [[nodiscard]] bool isShown() const { return !isHidden(); }
    [[nodiscard]] Label* label() const { return m_label; }
    // The panel's rectangle, in the overlay's coordinates.
    [[nodiscard]] RectF panelRect() const;

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    void finishHide();

    ActivityIndicatorView* m_indicator;
    Label* m_label;
    QPointer<View> m_customView;
    DelayedCall m_pendingHide;
    qreal m_opacity = 0.8;
    Mode m_mode = Mode::Indeterminate;
    bool m_dimBackground = false;
    bool m_removeOnHide = false;
};

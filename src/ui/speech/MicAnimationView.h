#pragma once
// MicAnimationView: the speech dialog's content while recording, a
// microphone picture with a level gauge over it. The host sets both views
// and moves the gauge with changeF3BarGaugeVal().

#include "platform/ui/View.h"

#include <QtCore/QPointer>

class F3BarGauge;
class ImageView;

class MicAnimationView : public View {
public:
    explicit MicAnimationView(const RectF& frame = RectF());
    ~MicAnimationView() override;

    [[nodiscard]] ImageView* imgV() const { return m_imgV; }
    // The view takes both views over (the previous ones are deleted).
    void setImgV(ImageView* view);
    [[nodiscard]] F3BarGauge* animationBarV() const { return m_animationBarV; }
    void setAnimationBarV(F3BarGauge* gauge);

    // Sets the gauge to min(value, 1) when there is one.
    void changeF3BarGaugeVal(float value);

    // Centres the picture and puts the gauge above it.
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QPointer<ImageView> m_imgV;
    QPointer<F3BarGauge> m_animationBarV;
};

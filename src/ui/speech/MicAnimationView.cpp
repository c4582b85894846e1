/*
 * Holds a picture and a gauge as subviews and stacks them when the view is drawn. The setters swap
 * a view in and request a redraw, which is where the picture gets its place.
 */
#include "ui/speech/MicAnimationView.h"

#include "platform/ui/ImageView.h"
#include "ui/shell/SubviewSlot.h"
#include "ui/speech/F3BarGauge.h"

#include <algorithm>

MicAnimationView::MicAnimationView(const RectF& frame) : View(frame)
{
}

MicAnimationView::~MicAnimationView() = default;

void MicAnimationView::setImgV(ImageView* view)
{
    if (replaceSubview(*this, m_imgV, view))
        setNeedsDisplay();
}

void MicAnimationView::setAnimationBarV(F3BarGauge* gauge)
{
    if (replaceSubview(*this, m_animationBarV, gauge))
        setNeedsDisplay();
}

// Caps the top here; values below 0 are held by the gauge's own setValue().
void MicAnimationView::changeF3BarGaugeVal(float value)
{
    if (m_animationBarV)
        m_animationBarV->setValue(std::min(value, 1.0f));
}

void MicAnimationView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    Q_UNUSED(rect);
    // Both views are taken out and added again, the gauge last, so it ends up on top whichever
    // setter was called first.
    if (m_imgV) {
        m_imgV->removeFromSuperview();
        m_imgV->setCenter(rectCenter(bounds()));
        addSubview(m_imgV);
    }
    if (m_animationBarV) {
        m_animationBarV->removeFromSuperview();
        addSubview(m_animationBarV);
    }
}

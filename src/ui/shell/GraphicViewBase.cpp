/*
 * Hands timer ticks, commentary answers and alert taps to RealInfoPrompt, with one alert pointer
 * shared by showing, tapping and closing, and draws a named image over a view.
 */
#include "ui/shell/GraphicViewBase.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/RealInfoPrompt.h"

const QString GraphicViewBase::kRealInfoCode = QStringLiteral("SH000001");

GraphicViewBase::GraphicViewBase(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
}

GraphicViewBase::~GraphicViewBase()
{
    // A shown alert deletes itself once dismissed; it must not call back
    // into a view that is gone.
    RealInfoPrompt::close(m_popRealInfoAlert);
}

void GraphicViewBase::responseUpdate(Timer& timer)
{
    RealInfoPrompt::poll(*this, timer);
}

void GraphicViewBase::responseStockRelInfo(int kind)
{
    // The kind is not looked at: each answer leads to the check for a new item.
    Q_UNUSED(kind);
    RealInfoPrompt::showNewItem(*this, this, m_popRealInfoAlert);
}

void GraphicViewBase::clickedButtonAtIndex(AlertView& alert, int index)
{
    RealInfoPrompt::buttonClicked(m_popRealInfoAlert, alert, index);
}

ImageViewBase::ImageViewBase(const RectF& frame, ViewBaseController* controller,
                             const QString& imgName)
    : ViewBase(frame, controller), m_imgPathName(imgName)
{
}

void ImageViewBase::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (m_imgPathName.isEmpty())
        return;
    // Looked up at each draw, so a changed name shows the next time the view is drawn.
    const Image image = Image::named(m_imgPathName);
    Gdip::drawImage(&context, rect, image.bitmap(), 1.0f);
}

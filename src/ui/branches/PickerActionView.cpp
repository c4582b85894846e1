/*
 * Slides a panel up over a dimmed parent view and down again. showInView adds the background and
 * the panel to the parent and animates them in; dismiss animates them out, and its completion
 * calls didDismissPickerView, which removes both and resets the state.
 */
#include "ui/branches/PickerActionView.h"

#include "platform/ui/RisingPanel.h"
#include "ui/shell/Palette.h"

PickerActionView::PickerActionView(const RectF& frame) : View(frame) {}

PickerActionView::~PickerActionView()
{
    RisingPanel::fall(this);
    // The background is a subview of the parent, not of this panel, so it has to be deleted
    // separately.
    delete m_backgroundView.data();
}

void PickerActionView::showInView(View* parent)
{
    if (m_isShown || !parent)
        return;
    m_parentView = parent;
    m_isShown = true;
    m_dismissing = false;
    if (!m_backgroundView) {
        m_backgroundView = new View(RectF());
        m_backgroundView->setBackgroundColor(palette::kPickerPanelBackground);
    }
    const RectF p = parent->bounds();
    m_backgroundView->setFrame(p);
    parent->addSubview(m_backgroundView);
    // Added after the background, so the panel lies above it.
    parent->addSubview(this);
    m_backgroundView->setAlpha(0);
    const RectF own = frame();
    setFrame(RectF(p.x(), p.y() + p.height(), own.width(), own.height()));
    // Where the panel rises to: the bottom of its parent.
    const RectF up(p.x(), p.height() - own.height(), own.width(), own.height());
    QPointer<PickerActionView> self(this);
    View::animate(kDuration, [self, up] {
        if (!self)
            return;
        if (self->m_backgroundView)
            self->m_backgroundView->setAlpha(kDimAlpha);
        self->setFrame(up);
    });
    if (m_filled)
        RisingPanel::rise(this, parent->convertRectToView(up, nullptr), {m_filled.data()});
}

void PickerActionView::dismiss()
{
    if (!m_isShown || m_dismissing || !m_parentView)
        return;
    // m_isShown stays true until the slide ends, so a show during it is ignored too.
    m_dismissing = true;
    RisingPanel::fall(this);
    const RectF p = m_parentView->bounds();
    const RectF own = frame();
    QPointer<PickerActionView> self(this);
    View::animate(
        kDuration,
        [self, p, own] {
            if (!self)
                return;
            if (self->m_backgroundView)
                self->m_backgroundView->setAlpha(0);
            self->setFrame(RectF(p.x(), p.y() + p.height(), own.width(), own.height()));
        },
        [self](bool) {
            if (self)
                self->didDismissPickerView();
        });
}

void PickerActionView::didDismissPickerView()
{
    // Repeated here because this public method can also be called without dismiss.
    RisingPanel::fall(this);
    m_parentView = nullptr;
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    removeFromSuperview();
    m_isShown = false;
    m_dismissing = false;
}

/*
 * Moves a part between superviews and converts its rectangle to match. The frame is stored in the
 * host's coordinates, so place has to run again after the owner moves.
 */
#include "ui/widgets/OverhangPlacement.h"

#include "platform/ui/View.h"

namespace overhang {

void place(View* owner, View* part, const RectF& rect)
{
    View* host = owner->superview() ? owner->superview() : owner;
    // A part already in the host keeps its stacking position.
    if (part->superview() != host) {
        part->removeFromSuperview();
        if (host == owner)
            owner->addSubview(part);
        else
            host->insertSubviewAbove(part, owner);
    }
    part->setFrame(host == owner ? rect : owner->convertRectToView(rect, host));
}

RectF frameInOwner(const View* owner, const View* part)
{
    const View* host = part->superview();
    if (!host || host == owner)
        return part->frame();
    return owner->convertRectFromView(part->frame(), host);
}

} // namespace overhang

#pragma once
// A view's slot for one subview (a picture, a gauge, a content view): a new
// one takes the old one's place, which goes.

#include "platform/ui/View.h"

#include <QtCore/QPointer>

// Puts view into slot as a subview of parent; the view the slot held is
// discarded. Nothing when it is the one already there; true when the slot
// changed.
template <class T>
bool replaceSubview(View& parent, QPointer<T>& slot, T* view)
{
    if (slot == view)
        return false;
    if (slot)
        slot->discard();
    slot = view;
    if (view)
        parent.addSubview(view);
    return true;
}

/*
 * Passes touches up the chain of next responders until one handles them or the chain ends, and
 * guards the single first-responder slot that all responders share.
 */
#include "platform/ui/Responder.h"

Responder::~Responder()
{
    // Empties the slot only if this object holds it, so that no dangling pointer stays behind.
    releaseFirstResponder();
}

void Responder::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    if (Responder* next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    if (Responder* next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    if (Responder* next = nextResponder())
        next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    if (Responder* next = nextResponder())
        next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Asked last, so that a responder unable to take the slot does not cost the current one its
    // focus.
    if (s_first && !s_first->resignFirstResponder())
        return false;
    s_first = this;
    return true;
}

bool Responder::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    if (!canResignFirstResponder())
        return false;
    s_first = nullptr;
    return true;
}

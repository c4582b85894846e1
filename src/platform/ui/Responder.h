#pragma once
// The responder chain: views and screens receive touches and may hold the
// keyboard focus ("first responder").
//
// Touch handlers default to passing the touches on to the next responder: a
// view's next responder is the screen whose root view it is, else its
// superview; a screen's is its view's superview. So a view that does not
// handle touches lets its container see them.
//
// At most one responder is first responder at a time (the text input being
// edited). Main thread only.

#include "platform/ui/Touch.h"

class Responder {
public:
    Responder() = default;
    virtual ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    [[nodiscard]] virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);

    [[nodiscard]] virtual bool canBecomeFirstResponder() const { return false; }
    // Makes this the first responder after the current one resigned; false
    // when this cannot become it or the current one refuses to resign.
    virtual bool becomeFirstResponder();
    [[nodiscard]] virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    // Gives up the first-responder slot without asking anyone (a view
    // leaving the screen, endEditing with force).
    virtual void forceResignFirstResponder() { releaseFirstResponder(); }
    [[nodiscard]] bool isFirstResponder() const { return s_first == this; }
    [[nodiscard]] static Responder* firstResponder() { return s_first; }

protected:
    // For subclasses that run their own begin/end checks: take or give up
    // the first-responder slot without further questions.
    void takeFirstResponder() { s_first = this; }
    void releaseFirstResponder()
    {
        if (s_first == this)
            s_first = nullptr;
    }

private:
    static inline Responder* s_first = nullptr;
};

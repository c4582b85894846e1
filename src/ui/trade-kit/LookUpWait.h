#pragma once
// LookUpWait: a form's wait for the answer to the look-up of its code (the
// quote or the information the name beside the code comes from), kept as
// an order form keeps its maximum (MaximumWait).
//
// The form sends the look-up and says so (asked, right after the request's
// builder); each answer of it (the record found or a refusal) is shown
// only when take() allows, so one come after the time-out, or after the
// code changed or the form was cleared (forget), is not shown. No answer
// within MaximumWait::kSeconds while the form shows (or the link it went
// over ended, so none can come): the time-out notice over the form, the
// name left as it is, and the order button looks the same code up again
// (wasLost). A form that would ask again by itself anyway (a quote retry
// or refresh) asks at once instead (setAskAgain), without the notice.
//
// Each answer taken is matched to its own look-up by the request's ticket
// (MaximumWait), so it belongs to the code that look-up asked for, never
// to one typed since. When it found what it looked up (the form says so:
// found), that code is the one the order may go on with (hasFound); a
// code typed over it, or over one whose answer is still out, has found
// nothing until its own answer does. An order asked for while the look-up
// of its code is out waits for it (foundCheck).
//
// Main thread only.

#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/MaximumWait.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class View;

namespace tradekit {

class LookUpWait {
public:
    // The time-out runs among the form's delayed calls; the notice goes
    // over the form's view while the form shows.
    template <class Form>
    explicit LookUpWait(Form* form)
        : LookUpWait(form, [form]() -> View* { return form->isviewupdate() ? form->view() : nullptr; })
    {
    }
    // shownOver: the view the notice goes over, null when nobody waits.
    LookUpWait(const QObject* guard, std::function<View*()> shownOver);

    // The look-up of code just went out; a code other than the one asked
    // last forgets what was out or found before.
    void asked(const QString& code);
    // A form that asks a lost look-up again by itself: askAgain(code) asks
    // now, or says false (then the notice shows, as for any form).
    void setAskAgain(std::function<bool(const QString& code)> askAgain) { m_askAgain = std::move(askAgain); }
    // An answer of the look-up came: whether to show it.
    [[nodiscard]] bool take();
    // The answer just taken found its code: a record of it (named: the
    // code the record names, when it names one; another code than the one
    // looked up finds nothing).
    void found(const QString& named = QString());
    // Whether the look-up of this code found it.
    [[nodiscard]] bool hasFound(const QString& code) const { return !code.isEmpty() && code == m_found; }
    // An order's check of the code shown: it passes once the code's
    // look-up found it. While that look-up is out (asked again by the order
    // button after a time-out, say) the order waits (checktext::lookUpOut);
    // only a code whose look-up is not out and found nothing is unknown.
    [[nodiscard]] FormCheck foundCheck(const QString& code, const QString& unknown) const;
    // foundCheck for a form that keeps whether the code shown is quoted.
    [[nodiscard]] FormCheck quotedCheck(const QString& code, bool quoted, const QString& unknown) const;
    // The part of foundCheck a form that checks its name instead keeps:
    // it fails (checktext::lookUpOut) only while the look-up of this code
    // is out.
    [[nodiscard]] FormCheck outCheck(const QString& code) const;
    // The code changed or was cleared: the answers out no longer belong to it.
    void forget();
    // The look-up of this code was lost: the order button asks again.
    [[nodiscard]] bool wasLost(const QString& code) const { return m_lost && code == m_code; }
    [[nodiscard]] bool isAwaiting() const { return m_wait.isAwaiting(); }

private:
    void timedOut();

    std::function<View*()> m_shownOver;
    std::function<bool(const QString&)> m_askAgain;
    MaximumWait m_wait;
    // A look-up out: its request's ticket and its code.
    struct Asked {
        quint64 ticket = 0;
        QString code;
    };

    QString m_code;       // the code last looked up
    QList<Asked> m_out;   // the look-ups whose answers are out, oldest first
    QString m_answered;   // the code of the answer taken last
    QString m_found;     // the code a look-up found; empty: none
    bool m_lost = false;
};

} // namespace tradekit

/*
 * Ties a spinner to one observer registration, whose token doubles as the waiting flag; an answer,
 * a notice or destruction ends it.
 */
#include "ui/shell/MarketSpinnerWait.h"

#include "market/net/NetDataComm.h"

MarketSpinnerWait::~MarketSpinnerWait()
{
    // The observer's lambda captures this, so it must not outlive the object.
    unobserve();
}

void MarketSpinnerWait::start(ActivityIndicatorView* spinner, int requestType)
{
    m_spinner = spinner;
    m_type = requestType;
    if (m_spinner)
        m_spinner->startAnimating();
    if (!m_token)
        m_token = NotificationCenter::defaultCenter().addObserver(kResponseNotification,
                                                                  [this](const Notification&) { responded(); });
}

void MarketSpinnerWait::stop()
{
    unobserve();
    if (m_spinner)
        m_spinner->stopAnimating();
}

void MarketSpinnerWait::responded()
{
    if (!NetDataComm::Instance()->isPending(m_type))
        stop();
}

void MarketSpinnerWait::unobserve()
{
    if (m_token)
        NotificationCenter::defaultCenter().removeObserver(m_token);
    // Zero lets a later start register again.
    m_token = 0;
}

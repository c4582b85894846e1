#include "speech/MicLevelMeter.h"

MicLevelMeter& MicLevelMeter::sharedListener()
{
    static MicLevelMeter meter;
    return meter;
}

void MicLevelMeter::listen()
{
    m_listening = true;
}

void MicLevelMeter::stop()
{
    m_listening = false;
    m_peak = 0;
}

void MicLevelMeter::report(float peak)
{
    if (m_listening)
        m_peak = peak;
}

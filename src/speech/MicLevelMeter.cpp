/*
 * Peaks are stored even while not listening, so one reported before listen() shows afterwards.
 */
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
}

void MicLevelMeter::report(float peak)
{
    m_peak = peak;
}

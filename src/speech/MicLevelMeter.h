#pragma once
// The microphone level meter: the peak of the latest recorded buffer, 0 to
// 1, shown while listening. The recorder reports every buffer; the voice-search
// dialog reads the peak on its level timer. Main thread only.

class MicLevelMeter {
public:
    static MicLevelMeter& sharedListener();

    void listen();
    void stop();
    [[nodiscard]] bool isListening() const { return m_listening; }
    // 0 while not listening or before the first buffer.
    [[nodiscard]] float peakPower() const { return m_listening ? m_peak : 0.0f; }
    // A recorded buffer's peak (a file standing in for the microphone
    // delivers all of its buffers before the meter starts listening).
    void report(float peak);

private:
    MicLevelMeter() = default;
    float m_peak = 0;
    bool m_listening = false;
};

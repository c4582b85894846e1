#pragma once
// AudioInput: the microphone, as the audio input module gives it.
//
// Qt Multimedia (with the sound server's client libraries) is not linked
// into the application: the recording side lives in a module library,
// libqnv_audioinput.so (audio/AudioInputModule.cpp), that AQRecorder opens
// when it first records from the microphone. The module exports one C
// function, kAudioInputFactorySymbol, of type AudioInputFactory; both sides
// are built from this header, and a module of another interface version is
// refused.
//
// Main thread only: the callbacks arrive through the event loop.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

class AudioInput {
public:
    virtual ~AudioInput() = default;

    // Starts recording the default input as 16-bit PCM of the rate and
    // channels given, with a buffer of bufferBytes. False, with the reason
    // in error, when there is no input, it does not record that format or
    // it does not start.
    virtual bool start(int sampleRate, int channels, qsizetype bufferBytes, QString* error) = 0;
    // The audio delivered and not read yet.
    virtual QByteArray readAll() = 0;
    // Stops; no callback follows.
    virtual void stop() = 0;

    // Audio is ready to be read.
    std::function<void()> onReadyRead;
    // The input stopped by itself with an error (device gone, I/O error).
    std::function<void()> onFailed;
    // The audio inputs changed (plugged or unplugged).
    std::function<void()> onInputsChanged;
};

// Raised whenever AudioInput changes.
constexpr int kAudioInputInterfaceVersion = 1;
constexpr const char* kAudioInputFactorySymbol = "qnvCreateAudioInput";
// Makes an input; null when version differs from the module's.
using AudioInputFactory = AudioInput* (*)(int version);

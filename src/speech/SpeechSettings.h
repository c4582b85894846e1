#pragma once
// Where speech input comes from and where it is sent.
//
// - The recognition service: the user default kServiceKey, else the
//   environment variable QNV_SPEECH_SERVICE; a base address such as
//   "https://speech.example.com". No default: without one nothing is sent.
//   Only https is used, except for a service on the loopback address (the
//   test peer), which may be plain http.
// - The microphone's stand-in: a WAV file set by the application's option
//   (setInputFile), else the environment variable QNV_SPEECH_WAV; empty:
//   the default audio input.

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace SpeechSettings {

inline constexpr char kServiceKey[] = "speechRecognitionService";
inline constexpr char kServiceEnv[] = "QNV_SPEECH_SERVICE";
inline constexpr char kInputEnv[] = "QNV_SPEECH_WAV";
inline constexpr char kRecognizePath[] = "/speech-api/v1/recognize";
inline constexpr char kRecognizeQuery[] = "xjerr=1&client=chromium&lang=zh-CN";

[[nodiscard]] QString serviceAddress();
// The request URL for a base address: its scheme, host and port with the
// recognition path and query. Invalid, with *why set, when the address is
// empty, not a URL, or plain http to a host that is not the loopback.
[[nodiscard]] QUrl recognitionUrl(const QString& address, QString* why = nullptr);

[[nodiscard]] QString inputFile();
// An empty path goes back to the environment variable or the microphone.
void setInputFile(const QString& path);

} // namespace SpeechSettings

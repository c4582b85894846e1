// libFuzzer target: the speech recognition service's answer body, read for
// the first hypothesis's utterance.

#include "speech/RequestOperation.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("speech_answer_fuzz");
    const RequestOperation::Answer answer = RequestOperation::readAnswer(fuzzsupport::bytes(data, size).toByteArray());
    fuzzsupport::check(answer.isObject || answer.utterance.isEmpty());
    return 0;
}

// libFuzzer target: the geocoding service's answer body, read by the branch
// locator's geocoder for the first result's place. Besides the sanitizers
// it checks the reader's promises: a place only from a usable answer, and
// only in one of the four accepted countries. (The position is the
// service's, as it gives it: the locator uses the city name only.)

#include "ui/branches/TlwGeocoder.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("geocode_answer_fuzz");
    bool usable = false;
    const std::optional<TlwPlacemark> place =
        TlwGeocoder::placemarkFromAnswer(fuzzsupport::bytes(data, size).toByteArray(), &usable);
    if (!place)
        return 0;
    fuzzsupport::check(usable);
    const QString country = place->countryCode();
    fuzzsupport::check(country == u"CN" || country == u"HK" || country == u"TW" || country == u"MO");
    Q_UNUSED(place->detailAddress());
    Q_UNUSED(place->getlocalityName());
    return 0;
}

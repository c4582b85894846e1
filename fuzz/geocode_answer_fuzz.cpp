// libFuzzer target: the geocoding service's answer body, read by the branch
// locator's geocoder for the first result's place. Besides the sanitizers
// it checks the reader's promises: a place only from a usable answer, in
// one of the four accepted countries, with a position on the globe.

#include "ui/branches/TlwGeocoder.h"

#include "FuzzSupport.h"

#include <cmath>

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
    const LocationCoordinate2D& at = place->coordinate;
    fuzzsupport::check(std::isfinite(at.latitude) && std::isfinite(at.longitude));
    fuzzsupport::check(std::abs(at.latitude) <= 90 && std::abs(at.longitude) <= 180);
    Q_UNUSED(place->detailAddress());
    Q_UNUSED(place->getlocalityName());
    return 0;
}

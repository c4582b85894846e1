// libFuzzer target: property-list files of the documents folder (XML or
// binary) through PlistStore::fromData, and what it read written back.
// Besides the sanitizers it checks that a value it read and can write
// reads back as a value again.

#include "platform/PlistStore.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("plist_fuzz");
    const QByteArray input = fuzzsupport::bytes(data, size).toByteArray();
    const std::optional<QVariant> value = PlistStore::fromData(input);
    if (!value || !PlistStore::canStore(*value))
        return 0;
    const QByteArray xml = PlistStore::toXml(*value);
    fuzzsupport::check(!xml.isEmpty());
    fuzzsupport::check(PlistStore::fromData(xml).has_value());
    return 0;
}

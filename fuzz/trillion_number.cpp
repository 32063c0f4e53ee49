// The idle score's big-number text, as stored, read in either unit type and put through the
// arithmetic and the texts the score shows.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/services/TrillionNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    TrillionNumber::setUnitType(input.ConsumeBool() ? kUnitSeparatorTenThousand : kUnitSeparatorThousand);
    const float factor = input.ConsumeFloatingPoint<float>();
    const int groups = input.ConsumeIntegralInRange<int>(-1, 40);
    const TrillionNumber other = TrillionNumber::fromText(input.ConsumeRandomLengthString(200));
    const TrillionNumber number = TrillionNumber::fromText(input.ConsumeRemainingBytesAsString());

    fuzz::require(TrillionNumber::fromText(number.toString()) == number,
                  "the number text does not round-trip");
    number.toStringWithUnit(groups);
    (void)(number + other);
    (void)(number - other);
    (number * factor).toString();
    (void)(number / other);
    TrillionNumber::setUnitType(kUnitSeparatorThousand);
    return 0;
}

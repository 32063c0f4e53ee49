// The strict UTF-8 and Base64 decoders: whatever they accept must encode back to the same bytes.
#include <string>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/base/StringUtils.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::bytes(data, size);

    std::u32string wide;
    // An accepted text must be the one encoding of its code points: taking the overlong C0 80 for
    // U+0000 would fail here, since that encodes back to a single zero byte.
    if (engine::utf8ToUtf32(text, wide)) {
        std::string back;
        fuzz::require(engine::utf32ToUtf8(wide, back) && back == text, "UTF-8 does not round-trip");
    } else {
        fuzz::require(wide.empty(), "a refused UTF-8 text leaves code points behind");
    }

    std::vector<uint8_t> decoded;
    // Unused bits count too: "TR==" carries the same byte as "TQ==", so accepting it would fail
    // the comparison.
    if (engine::base64Decode(text, decoded)) {
        fuzz::require(engine::base64Encode(decoded.data(), decoded.size()) == text,
                      "Base64 does not round-trip");
    } else {
        fuzz::require(decoded.empty(), "a refused Base64 text leaves bytes behind");
    }
    return 0;
}

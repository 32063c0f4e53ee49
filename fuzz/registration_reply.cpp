// The device registration's reply, handed to TRELM as the HTTP client hands it.
#include "engine/net/HttpClient.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/TRELM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    // Only the first reply of an instance counts.
    TRELM::destroyInstance();
    auto* response = new engine::HttpResponse(200, fuzz::bytes(data, size));
    TRELM::getInstance()->onHttpRequestCompleted(nullptr, response);
    response->release();
    return 0;
}

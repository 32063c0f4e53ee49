// The trusted-time replies: the lives counter's JSON object and the timestamp's plain number,
// handed over as the HTTP client hands them.
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/HeartManager.h"
#include "game/services/TimeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    // No difference recorded by an earlier input.
    for (const char* key : {"HM_LAST_SAVE_TIME", "HM_HAS_DT_RECORD", "HM_DIFF_TIME"})
        engine::KeyValueStore::getInstance().deleteValueForKey(key);
    auto* response = new engine::HttpResponse(200, fuzz::bytes(data, size));

    HeartManager hearts;
    // Twice: the first reply records the difference, the second measures against it.
    hearts.onHttpRequestCompleted(nullptr, response);
    hearts.onHttpRequestCompleted(nullptr, response);
    hearts.getNewHeartsCount(600);
    hearts.getNextHeartTime(600);

    TimeManager::getInstance()->onTimestampHttpRequestCompleted(nullptr, response);
    response->release();
    return 0;
}

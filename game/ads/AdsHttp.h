#pragma once

#include <optional>
#include <string>

#include "engine/net/HttpClient.h"

// Sends one request of the ad facilities: no body, the reply to the callback on the main thread.
// The callback is to be guarded by its owner's lifeline. Replies past 4 MiB are refused.
void sendAdsRequest(engine::HttpRequest::Type type, const std::string& url, const std::string& tag,
                    engine::HttpRequest::Callback callback);

// One entry of a promotion document: the picture's URL and the link it opens.
struct PromotionEntry {
    std::string imageUrl;
    std::string url;
};

// The entry that the cross-promotion count selects among "App1", "App2" and "App3" of a
// promotion document: the first with a count of 1, the second with 2, and so on cyclically; -1
// selects one from the end of the entries present. Nothing, with a log line naming what, for a
// body that is no JSON object or holds no entry.
std::optional<PromotionEntry> selectPromotionEntry(const std::string& body, int count,
                                                   const std::string& what);

/*
 * Sends the ad requests and picks one entry out of a promotion reply. selectPromotionEntry parses
 * the body, gathers the entries present and indexes them by the count. A body it cannot use gives
 * nothing, while a bad member costs only that entry or that text.
 */
#include "game/ads/AdsHttp.h"

#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "game/common/Json.h"

namespace {

// A picture of an advert is a few hundred kilobytes; the documents far less.
constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

// A missing member gives an empty text silently, one of another type gives it with a log line. The
// entry still counts, so a selected entry may have an empty picture URL or link.
std::string textMember(const rapidjson::Value& entry, const char* name, const std::string& what) {
    auto member = entry.FindMember(name);
    if (member == entry.MemberEnd()) return "";
    if (!member->value.IsString()) {
        engine::log("%s: \"%s\" of an entry is not a text; it counts as empty", what.c_str(), name);
        return "";
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

}  // namespace

void sendAdsRequest(engine::HttpRequest::Type type, const std::string& url, const std::string& tag,
                    engine::HttpRequest::Callback callback) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(type);
    request->setUrl(url);
    request->setTag(tag);
    request->setMaxResponseSize(kMaxReplyBytes);
    request->setResponseCallback(std::move(callback));
    engine::HttpClient::getInstance()->send(request);
}

std::optional<PromotionEntry> selectPromotionEntry(const std::string& body, int count,
                                                   const std::string& what) {
    const std::optional<rapidjson::Document> document =
        parseJson(body, what + ": the reply", "nothing changes");
    if (!document) return std::nullopt;
    if (!document->IsObject()) {
        engine::log("%s: the reply is not a JSON object; nothing changes", what.c_str());
        return std::nullopt;
    }
    std::vector<PromotionEntry> entries;
    // Names that are missing or no object leave no gap: with only App1 and App3 present, a count
    // of 2 selects App3.
    for (int n = 1; n <= 3; ++n) {
        std::string name = engine::formatString("App%d", n);
        auto member = document->FindMember(name.c_str());
        if (member == document->MemberEnd()) continue;
        if (!member->value.IsObject()) {
            engine::log("%s: \"%s\" is not an object; it is left out", what.c_str(), name.c_str());
            continue;
        }
        entries.push_back({textMember(member->value, "img", what), textMember(member->value, "URL", what)});
    }
    if (entries.empty()) {
        engine::log("%s: the reply holds no entry; nothing changes", what.c_str());
        return std::nullopt;
    }
    // On unsigned 64 bits, so that a count of -1 or 0 wraps round to the entries at the end.
    uint64_t c = entries.size();
    // With three entries, 1 gives (3 + 1 - 1) % 3 = 0, 4 gives 0 again, 0 gives 2 and -1 gives 1,
    // the middle one. c is not 0 here, because an empty list has already returned.
    uint64_t index = (c + static_cast<uint64_t>(static_cast<int64_t>(count)) - 1) % c;
    return entries[index];
}

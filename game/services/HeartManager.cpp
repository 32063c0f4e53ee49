/*
 * Holds the moment from which new lives are counted and corrects the device clock by a trusted
 * server's. setServerInform must prepare the request before an update can send one; the reply then
 * sets either the recorded difference or the clock offset, which effectiveTime subtracts. Every
 * count and countdown refreshes the device time first. While a request is in flight no lives are
 * counted, so a changed clock gains nothing before the answer.
 */
#include "game/services/HeartManager.h"

#include <optional>

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "game/common/Int64Math.h"
#include "game/common/Json.h"
#include "game/common/LeadingNumber.h"
#include "game/platform/CommonFunction.h"
#include "game/services/DataManager.h"

namespace {

constexpr const char* kTimeBaseKey = "HM_LAST_SAVE_TIME";
constexpr const char* kHasDifferenceKey = "HM_HAS_DT_RECORD";
constexpr const char* kDifferenceKey = "HM_DIFF_TIME";

std::string decimalText(int64_t value) {
    return std::to_string(value);
}

// The server's time: decimal digits only, within 64 bits. Anything else is no time at all.
std::optional<int64_t> readServerTime(const std::string& body) {
    const std::optional<rapidjson::Document> document =
        parseJson(body, "trusted time: the reply", "the device clock counts alone");
    if (!document) return std::nullopt;
    if (!document->IsObject()) {
        engine::log("trusted time: the reply is not a JSON object; the device clock counts alone");
        return std::nullopt;
    }
    auto member = document->FindMember("timeInString");
    if (member == document->MemberEnd() || !member->value.IsString()) {
        engine::log("trusted time: the reply has no text \"timeInString\"; the device clock counts alone");
        return std::nullopt;
    }
    std::string text(member->value.GetString(), member->value.GetStringLength());
    // Eighteen digits always fit in 64 bits, so stoll below cannot throw for range. The digit test
    // also rejects signs, blanks and decimals.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        engine::log(
            "trusted time: \"timeInString\" is not a number of seconds; the device clock counts alone");
        return std::nullopt;
    }
    return std::stoll(text);
}

}  // namespace

HeartManager::HeartManager() {
    loadData();
}

int HeartManager::getStatus() const {
    // Tested first, so a missing time base shows as 1 only once no request is pending.
    if (waiting) return 2;
    return lastSaveTime == 0 ? 1 : 0;
}

void HeartManager::loadData() {
    DataManager& data = *DataManager::getInstance();
    // DataManager has no 64-bit overload, so the times are stored as decimal text.
    lastSaveTime = leadingInt64(data.loadData(kTimeBaseKey, "0"));
    hasDtRecord = data.loadData(kHasDifferenceKey, false);
    diffTime = leadingInt64(data.loadData(kDifferenceKey, "0"));
}

void HeartManager::saveData(bool timeBaseOnly) {
    DataManager& data = *DataManager::getInstance();
    data.saveData(kTimeBaseKey, decimalText(lastSaveTime));
    if (timeBaseOnly) return;
    data.saveData(kHasDifferenceKey, hasDtRecord);
    data.saveData(kDifferenceKey, decimalText(diffTime));
}

void HeartManager::updateCurrentTimeFromLocal() {
    localTime = CommonFunction::getInstance()->getCurrentTime();
}

int64_t HeartManager::effectiveTime() const {
    // All three are needed: permission, a recorded difference to measure against, and a last reply
    // that gave a time. With a device time of 1500 and an offset of 300, now is 1200; otherwise it
    // is 1500.
    bool serverTimeCounts = canGetServerTime && hasDtRecord && serverTime != 0;
    return serverTimeCounts ? subtractSaturating(localTime, cheatTime) : localTime;
}

int HeartManager::getNewHeartsCount(int sph) {
    if (getStatus() != 0) return 0;
    // A period of no length would make every moment a new life.
    if (sph <= 0) return 0;
    updateCurrentTimeFromLocal();
    int64_t elapsed = subtractSaturating(effectiveTime(), lastSaveTime);
    // With base 1000, now 4700 and periods of 1800 s, 3700 / 1800 gives 2 lives. A clock standing
    // before the base gives 0 instead of a negative count.
    return elapsed < 0 ? 0 : clampToInt32(elapsed / sph);
}

int HeartManager::getNextHeartTime(int sph) {
    if (waiting) return 0;
    updateCurrentTimeFromLocal();
    // With base 1000, a period of 1800 s and now 2500, 300 seconds remain.
    return clampToInt32(subtractSaturating(addSaturating(lastSaveTime, sph), effectiveTime()));
}

void HeartManager::addLastSaveTime(int n, int sph) {
    updateCurrentTimeFromLocal();
    // Two negative arguments are the signal for "set to now" that saveToCurrentTime sends. A
    // negative n with a positive period still moves the base back.
    if (lastSaveTime != 0 && !(n < 0 && sph < 0)) {
        // Widened before multiplying, because 2000000 periods of 1800 s already exceed an int.
        lastSaveTime = addSaturating(lastSaveTime, static_cast<int64_t>(n) * sph);
    } else {
        lastSaveTime = effectiveTime();
    }
    saveData(true);
}

void HeartManager::saveToCurrentTime() {
    addLastSaveTime(-1, -1);
}

void HeartManager::setServerInform(const std::string& base, const std::string& script,
                                   const std::string& credential) {
    serverBase = base;
    serverScript = script;
    serverCredential = credential;
    setServerAuth();
}

// Builds the request from the three stored fields, so they must be set first. The same request
// object is sent for every later update.
void HeartManager::setServerAuth() {
    request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(serverBase + serverScript);
    request->setHeaders({"Authorization: Basic " + engine::base64Encode(serverCredential)});
    // The reply is one short object; anything much longer is not the service.
    request->setMaxResponseSize(64 * 1024);
    // The lifeline keeps the callback from reaching a manager that has been destroyed while the
    // request was under way.
    request->setResponseCallback(
        lifeline.guard([this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted(client, response);
        }));
}

void HeartManager::setCanGetServerTime(bool allowed) {
    canGetServerTime = allowed;
    updateServerTime();
}

void HeartManager::updateServerTime() {
    if (canGetServerTime) updateCurrentTimeFromServer();
}

void HeartManager::updateCurrentTimeFromServer() {
    // One request at a time, and none before setServerInform has created it.
    if (waiting || !request) return;
    // Set before sending, so that a reply handled during send would not have its reset
    // overwritten.
    waiting = true;
    engine::HttpClient::getInstance()->send(request.get());
}

void HeartManager::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // Cleared before any early return; otherwise the status would stay 2, with no lives counted
    // and no further request sent.
    waiting = false;
    if (!response) return;
    std::optional<int64_t> time;
    if (!response->isSucceed()) {
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
    } else {
        time = readServerTime(response->getResponseDataString());
    }
    if (!time) {
        // Zero marks the server time as unknown, so effectiveTime uses the plain device clock. The
        // recorded difference stays for the next good reply.
        serverTime = 0;
        return;
    }
    serverTime = *time;
    // Read again now, so that both clocks are compared at the moment of the reply and not at that
    // of the request.
    updateCurrentTimeFromLocal();
    engine::log("current server time: %ld", static_cast<long>(serverTime));
    engine::log("current local time: %ld", static_cast<long>(localTime));
    // A first reply with device time 1000 and server time 900 records a difference of 100. If a
    // later one finds 1500 against 1100, the offset is 1500 - (100 + 1100) = 300, and
    // effectiveTime gives 1200, the server's time plus the recorded difference.
    if (!hasDtRecord) {
        hasDtRecord = true;
        diffTime = subtractSaturating(localTime, serverTime);
        cheatTime = 0;
    } else {
        cheatTime = subtractSaturating(localTime, addSaturating(diffTime, serverTime));
        engine::log("HeartManager - cheat time: %ld", static_cast<long>(cheatTime));
    }
    // The offset itself is not stored; after a restart it is worked out again from the next reply
    // and the stored difference.
    saveData(false);
}

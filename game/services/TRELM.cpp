#include "game/services/TRELM.h"

#include <cctype>
#include <optional>
#include <string>

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/Json.h"
#include "game/platform/CommonFunction.h"
#include "game/services/Settings.h"

using engine::formatString;

namespace {

constexpr const char* kPath = "/trelm/post/post_android.php";
constexpr const char* kTag = "TRELM";
constexpr const char* kDeviceIdKey = "device_id";

// kPath brings its own leading slash, so the host setting is written without one at its end.
std::string endpoint() {
    return Settings::origin("registration_host", "api.zentravio.example") + kPath;
}

// application/x-www-form-urlencoded, so that no value can end its field or start another one.
std::string formEncode(const std::string& value) {
    std::string encoded;
    // Read as unsigned char because isalnum is undefined for negative values and %02X would print
    // a sign-extended byte. "a&b" becomes "a%26b", and a two-byte UTF-8 character becomes two
    // escapes.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += formatString("%%%02X", c);
        }
    }
    return encoded;
}

std::string formBody(int deviceId) {
    CommonFunction& bridge = *CommonFunction::getInstance();
    std::string packageName = bridge.getPackageName();
    std::string packageVersion = bridge.getPackageVersion();
    std::string osVersion = bridge.getOSVersion();
    std::string model = bridge.getModelName();
    bool japanese =
        engine::Application::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE;
    // Asked for as the service's other clients do; it is neither sent nor kept.
    bridge.getIDFA();

    // The four texts from the bridge are encoded because they may hold any character; the language
    // and the field names are fixed and need no encoding.
    std::string body =
        formatString("pn=%s&pv=%s&ov=%s&lang=%s&model=%s&json=1", formEncode(packageName).c_str(),
                     formEncode(packageVersion).c_str(), formEncode(osVersion).c_str(),
                     japanese ? "ja" : "en", formEncode(model).c_str());
    // An id of 42 adds "&id=42"; 0, the default when none is stored, adds nothing. The body is
    // passed as an argument and not as the format, since its escapes contain percent signs.
    if (deviceId > 0) body = formatString("%s&id=%d", body.c_str(), deviceId);
    return body;
}

// What a reply asks for. Each member is read on its own, so one of the wrong type costs only itself.
struct Reply {
    // Empty when USERID is absent or of the wrong type, which leaves the stored id untouched.
    std::optional<int> userId;
    bool dialogAds = false;
};

// Nothing when the body is not a JSON object: such a body is no reply at all.
std::optional<Reply> readReply(const std::string& body) {
    constexpr const char* kOutcome = "nothing is stored";
    const std::optional<rapidjson::Document> document = parseJson(body, "registration: the reply", kOutcome);
    if (!document) return std::nullopt;
    // FindMember and HasMember may only be called on an object, so an array or a bare value has to
    // be turned away first.
    if (!document->IsObject()) {
        engine::log("registration: the reply is not a JSON object; %s", kOutcome);
        return std::nullopt;
    }
    Reply reply;
    if (auto userId = document->FindMember("USERID"); userId != document->MemberEnd()) {
        // Any int is kept, 0 and below too; only the request leaves such an id out.
        if (userId->value.IsInt()) {
            reply.userId = userId->value.GetInt();
        } else {
            engine::log(
                "registration: the reply's USERID is not an integer of 32 bits; the stored id is kept");
        }
    }
    // The flag counts by its presence, whatever it holds.
    reply.dialogAds = document->HasMember("DIALOGAD");
    return reply;
}

}  // namespace

TRELM* TRELM::getInstance() {
    return engine::Singleton<TRELM>::get();
}

void TRELM::destroyInstance() {
    engine::Singleton<TRELM>::destroy();
}

void TRELM::logIn() {
    // replyHandled is not tested here: a logIn after a handled reply still posts, but its reply
    // changes nothing.
    if (requestInFlight) return;
    requestInFlight = true;

    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(endpoint());
    request->setTag(kTag);
    // The callback owns a reference, so the members it touches outlive a destroyInstance made
    // while the request is under way.
    request->setResponseCallback(
        [self = engine::RefPtr<TRELM>(this)](engine::HttpClient* client, engine::HttpResponse* response) {
            self->onHttpRequestCompleted(client, response);
        });
    std::string credentials = "admin:" + Settings::get("registration_password", "Tq4mz8Kc");
    request->setHeaders({"Authorization: Basic " + engine::base64Encode(credentials)});

    int deviceId = engine::KeyValueStore::getInstance().getIntegerForKey(kDeviceIdKey, 0);
    std::string body = formBody(deviceId);
    request->setRequestData(body.data(), body.size());
    engine::HttpClient::getInstance()->send(request);
}

void TRELM::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    requestInFlight = false;
    if (!response || replyHandled) return;
    if (response->getResponseCode() != 200) {
        engine::log("registration: no usable reply (HTTP status %ld); the next launch tries again",
                    response->getResponseCode());
        return;
    }
    std::optional<Reply> reply = readReply(response->getResponseDataString());
    if (!reply) return;

    engine::KeyValueStore& values = engine::KeyValueStore::getInstance();
    if (reply->userId) values.setIntegerForKey(kDeviceIdKey, *reply->userId);
    if (reply->dialogAds && listener) listener->onDialogAdsEnabled();
    values.flush();
    replyHandled = true;
}

#include "game/services/TRELM.h"

#include <rapidjson/document.h>

#include <cctype>
#include <string>

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/platform/CommonFunction.h"
#include "game/services/Settings.h"

using engine::formatString;

namespace {

constexpr const char* kPath = "/trelm/post/post_android.php";
constexpr const char* kTag = "TRELM";
constexpr const char* kDeviceIdKey = "device_id";

std::string endpoint() {
    std::string host = Settings::get("registration_host", "api.zentravio.example");
    std::string origin = host.find("://") == std::string::npos ? "https://" + host : host;
    return origin + kPath;
}

// application/x-www-form-urlencoded, so that no value can end its field or start another one.
std::string formEncode(const std::string& value) {
    std::string encoded;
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

    std::string body =
        formatString("pn=%s&pv=%s&ov=%s&lang=%s&model=%s&json=1", formEncode(packageName).c_str(),
                     formEncode(packageVersion).c_str(), formEncode(osVersion).c_str(),
                     japanese ? "ja" : "en", formEncode(model).c_str());
    if (deviceId > 0) body = formatString("%s&id=%d", body.c_str(), deviceId);
    return body;
}

// The reply's members that are used, checked before anything is applied.
struct Reply {
    bool hasUserId = false;
    int userId = 0;
    bool hasDialogAds = false;
};

bool readReply(const std::string& body, Reply& reply) {
    rapidjson::Document document;
    document.Parse(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("registration: the reply is not a JSON object; nothing is stored");
        return false;
    }
    if (auto userId = document.FindMember("USERID"); userId != document.MemberEnd()) {
        if (!userId->value.IsInt() || userId->value.GetInt() <= 0) {
            engine::log("registration: the reply's USERID is not a positive integer; nothing is stored");
            return false;
        }
        reply.hasUserId = true;
        reply.userId = userId->value.GetInt();
    }
    if (auto dialogAds = document.FindMember("DIALOGAD"); dialogAds != document.MemberEnd()) {
        const rapidjson::Value& flag = dialogAds->value;
        if (!flag.IsBool() && !flag.IsNumber() && !flag.IsString()) {
            engine::log("registration: the reply's DIALOGAD is not a flag; nothing is stored");
            return false;
        }
        reply.hasDialogAds = true;
    }
    return true;
}

}  // namespace

TRELM* TRELM::getInstance() {
    return engine::Singleton<TRELM>::get();
}

void TRELM::destroyInstance() {
    engine::Singleton<TRELM>::destroy();
}

void TRELM::logIn() {
    if (requestInFlight) return;
    requestInFlight = true;

    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(endpoint());
    request->setTag(kTag);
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
    Reply reply;
    if (!readReply(response->getResponseDataString(), reply)) return;

    engine::KeyValueStore& values = engine::KeyValueStore::getInstance();
    if (reply.hasUserId) values.setIntegerForKey(kDeviceIdKey, reply.userId);
    if (reply.hasDialogAds) AdsManager::getInstance()->setHasDialogAds(true);
    values.flush();
    replyHandled = true;
}

/*
 * Keeps track of the current application and answers its questions about language and URLs. The
 * last Application constructed is the current one, and getInstance() makes one if there is none.
 * The language and the URL handler live in file-level variables, so they outlast a single
 * Application.
 */
#include "engine/core/Application.h"

#include <memory>

#include "engine/base/Log.h"

namespace engine {
namespace {
Application* g_application = nullptr;
std::unique_ptr<Application> g_standIn;
LanguageType g_language = LanguageType::ENGLISH;
std::function<bool(const std::string&)> g_openURL;
}  // namespace

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // An older instance that goes away leaves a newer one in place.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    if (!g_application) {
        // The constructor sets g_application, so the pointer returned below is not null.
        g_standIn = std::make_unique<Application>();
    }
    return g_application;
}

LanguageType Application::getCurrentLanguage() const {
    return g_language;
}

std::string Application::getCurrentLanguageCode() const {
    // Indexed by the value of LanguageType, so the order must match the enum; a value past the 14
    // entries falls back to "en".
    static constexpr const char* kCodes[] = {"en", "zh", "zh", "fr", "it", "de", "es",
                                             "nl", "ru", "ko", "ja", "hu", "pt", "ar"};
    auto index = static_cast<std::size_t>(g_language);
    return index < std::size(kCodes) ? kCodes[index] : "en";
}

bool Application::openURL(const std::string& url) {
    if (!g_openURL) {
        log("cannot open %s: no handler on this platform", url.c_str());
        return false;
    }
    return g_openURL(url);
}

void Application::setDeviceLanguage(LanguageType language) {
    g_language = language;
}

void Application::setOpenURLHandler(std::function<bool(const std::string&)> handler) {
    g_openURL = std::move(handler);
}

}  // namespace engine

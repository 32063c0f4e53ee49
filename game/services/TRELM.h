#pragma once

#include "engine/base/Ref.h"

namespace engine {
template <typename T>
class Singleton;
class HttpClient;
class HttpResponse;
}  // namespace engine

// What the registration's reply says that is not the registration's own to act on, on the main
// thread. The ad manager sits above the registration, so the start-up, which owns both, installs
// the listener that passes this on.
class TRELMListener {
public:
    // The reply asks for the dialog ads.
    virtual void onDialogAdsEnabled() = 0;

protected:
    ~TRELMListener() = default;
};

// Registers the device with the maker's web service once per launch: a form POST of the package
// name and version, the OS version, the UI language and the device model, with the device id the
// service gave out earlier. A reply may assign that id (kept in the store as the int "device_id")
// and ask for the dialog ads (reported to the listener). Nothing waits for the reply and a failure
// is not retried; the next launch tries again. Main thread only: the completion arrives there too.
//
// Settings: "registration_host" (a host name reached over HTTPS, or an origin with its own scheme
// such as "http://127.0.0.1:8080") and "registration_password".
class TRELM : public engine::Ref {
public:
    static TRELM* getInstance();
    // The next getInstance makes a fresh instance; a request still under way keeps the old one alive.
    static void destroyInstance();

    // Not owned; it must outlive the instance, which a request under way keeps past
    // destroyInstance. Without one (nullptr, the default) the reports are dropped.
    void setListener(TRELMListener* value) { listener = value; }
    // Sends the request, unless one is already in flight.
    void logIn();
    // Applies the first reply of the process whose body is a JSON object: "USERID", when an int of
    // any value, becomes the stored id, and "DIALOGAD", whatever it holds, asks for the dialog ads.
    // A USERID of another type is logged and ignored, the rest still applies. Every other reply is
    // logged and dropped.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

private:
    friend class engine::Singleton<TRELM>;
    TRELM() = default;
    ~TRELM() override = default;

    TRELMListener* listener = nullptr;
    bool requestInFlight = false;
    bool replyHandled = false;
};

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/platform/PlatformClient.h"

// What the plug-in SDK's social-login client reports, on the main thread (see GameServicesListener).
// Each report does nothing unless the listener overrides it.
class SocialLoginListener {
public:
    virtual void onLogin(bool loggedIn, const std::string& message) {}
    virtual void onShareSucceeded(const std::string& message) {}
    virtual void onShareFailed(const std::string& message) {}
    virtual void onShareCancelled() {}
    virtual void onApiResult(const std::string& tag, const std::string& json) {}
    virtual void onPermission(bool granted) {}
    virtual void onFriendsFetched(bool ok, const std::string& message) {}
    virtual void onInvitableFriends(const std::string& json) {}
    virtual void onInvitationSent(bool ok, const std::string& message) {}
    virtual void onInvitationAnswered(bool ok, const std::string& message) {}
    virtual void onUserInfo(const std::string& json) {}
    virtual void onGiftRequested(bool ok, const std::string& message) {}
    virtual void onGiftSent(bool ok, const std::string& message) {}

protected:
    ~SocialLoginListener() = default;
};

// The plug-in SDK's social-login client.
class SocialLogin {
public:
    virtual ~SocialLogin() = default;

    // A RecordingSocialLogin stands in until a real client is installed.
    static SocialLogin* getInstance();
    // Not owned; nullptr puts the stand-in back.
    static void setInstance(SocialLogin* client);

    virtual void init() = 0;
    // Not owned; nullptr silences the reports.
    virtual void setListener(SocialLoginListener* listener) = 0;
    virtual void logIn() = 0;
    virtual void logOut() = 0;
    virtual bool isLoggedIn() = 0;
};

// Records every request and hands reports to the listener through the main-thread queue.
class RecordingSocialLogin : public SocialLogin, public RecordingClient<SocialLoginListener> {
public:
    void init() override;
    void setListener(SocialLoginListener* listener) override;
    void logIn() override;
    void logOut() override;
    bool isLoggedIn() override { return loggedIn_; }

    void setLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }

private:
    bool loggedIn_ = false;
};

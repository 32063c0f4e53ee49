#include "game/platform/SocialLogin.h"

#include "engine/base/MainThreadQueue.h"

namespace {

RecordingSocialLogin& standIn() {
    static RecordingSocialLogin client;
    return client;
}

SocialLogin*& installed() {
    static SocialLogin* client = nullptr;
    return client;
}

}  // namespace

SocialLogin* SocialLogin::getInstance() {
    SocialLogin* client = installed();
    return client ? client : &standIn();
}

void SocialLogin::setInstance(SocialLogin* client) {
    installed() = client;
}

void RecordingSocialLogin::init() {
    calls_.add("init");
}

void RecordingSocialLogin::setListener(SocialLoginListener* listener) {
    listener_ = listener;
}

void RecordingSocialLogin::logIn() {
    calls_.add("logIn");
}

void RecordingSocialLogin::logOut() {
    calls_.add("logOut");
}

void RecordingSocialLogin::deliver(std::function<void(SocialLoginListener&)> report) {
    engine::MainThreadQueue::post([this, report = std::move(report)] {
        if (listener_) report(*listener_);
    });
}

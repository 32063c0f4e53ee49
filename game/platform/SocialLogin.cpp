/*
 * Serves whichever social-login client is installed and notes each request by name; logIn and
 * logOut here leave loggedIn_ alone, so isLoggedIn changes only through setLoggedIn.
 */
#include "game/platform/SocialLogin.h"

SocialLogin* SocialLogin::getInstance() {
    return PlatformClient<SocialLogin, RecordingSocialLogin>::get();
}

void SocialLogin::setInstance(SocialLogin* client) {
    PlatformClient<SocialLogin, RecordingSocialLogin>::install(client);
}

void RecordingSocialLogin::init() {
    record("init");
}

void RecordingSocialLogin::setListener(SocialLoginListener* listener) {
    setRecordedListener(listener);
}

void RecordingSocialLogin::logIn() {
    record("logIn");
}

void RecordingSocialLogin::logOut() {
    record("logOut");
}

/*
 * Carries the game's requests to one Java object over JNI and brings Java's events back to the
 * main thread. A request goes through callJava, which fetches the object, looks the method up by
 * name and signature, packs the arguments, calls it and converts the answer, or gives a fallback
 * when something fails. Events arrive at native functions that a callback setter has registered;
 * these queue a task that calls the function pointer held in the singleton. Signatures are plain
 * text the compiler cannot compare with the arguments, so the two must be changed together.
 */
#include "game/platform/CommonFunction.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Singleton.h"
#include "engine/jni/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

// Used for the method lookups and for registering the natives. The signature in getJavaInstance
// spells the same class again, so a renamed Java class has to be changed in both places.
constexpr const char* kBridgeClass = "com/zentravio/gameengine/CommonFunction";

// The result type of a Java method that returns nothing.
struct Void {};

// The arguments of one call as JNI takes them. The Java strings it makes are local references,
// released when the call is over: the main thread stays attached for ever, so nothing else would
// free them.
class JavaArguments {
public:
    // A JNIEnv belongs to one thread, so the arguments must be built, used and destroyed on the
    // thread that supplied it.
    explicit JavaArguments(JNIEnv* env) : env_(env) {}
    // Runs after the Java call has returned; releasing the strings earlier would leave dead
    // references in values_.
    ~JavaArguments() {
        for (jstring text : strings_)
            env_->DeleteLocalRef(text);
    }
    // A copy would delete the same local references a second time.
    JavaArguments(const JavaArguments&) = delete;
    JavaArguments& operator=(const JavaArguments&) = delete;

    // A string that cannot be made adds no value at all, so the list is one short and later
    // arguments sit in the wrong places. That is why complete() has to be asked before the values
    // are used.
    void add(const std::string& text) {
        jstring made = JniHelper::newString(env_, text);
        if (!made) {
            complete_ = false;
            return;
        }
        strings_.push_back(made);
        // A jvalue is a union: the member written has to be the one the signature names, here l
        // for an object.
        push().l = made;
    }
    // Without this overload a C string would convert to bool, which C++ prefers over building a
    // std::string. Null is sent as empty text.
    void add(const char* text) { add(std::string(text ? text : "")); }
    void add(int number) { push().i = number; }
    // Stays a 32-bit float, as F in a signature expects; the array form of the JNI calls has no
    // promotion to double.
    void add(float number) { push().f = number; }
    void add(bool flag) { push().z = flag ? JNI_TRUE : JNI_FALSE; }

    bool complete() const { return complete_; }
    const jvalue* values() const { return values_.data(); }

private:
    // The reference holds only until the next push, which may move the vector's storage, so
    // callers write through it at once.
    jvalue& push() {
        values_.emplace_back();
        return values_.back();
    }

    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jstring> strings_;
    // Goes to false at the first failed string and is never set back; the object serves a single
    // call.
    bool complete_ = true;
};

// Picks the JNI call from the type of the fallback, at compile time. The type must therefore agree
// with the return type in the signature: bool with Z, int64_t with J, std::string with a Java
// string, Void with V.
template <typename Result>
Result invoke(JNIEnv* env, jobject target, jmethodID method, const jvalue* args, const char* name,
              Result fallback) {
    Result result = fallback;
    if constexpr (std::is_same_v<Result, Void>) {
        env->CallVoidMethodA(target, method, args);
    } else if constexpr (std::is_same_v<Result, bool>) {
        jboolean answer = env->CallBooleanMethodA(target, method, args);
        // After a Java exception the returned value means nothing, so the fallback stays in place.
        if (!env->ExceptionCheck()) result = answer != JNI_FALSE;
    } else if constexpr (std::is_same_v<Result, int64_t>) {
        jlong answer = env->CallLongMethodA(target, method, args);
        if (!env->ExceptionCheck()) result = answer;
    } else {
        // Stops the build for other result types, for example a plain int, instead of treating the
        // answer as a string.
        static_assert(std::is_same_v<Result, std::string>);
        auto answer = static_cast<jstring>(env->CallObjectMethodA(target, method, args));
        if (!env->ExceptionCheck()) result = JniHelper::jstringToString(env, answer);
        // Deleting a local reference is one of the few JNI calls allowed while an exception is
        // pending, so it can come before the clearing.
        if (answer) env->DeleteLocalRef(answer);
    }
    // A pending exception must not survive this function: the clean-up that follows and the next
    // bridge call would otherwise run with it still set.
    if (JniHelper::clearException(env, name)) return fallback;
    return result;
}

// A bridged call: the Java bridge object, its method by name and signature, the arguments in
// order, and the result converted back; the fallback whenever a step fails.
template <typename Result, typename... Args>
Result callJava(CommonFunction& bridge, const char* name, const char* signature, Result fallback,
                const Args&... args) {
    // A new local reference on each call, which has to be released on every way out from here on.
    jobject target = bridge.getJavaInstance();
    if (!target) return fallback;
    JniMethodInfo info;
    if (!JniHelper::getMethodInfo(info, kBridgeClass, name, signature)) {
        // The lookup failed, so info is not relied on for an environment; one is fetched just to
        // release the target.
        if (JNIEnv* env = JniHelper::getEnv()) env->DeleteLocalRef(target);
        return fallback;
    }
    Result result = fallback;
    {
        // The inner block ends the Java strings' life right after the call. The fold adds the
        // arguments from left to right, which makes the C++ order the Java order.
        JavaArguments arguments(info.env);
        (arguments.add(args), ...);
        // With a string missing the Java method is not called and the fallback stands.
        if (arguments.complete())
            result = invoke(info.env, target, info.methodID, arguments.values(), name, fallback);
    }
    info.env->DeleteLocalRef(info.classID);
    info.env->DeleteLocalRef(target);
    return result;
}

template <typename... Args>
void callVoid(CommonFunction& bridge, const char* name, const char* signature, const Args&... args) {
    // Void only selects the branch without an answer; a failed call leaves no trace for the
    // caller.
    callJava(bridge, name, signature, Void{}, args...);
}

// Binds a table of functions to the Java class's native methods. Without an environment or the
// class it returns silently, and the game then receives no events from that table.
void registerNatives(const JNINativeMethod* methods, jint count) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return;
    jclass bridgeClass = JniHelper::findClass(env, kBridgeClass);
    if (!bridgeClass) return;
    env->RegisterNatives(bridgeClass, methods, count);
    // A name or signature the Java class does not declare raises an error in the VM; it is cleared
    // here so that later JNI calls can go on.
    JniHelper::clearException(env, "registering the bridge's natives");
    env->DeleteLocalRef(bridgeClass);
}

// The natives run on a Java thread; the scene graph and the game's state belong to the main
// thread, so each one only hands its call over. The stored pointer is read when the task runs.
void JNICALL onCommonCallback(JNIEnv* env, jclass, jstring event, jstring value) {
    // Both texts are copied on the calling thread, since the Java strings and env are valid only
    // there and only until this function returns.
    engine::MainThreadQueue::post(
        [event = JniHelper::jstringToString(env, event), value = JniHelper::jstringToString(env, value)] {
            // With no callback set when the task runs, the event is dropped.
            if (auto callback = CommonFunction::getInstance()->commonCallback) callback(event, value);
        });
}

// Java passes no number that would tell the events apart, so each one needs a function of its own.
// The template makes one per slot, and Slot is the index into the stored callbacks.
template <int Slot>
void JNICALL onInterstitialEvent(JNIEnv*, jclass) {
    engine::MainThreadQueue::post([] {
        if (auto callback = CommonFunction::getInstance()->interstitialCallbacks[Slot]) callback();
    });
}

// The same scheme over the video callbacks, kept apart so that an interstitial's event cannot
// reach a video's handler.
template <int Slot>
void JNICALL onVideoEvent(JNIEnv*, jclass) {
    engine::MainThreadQueue::post([] {
        if (auto callback = CommonFunction::getInstance()->videoCallbacks[Slot]) callback();
    });
}

// JNI's struct has non-const text fields, hence the casts. The function cast also drops its type,
// so the compiler no longer checks it against the signature.
template <typename Function>
JNINativeMethod native(const char* name, const char* signature, Function function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

// The slot numbers must follow the parameter order of setAdsInterstitialCallback: "Closed" is slot
// 3 because closed is the fourth parameter there.
const JNINativeMethod kInterstitialNatives[] = {
    native("onAdsInterstitialReady", "()V", &onInterstitialEvent<0>),
    native("onAdsInterstitialStarted", "()V", &onInterstitialEvent<1>),
    native("onAdsInterstitialReward", "()V", &onInterstitialEvent<2>),
    native("onAdsInterstitialClosed", "()V", &onInterstitialEvent<3>),
    native("onAdsInterstitialFailed", "()V", &onInterstitialEvent<4>),
};

// Numbered like the table above, here against the parameters of setAdsVideoCallback.
const JNINativeMethod kVideoNatives[] = {
    native("onAdsVideoReady", "()V", &onVideoEvent<0>),  native("onAdsVideoStarted", "()V", &onVideoEvent<1>),
    native("onAdsVideoReward", "()V", &onVideoEvent<2>), native("onAdsVideoClosed", "()V", &onVideoEvent<3>),
    native("onAdsVideoFailed", "()V", &onVideoEvent<4>),
};

}  // namespace

CommonFunction* CommonFunction::getInstance() {
    return engine::Singleton<CommonFunction>::get();
}

// Gives a local reference that the caller must delete, or null when the class, the method or the
// call fails. The Java object is asked for anew each time and never stored, as a local reference
// cannot be kept for later native calls.
jobject CommonFunction::getJavaInstance() {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kBridgeClass, "getInstance",
                                        "()Lcom/zentravio/gameengine/CommonFunction;"))
        return nullptr;
    jobject bridge = info.env->CallStaticObjectMethod(info.classID, info.methodID);
    // The value that came back with an exception must not be used, so it becomes null.
    if (JniHelper::clearException(info.env, "getInstance")) bridge = nullptr;
    info.env->DeleteLocalRef(info.classID);
    return bridge;
}

// The text queries share this pattern: no arguments, a Java string back, and empty text when the
// bridge fails, so a caller can't tell a failure from an empty answer.
std::string CommonFunction::getPackageName() {
    return callJava(*this, "getPackageName", "()Ljava/lang/String;", std::string());
}

std::string CommonFunction::getPackageVersion() {
    return callJava(*this, "getPackageVersion", "()Ljava/lang/String;", std::string());
}

std::string CommonFunction::getOSVersion() {
    return callJava(*this, "getOSVersion", "()Ljava/lang/String;", std::string());
}

std::string CommonFunction::getModelName() {
    return callJava(*this, "getModelName", "()Ljava/lang/String;", std::string());
}

std::string CommonFunction::getIDFA() {
    return "";
}

// Compares the exact upper-case code: "JP" gives 0, "CN" gives 1, anything else 2. A failed call
// yields empty text and so also lands on 2.
int CommonFunction::getRegion() {
    std::string region = callJava(*this, "getRegion", "()Ljava/lang/String;", std::string());
    if (region == "JP") return 0;
    if (region == "CN") return 1;
    return 2;
}

// The fallback is written as int64_t because its type selects the long call that matches J. A
// result of 0 may mean that the call failed.
int64_t CommonFunction::getCurrentTime() {
    return callJava(*this, "getCurrentTime", "()J", int64_t{0});
}

// False covers both "not installed" and a bridge that could not answer.
bool CommonFunction::isAppInstalled(const std::string& packageName) {
    return callJava(*this, "isAppInstalled", "(Ljava/lang/String;)Z", false, packageName);
}

bool CommonFunction::isTablet() {
    return callJava(*this, "isTablet", "()Z", false);
}

void CommonFunction::initLoadingIndicator() {
    callVoid(*this, "initLoadingIndicator", "()V");
}

void CommonFunction::showLoadingIndicator(const std::string& text) {
    callVoid(*this, "showLoadingIndicator", "(Ljava/lang/String;)V", text);
}

void CommonFunction::hideLoadingIndicator() {
    callVoid(*this, "hideLoadingIndicator", "()V");
}

// A failed call reads as not available, so a caller that tests this first stays off the service.
bool CommonFunction::isGoogleApiAvailable() {
    return callJava(*this, "isGoogleApiAvailable", "()Z", false);
}

bool CommonFunction::isChinaRelease() {
    return callJava(*this, "isChinaRelease", "()Z", false);
}

// The pointer is stored before the native is registered, so an event that arrives straight after
// registration finds it. A later call replaces the callback for events still waiting in the queue
// as well.
void CommonFunction::setCommonCallback(CommonCallback callback) {
    commonCallback = callback;
    const JNINativeMethod methods[] = {
        native("onCommonCallback", "(Ljava/lang/String;Ljava/lang/String;)V", &onCommonCallback),
    };
    // The count must match the table just above; the VM reads that many entries.
    registerNatives(methods, 1);
}

// Falls back to true, unlike most of the yes-or-no queries here: when the bridge cannot answer,
// the permission counts as given.
bool CommonFunction::checkNotificationsPermission() {
    return callJava(*this, "checkNotificationsPermission", "()Z", true);
}

void CommonFunction::grantNotificationsPermission() {}

// True is also the answer when the call failed, so it does not prove that Java registered
// anything.
bool CommonFunction::registerNotifications() {
    return callJava(*this, "registerNotifications", "()Z", true);
}

void CommonFunction::unregisterNotifications() {
    callVoid(*this, "unregisterNotifications", "()V");
}

// IIZI stands for first, secondsFromNow, flag and last in that order. Swapping two of the ints
// would still compile and still match the signature.
void CommonFunction::scheduleNotification(const std::string& message, const std::string& id, int first,
                                          int secondsFromNow, bool flag, int last) {
    callVoid(*this, "scheduleNotification", "(Ljava/lang/String;Ljava/lang/String;IIZI)V", message, id, first,
             secondsFromNow, flag, last);
}

// Takes the id under which the notification was scheduled; a failed call looks the same as one
// that is not scheduled.
bool CommonFunction::isNotificationScheduled(const std::string& id) {
    return callJava(*this, "isNotificationScheduled", "(Ljava/lang/String;)Z", false, id);
}

// Hands over Java's text as it is, with no parsing here.
std::string CommonFunction::getScheduledNotifications() {
    return callJava(*this, "getScheduledNotifications", "()Ljava/lang/String;", std::string());
}

void CommonFunction::cancelNotification(const std::string& id) {
    callVoid(*this, "cancelNotification", "(Ljava/lang/String;)V", id);
}

void CommonFunction::cancelAllNotifications() {
    callVoid(*this, "cancelAllNotifications", "()V");
}

void CommonFunction::initGameShare() {
    callVoid(*this, "initGameShare", "()V");
}

// Four strings in a row: title, text, link, image file. Their position is all that distinguishes
// them, for the compiler and for the signature.
void CommonFunction::setGameShareInfo(const std::string& title, const std::string& text,
                                      const std::string& link, const std::string& imageFile) {
    callVoid(*this, "setGameShareInfo",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", title, text, link,
             imageFile);
}

void CommonFunction::showGameShare() {
    callVoid(*this, "showGameShare", "()V");
}

void CommonFunction::showGameShareMail(const std::string& text) {
    callVoid(*this, "showGameShareMail", "(Ljava/lang/String;)V", text);
}

void CommonFunction::showGameShareTwitter() {
    callVoid(*this, "showGameShareTwitter", "()V");
}

void CommonFunction::showGameShareFacebook() {
    callVoid(*this, "showGameShareFacebook", "()V");
}

void CommonFunction::showGameShareLine() {
    callVoid(*this, "showGameShareLine", "()V");
}

void CommonFunction::showGameShareInstagram() {
    callVoid(*this, "showGameShareInstagram", "()V");
}

void CommonFunction::showGameShareWeibo() {
    callVoid(*this, "showGameShareWeibo", "()V");
}

// Forwards the request and keeps no flag, so this class cannot tell whether loading is paused at
// the moment.
void CommonFunction::pauseAdsLoading() {
    callVoid(*this, "pauseAdsLoading", "()V");
}

void CommonFunction::resumeAdsLoading() {
    callVoid(*this, "resumeAdsLoading", "()V");
}

void CommonFunction::initAmazon(const std::string& key, bool flag) {
    callVoid(*this, "initAmazon", "(Ljava/lang/String;Z)V", key, flag);
}

void CommonFunction::showAmazon() {
    callVoid(*this, "showAmazon", "()V");
}

void CommonFunction::hideAmazon() {
    callVoid(*this, "hideAmazon", "()V");
}

void CommonFunction::showAmazonDialog() {
    callVoid(*this, "showAmazonDialog", "()V");
}

// Five strings told apart by position alone; the cancel text goes before the OK text.
void CommonFunction::showDialogAds(const std::string& title, const std::string& message,
                                   const std::string& cancelText, const std::string& okText,
                                   const std::string& link) {
    callVoid(*this, "showDialogAds",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             title, message, cancelText, okText, link);
}

void CommonFunction::initAdmob(const std::string& appId) {
    callVoid(*this, "initAdmob", "(Ljava/lang/String;)V", appId);
}

// The eight floats are the banner's x, y, width and height, then the screen's size, then the GL
// size. They go over unconverted, so any scaling between the two sizes is left to the Java side.
void CommonFunction::createAdmobBanner(int bannerId, const std::string& adUnit, float x, float y, float width,
                                       float height, float screenWidth, float screenHeight, float glWidth,
                                       float glHeight, bool flag) {
    callVoid(*this, "createAdmobBanner", "(ILjava/lang/String;FFFFFFFFZ)V", bannerId, adUnit, x, y, width,
             height, screenWidth, screenHeight, glWidth, glHeight, flag);
}

// Sends the number on unchecked: no list of created banners is kept here.
void CommonFunction::showAdmobBanner(int bannerId) {
    callVoid(*this, "showAdmobBanner", "(I)V", bannerId);
}

void CommonFunction::hideAdmobBanner(int bannerId) {
    callVoid(*this, "hideAdmobBanner", "(I)V", bannerId);
}

// The ad unit is the key for this interstitial, and the readiness query and the show call need the
// same text again.
void CommonFunction::createAdmobInterstitial(const std::string& adUnit, bool flag) {
    callVoid(*this, "createAdmobInterstitial", "(Ljava/lang/String;Z)V", adUnit, flag);
}

// Answers false on a failed call too, so such an ad counts as not ready.
bool CommonFunction::isAdmobInterstitialReady(const std::string& adUnit) {
    return callJava(*this, "isAdmobInterstitialReady", "(Ljava/lang/String;)Z", false, adUnit);
}

void CommonFunction::showAdmobInterstitial(const std::string& adUnit, bool force) {
    callVoid(*this, "showAdmobInterstitial", "(Ljava/lang/String;Z)V", adUnit, force);
}

// The unit is given at creation only; the query and the show call for this video carry no key.
void CommonFunction::createAdmobVideo(const std::string& adUnit) {
    callVoid(*this, "createAdmobVideo", "(Ljava/lang/String;)V", adUnit);
}

bool CommonFunction::isAdmobVideoReady() {
    return callJava(*this, "isAdmobVideoReady", "()Z", false);
}

void CommonFunction::showAdmobVideo() {
    callVoid(*this, "showAdmobVideo", "()V");
}

void CommonFunction::createAdmobNative() {}

void CommonFunction::setAdsAdmobNativeCallback(AdmobNativeCallback callback) {
    admobNativeCallback = callback;
}

void CommonFunction::initAdGeneration() {
    callVoid(*this, "initAdGeneration", "()V");
}

// The argument layout of createAdmobBanner, letter for letter in the signature, so a change to one
// layout does not carry over to the other.
void CommonFunction::createAdGenerationBanner(int bannerId, const std::string& adUnit, float x, float y,
                                              float width, float height, float screenWidth,
                                              float screenHeight, float glWidth, float glHeight, bool flag) {
    callVoid(*this, "createAdGenerationBanner", "(ILjava/lang/String;FFFFFFFFZ)V", bannerId, adUnit, x, y,
             width, height, screenWidth, screenHeight, glWidth, glHeight, flag);
}

void CommonFunction::showAdGenerationBanner(int bannerId) {
    callVoid(*this, "showAdGenerationBanner", "(I)V", bannerId);
}

void CommonFunction::hideAdGenerationBanner(int bannerId) {
    callVoid(*this, "hideAdGenerationBanner", "(I)V", bannerId);
}

void CommonFunction::initYomob(const std::string& appKey) {
    callVoid(*this, "initYomob", "(Ljava/lang/String;)V", appKey);
}

// The key goes over here once; readiness and showing are asked without it.
void CommonFunction::createYomobVideo(const std::string& videoKey) {
    callVoid(*this, "createYomobVideo", "(Ljava/lang/String;)V", videoKey);
}

bool CommonFunction::isYomobVideoReady() {
    return callJava(*this, "isYomobVideoReady", "()Z", false);
}

void CommonFunction::showYomobVideo() {
    callVoid(*this, "showYomobVideo", "()V");
}

void CommonFunction::showYomobTestView() {
    callVoid(*this, "showYomobTestView", "()V");
}

void CommonFunction::initAID(const std::string& otherAppPackage) {
    callVoid(*this, "initAID", "(Ljava/lang/String;)V", otherAppPackage);
}

void CommonFunction::startAIDLoading() {
    callVoid(*this, "startAIDLoading", "()V");
}

void CommonFunction::stopAIDLoading() {
    callVoid(*this, "stopAIDLoading", "()V");
}

void CommonFunction::showAIDDialog() {
    callVoid(*this, "showAIDDialog", "()V");
}

void CommonFunction::initNend() {
    callVoid(*this, "initNend", "()V");
}

// Both strings are passed in the order given, and this class attaches no meaning to either.
void CommonFunction::createNendInterstitial(const std::string& first, const std::string& second) {
    callVoid(*this, "createNendInterstitial", "(Ljava/lang/String;Ljava/lang/String;)V", first, second);
}

void CommonFunction::showNendInterstitial() {
    callVoid(*this, "showNendInterstitial", "()V");
}

// Four strings and then a flag, matched to Java by position; the query and the show call below
// take a single id.
void CommonFunction::createNendInterstitialVideo(const std::string& first, const std::string& second,
                                                 const std::string& third, const std::string& fourth,
                                                 bool flag) {
    callVoid(*this, "createNendInterstitialVideo",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V", first, second,
             third, fourth, flag);
}

// False for a video that is not ready and for a call that failed.
bool CommonFunction::isNendInterstitialVideoReady(const std::string& id) {
    return callJava(*this, "isNendInterstitialVideoReady", "(Ljava/lang/String;)Z", false, id);
}

void CommonFunction::showNendInterstitialVideo(const std::string& id, bool force) {
    callVoid(*this, "showNendInterstitialVideo", "(Ljava/lang/String;Z)V", id, force);
}

// The API key is needed at creation only; afterwards the spot id alone names the board.
void CommonFunction::createNendFullBoard(const std::string& apiKey, const std::string& spotId, bool flag) {
    callVoid(*this, "createNendFullBoard", "(Ljava/lang/String;Ljava/lang/String;Z)V", apiKey, spotId, flag);
}

bool CommonFunction::isNendFullBoardReady(const std::string& spotId) {
    return callJava(*this, "isNendFullBoardReady", "(Ljava/lang/String;)Z", false, spotId);
}

// Sends force through without asking for readiness first; a caller that needs to know calls
// isNendFullBoardReady.
void CommonFunction::showNendFullBoard(const std::string& spotId, bool force) {
    callVoid(*this, "showNendFullBoard", "(Ljava/lang/String;Z)V", spotId, force);
}

void CommonFunction::initImobile(const std::string& first, const std::string& second) {
    callVoid(*this, "initImobile", "(Ljava/lang/String;Ljava/lang/String;)V", first, second);
}

void CommonFunction::createImobile(const std::string& id, bool flag) {
    callVoid(*this, "createImobile", "(Ljava/lang/String;Z)V", id, flag);
}

// Expects the id that was given to createImobile; a failed call gives false.
bool CommonFunction::isImobileReady(const std::string& id) {
    return callJava(*this, "isImobileReady", "(Ljava/lang/String;)Z", false, id);
}

void CommonFunction::showImobile(const std::string& id, bool force) {
    callVoid(*this, "showImobile", "(Ljava/lang/String;Z)V", id, force);
}

// Sets the five handlers together, so a call that wants to change one must pass the other four
// again. A null handler is allowed: its event is dropped when the task runs.
void CommonFunction::setAdsInterstitialCallback(AdsCallback ready, AdsCallback started, AdsCallback reward,
                                                AdsCallback closed, AdsCallback failed) {
    // The order here fixes the slots: ready 0, started 1, reward 2, closed 3, failed 4. It has to
    // stay in step with kInterstitialNatives.
    AdsCallback callbacks[] = {ready, started, reward, closed, failed};
    std::copy(std::begin(callbacks), std::end(callbacks), interstitialCallbacks);
    // Registered after the copy, so the first event already finds the new handlers. The 5 must
    // equal the number of entries in the table.
    registerNatives(kInterstitialNatives, 5);
}

// Works like the interstitial setter on its own array. There is one set for all video providers,
// so a handler does not learn from its arguments which of them sent the event.
void CommonFunction::setAdsVideoCallback(AdsCallback ready, AdsCallback started, AdsCallback reward,
                                         AdsCallback closed, AdsCallback failed) {
    AdsCallback callbacks[] = {ready, started, reward, closed, failed};
    std::copy(std::begin(callbacks), std::end(callbacks), videoCallbacks);
    // The 5 has to follow kVideoNatives when entries are added or removed.
    registerNatives(kVideoNatives, 5);
}

void CommonFunction::initAdfurikun() {
    callVoid(*this, "initAdfurikun", "()V");
}

void CommonFunction::createAdfurikunInterstitial(const std::string& appId, bool flag) {
    callVoid(*this, "createAdfurikunInterstitial", "(Ljava/lang/String;Z)V", appId, flag);
}

// Keyed by the app id from creation, and false when the bridge fails.
bool CommonFunction::isAdfurikunInterstitialReady(const std::string& appId) {
    return callJava(*this, "isAdfurikunInterstitialReady", "(Ljava/lang/String;)Z", false, appId);
}

void CommonFunction::showAdfurikunInterstitial(const std::string& appId, bool force) {
    callVoid(*this, "showAdfurikunInterstitial", "(Ljava/lang/String;Z)V", appId, force);
}

// Unlike the interstitial above, the video is created with the app id but queried and shown
// without one.
void CommonFunction::createAdfurikunVideo(const std::string& appId) {
    callVoid(*this, "createAdfurikunVideo", "(Ljava/lang/String;)V", appId);
}

bool CommonFunction::isAdfurikunVideoReady() {
    return callJava(*this, "isAdfurikunVideoReady", "()Z", false);
}

void CommonFunction::showAdfurikunVideo() {
    callVoid(*this, "showAdfurikunVideo", "()V");
}

// The text id comes first, followed by the same eight floats as for the banners, with no trailing
// flag.
void CommonFunction::createAdfurikunNativeVideo(const std::string& id, float x, float y, float width,
                                                float height, float screenWidth, float screenHeight,
                                                float glWidth, float glHeight) {
    callVoid(*this, "createAdfurikunNativeVideo", "(Ljava/lang/String;FFFFFFFF)V", id, x, y, width, height,
             screenWidth, screenHeight, glWidth, glHeight);
}

// Neither this nor the hide call names an id, so nothing here can choose between several native
// videos.
void CommonFunction::showAdfurikunNativeVideo() {
    callVoid(*this, "showAdfurikunNativeVideo", "()V");
}

void CommonFunction::hideAdfurikunNativeVideo() {
    callVoid(*this, "hideAdfurikunNativeVideo", "()V");
}

// The text may be null; JavaArguments then sends an empty string.
void CommonFunction::initAdstirBanner(const char* text) {
    callVoid(*this, "initAdstirBanner", "(Ljava/lang/String;)V", text);
}

// The position text comes last, after the floats, so the signature ends in the string where the
// other banners have theirs near the front.
void CommonFunction::createAdstirBanner(int bannerId, float x, float y, float width, float height,
                                        float screenWidth, float screenHeight, float glWidth, float glHeight,
                                        const std::string& position) {
    callVoid(*this, "createAdstirBanner", "(IFFFFFFFFLjava/lang/String;)V", bannerId, x, y, width, height,
             screenWidth, screenHeight, glWidth, glHeight, position);
}

void CommonFunction::showAdstirBanner(int bannerId) {
    callVoid(*this, "showAdstirBanner", "(I)V", bannerId);
}

void CommonFunction::hideAdstirBanner(int bannerId) {
    callVoid(*this, "hideAdstirBanner", "(I)V", bannerId);
}

void CommonFunction::initAdstirInterstitial(const char*, const std::vector<int>&) {}

void CommonFunction::createAdstirInterstitial(int) {}

void CommonFunction::showAdstirInterstitial(int) {}

void CommonFunction::initAdmobDFPBanner() {
    callVoid(*this, "initAdmobDFPBanner", "()V");
}

// These banners are keyed by the ad unit text instead of a number, and a null unit travels as
// empty text.
void CommonFunction::createAdmobDFPBanner(const char* adUnit, float x, float y, float width, float height,
                                          float screenWidth, float screenHeight, float glWidth,
                                          float glHeight) {
    callVoid(*this, "createAdmobDFPBanner", "(Ljava/lang/String;FFFFFFFF)V", adUnit, x, y, width, height,
             screenWidth, screenHeight, glWidth, glHeight);
}

void CommonFunction::showAdmobDFPBanner(const char* adUnit) {
    callVoid(*this, "showAdmobDFPBanner", "(Ljava/lang/String;)V", adUnit);
}

// Needs the same unit text as the creation; hideAllAdmobDFPBanner is the form that needs no key.
void CommonFunction::hideAdmobDFPBanner(const char* adUnit) {
    callVoid(*this, "hideAdmobDFPBanner", "(Ljava/lang/String;)V", adUnit);
}

void CommonFunction::hideAllAdmobDFPBanner() {
    callVoid(*this, "hideAllAdmobDFPBanner", "()V");
}

// Takes the nine arguments of createAdmobDFPBanner again, so a caller that moves a banner must
// also supply both sizes and not just the new x and y.
void CommonFunction::setAdmobDFPBannerPos(const char* adUnit, float x, float y, float width, float height,
                                          float screenWidth, float screenHeight, float glWidth,
                                          float glHeight) {
    callVoid(*this, "setAdmobDFPBannerPos", "(Ljava/lang/String;FFFFFFFF)V", adUnit, x, y, width, height,
             screenWidth, screenHeight, glWidth, glHeight);
}

/*
 * Keeps a platform web view in step with a scene node, the two linked by an integer id. Requests
 * go down through callHelper as static Java calls; reports come back through registered natives,
 * are queued for the main thread and find their node in the live map. init enters the node in that
 * map and registers the natives before it asks for the platform view, so an early report can be
 * delivered. Position and visibility are compared with the last values sent, and only changes
 * cross JNI.
 */
#include "engine/webview/WebView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/jni/JniHelper.h"

namespace engine {
namespace {

constexpr const char* kHelperClass = "com/zentravio/gameengine/WebViewHelper";

// The views alive, by id: an answer of the platform for a view that is gone finds nothing.
std::map<int, WebView*>& liveViews() {
    static std::map<int, WebView*> views;
    return views;
}

int g_lastId = 0;

// One static void method of the helper, with int, bool and text arguments.
template <typename... Args>
void callHelper(const char* name, const char* signature, const Args&... args) {
    JniMethodInfo info;
    // Without a Java environment or the method this returns quietly, so callers need no check of
    // their own.
    if (!JniHelper::getEnv() || !JniHelper::getStaticMethodInfo(info, kHelperClass, name, signature)) return;
    JNIEnv* env = info.env;
    std::vector<jvalue> values;
    std::vector<jstring> texts;
    // A text that cannot be converted cancels the call, yet the clean-up below still runs for the
    // references already made.
    bool complete = true;
    auto add = [&](const auto& arg) {
        jvalue value{};
        using Arg = std::decay_t<decltype(arg)>;
        if constexpr (std::is_same_v<Arg, bool>) {
            value.z = arg ? JNI_TRUE : JNI_FALSE;
        } else if constexpr (std::is_same_v<Arg, int>) {
            value.i = arg;
        } else {
            value.l = JniHelper::newString(env, arg);
            if (!value.l) complete = false;
            texts.push_back(static_cast<jstring>(value.l));
        }
        values.push_back(value);
    };
    (add(args), ...);
    if (complete) env->CallStaticVoidMethodA(info.classID, info.methodID, values.data());
    // A pending Java exception would make most later JNI calls illegal, so it is cleared before
    // control returns to the engine.
    JniHelper::clearException(env, name);
    for (jstring text : texts)
        if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(info.classID);
}

// The natives run on the platform's thread; the views belong to the main thread.
template <void (*Report)(int, const std::string&)>
void JNICALL reportFromPlatform(JNIEnv* env, jclass, jint id, jstring url) {
    // The jstring is valid only during this native call, so its text is copied out before the task
    // is queued.
    MainThreadQueue::post([id, url = JniHelper::jstringToString(env, url)] { Report(id, url); });
}

void registerNatives() {
    static JavaVM* registeredWith = nullptr;
    JNIEnv* env = JniHelper::getEnv();
    if (!env || registeredWith == JniHelper::getJavaVM()) return;
    jclass helper = JniHelper::findClass(env, kHelperClass);
    if (!helper) return;
    const JNINativeMethod natives[] = {
        {const_cast<char*>("shouldStartLoading"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&reportFromPlatform<&WebView::platformShouldStartLoading>)},
        {const_cast<char*>("didFinishLoading"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&reportFromPlatform<&WebView::platformDidFinishLoading>)},
        {const_cast<char*>("didFailLoading"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&reportFromPlatform<&WebView::platformDidFailLoading>)},
    };
    env->RegisterNatives(helper, natives, 3);
    // The VM is remembered only after success, so a failed registration is tried again by the next
    // view's init.
    if (!JniHelper::clearException(env, "registering the web view's natives"))
        registeredWith = JniHelper::getJavaVM();
    env->DeleteLocalRef(helper);
}

WebView* findView(int id) {
    auto found = liveViews().find(id);
    return found == liveViews().end() ? nullptr : found->second;
}

}  // namespace

WebView* WebView::create() {
    auto* view = new WebView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool WebView::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Ids start at 1, which leaves 0 to mark a node whose init failed before this point; the
    // destructor relies on that.
    id_ = ++g_lastId;
    liveViews()[id_] = this;
    registerNatives();
    callHelper("createWebView", "(I)V", id_);
    scheduleUpdate();
    return true;
}

WebView::~WebView() {
    if (id_ == 0) return;
    // Once the id is out of the map, a report still waiting in the queue finds no node and is
    // dropped.
    liveViews().erase(id_);
    callHelper("removeWebView", "(I)V", id_);
}

void WebView::loadURL(const std::string& url) {
    url_ = url;
    callHelper("loadUrl", "(ILjava/lang/String;)V", id_, url);
}

void WebView::reload() {
    callHelper("reload", "(I)V", id_);
}

void WebView::evaluateJS(const std::string& script) {
    callHelper("evaluateJS", "(ILjava/lang/String;)V", id_, script);
}

void WebView::setVisible(bool visible) {
    Node::setVisible(visible);
    syncWithPlatform();
}

void WebView::onEnter() {
    Node::onEnter();
    syncWithPlatform();
}

void WebView::onExit() {
    Node::onExit();
    syncWithPlatform();
}

void WebView::update(float) {
    // Nothing here is told when an ancestor moves or hides, so polling is what notices it.
    syncWithPlatform();
}

void WebView::syncWithPlatform() {
    bool shown = isRunning();
    for (const Node* node = this; node && shown; node = node->getParent())
        shown = node->isVisible();
    if (shown != shown_) {
        shown_ = shown;
        callHelper("setVisible", "(IZ)V", id_, shown);
    }
    Director* director = Director::getInstance();
    View* view = director->getView();
    // Off stage the last rectangle is kept, so a return to the same place sends none.
    if (!isRunning() || !view) return;
    Vec2 corners[] = {convertToWorldSpace({0, 0}),
                      convertToWorldSpace({getContentSize().width, getContentSize().height})};
    for (Vec2& corner : corners)
        corner = view->viewToFrame(director->convertToUI(corner));
    // The conversion flips y, hence the minimum and the absolute difference: corners (50, 300) and
    // (250, 200.4) give left 50, top 200, width 200, height 100. Rounding first also keeps most
    // sub-pixel drift from counting as a change.
    Rect rect(std::round(std::min(corners[0].x, corners[1].x)),
              std::round(std::min(corners[0].y, corners[1].y)),
              std::round(std::fabs(corners[1].x - corners[0].x)),
              std::round(std::fabs(corners[1].y - corners[0].y)));
    if (rect == screenRect_) return;
    screenRect_ = rect;
    callHelper("setWebViewRect", "(IIIII)V", id_, static_cast<int>(rect.origin.x),
               static_cast<int>(rect.origin.y), static_cast<int>(rect.size.width),
               static_cast<int>(rect.size.height));
}

void WebView::platformShouldStartLoading(int id, const std::string& url) {
    WebView* view = findView(id);
    if (!view) return;
    // The callback may drop the last other reference to the view; this one keeps it valid until
    // the function returns.
    RefPtr<WebView> keep(view);
    if (view->shouldStart_ && !view->shouldStart_(view, url)) return;
    callHelper("startLoading", "(ILjava/lang/String;)V", id, url);
}

void WebView::platformDidFinishLoading(int id, const std::string& url) {
    WebView* view = findView(id);
    if (!view || !view->didFinish_) return;
    RefPtr<WebView> keep(view);
    view->didFinish_(view, url);
}

void WebView::platformDidFailLoading(int id, const std::string& url) {
    WebView* view = findView(id);
    if (!view || !view->didFail_) return;
    RefPtr<WebView> keep(view);
    view->didFail_(view, url);
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

// A native web view laid over the game's surface, drawn by the platform's Java part (the class
// com.zentravio.gameengine.WebViewHelper) at the node's place, in frame pixels. It shows while the
// node is on stage and it and all its ancestors are visible. Every load, the first, a reload and a
// page's own navigation alike, is first put to the should-start callback, and only a yes lets the
// view load it; the finish and fail callbacks follow each load. The callbacks run on the main
// thread, never after the node is gone. Without a Java part the node keeps what it was asked and
// nothing answers.
class WebView : public Node {
public:
    // Whether the view may load the URL itself; without a callback every URL may load.
    using ShouldStartLoading = std::function<bool(WebView* view, const std::string& url)>;
    using LoadEvent = std::function<void(WebView* view, const std::string& url)>;

    static WebView* create();
    bool init() override;
    ~WebView() override;

    void loadURL(const std::string& url);
    void reload();
    void evaluateJS(const std::string& script);
    // The URL last asked of loadURL; empty until then.
    const std::string& getURL() const { return url_; }

    void setOnShouldStartLoading(ShouldStartLoading callback) { shouldStart_ = std::move(callback); }
    void setOnDidFinishLoading(LoadEvent callback) { didFinish_ = std::move(callback); }
    void setOnDidFailLoading(LoadEvent callback) { didFail_ = std::move(callback); }

    // The number the platform knows the view by.
    int getViewId() const { return id_; }
    // Whether the platform is told to show it, and where: (left, top, width, height) in frame
    // pixels, y down.
    bool isShownOnScreen() const { return shown_; }
    const Rect& getScreenRect() const { return screenRect_; }

    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // What the platform reports; the Java part's natives hand them here on the main thread.
    static void platformShouldStartLoading(int id, const std::string& url);
    static void platformDidFinishLoading(int id, const std::string& url);
    static void platformDidFailLoading(int id, const std::string& url);

private:
    WebView() = default;
    // Tells the platform where the view is and whether it shows, when either changed.
    void syncWithPlatform();

    int id_ = 0;
    std::string url_;
    bool shown_ = false;
    Rect screenRect_;
    ShouldStartLoading shouldStart_;
    LoadEvent didFinish_;
    LoadEvent didFail_;
};

}  // namespace engine

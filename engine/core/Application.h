#pragma once

#include <functional>
#include <string>

namespace engine {

// Device language codes as the platform reports them.
enum class LanguageType {
    ENGLISH = 0,
    CHINESE = 1,
    TRADITIONAL_CHINESE = 2,
    FRENCH = 3,
    ITALIAN = 4,
    GERMAN = 5,
    SPANISH = 6,
    DUTCH = 7,
    RUSSIAN = 8,
    KOREAN = 9,
    JAPANESE = 10,
    HUNGARIAN = 11,
    PORTUGUESE = 12,
    ARABIC = 13,
};

// The app's life cycle. The game derives from it; the host (desktop program or test driver)
// calls the hooks. Without a derived instance a plain one stands in.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Called once the surface exists, before the first frame.
    virtual bool applicationDidFinishLaunching() { return true; }
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Lets the app choose its surface before it is made.
    virtual void initSurfaceAttributes() {}

    LanguageType getCurrentLanguage() const;
    // ISO 639-1 code of the device language ("en", "ja", ...).
    std::string getCurrentLanguageCode() const;
    // Asks the platform to open a link; true when it did.
    bool openURL(const std::string& url);

    // Platform seams: the host sets the device language (tests too) and how links open.
    static void setDeviceLanguage(LanguageType language);
    static void setOpenURLHandler(std::function<bool(const std::string&)> handler);
};

}  // namespace engine

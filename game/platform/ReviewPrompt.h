#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/platform/PlatformClient.h"

// What the plug-in SDK's review prompt reports, on the main thread (see GameServicesListener).
// Each report does nothing unless the listener overrides it.
class ReviewPromptListener {
public:
    virtual void onReviewPromptDisplayed() {}
    virtual void onReviewRate() {}
    virtual void onReviewDecline() {}
    virtual void onReviewRemindLater() {}

protected:
    ~ReviewPromptListener() = default;
};

// The plug-in SDK's store-review prompt.
class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;

    // A RecordingReviewPrompt stands in until a real client is installed.
    static ReviewPrompt* getInstance();
    // Not owned; nullptr puts the stand-in back.
    static void setInstance(ReviewPrompt* client);

    virtual void init() = 0;
    // Not owned; nullptr silences the reports.
    virtual void setListener(ReviewPromptListener* listener) = 0;
    // With force the prompt shows even when the SDK's own rules would hold it back.
    virtual void show(bool force) = 0;
    virtual void reportSignificantEvent(bool force) = 0;
};

// Records every request and hands reports to the listener through the main-thread queue.
class RecordingReviewPrompt : public ReviewPrompt, public RecordingClient<ReviewPromptListener> {
public:
    void init() override;
    void setListener(ReviewPromptListener* listener) override;
    void show(bool force) override;
    void reportSignificantEvent(bool force) override;
};

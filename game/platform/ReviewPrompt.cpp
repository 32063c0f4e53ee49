#include "game/platform/ReviewPrompt.h"

ReviewPrompt* ReviewPrompt::getInstance() {
    return PlatformClient<ReviewPrompt, RecordingReviewPrompt>::get();
}

void ReviewPrompt::setInstance(ReviewPrompt* client) {
    PlatformClient<ReviewPrompt, RecordingReviewPrompt>::install(client);
}

void RecordingReviewPrompt::init() {
    record("init");
}

void RecordingReviewPrompt::setListener(ReviewPromptListener* listener) {
    // Adds no line to the recorded calls, which hold requests only.
    setRecordedListener(listener);
}

void RecordingReviewPrompt::show(bool force) {
    record("show", force);
}

void RecordingReviewPrompt::reportSignificantEvent(bool force) {
    record("reportSignificantEvent", force);
}

#include "game/platform/ReviewPrompt.h"

#include "engine/base/MainThreadQueue.h"

namespace {

RecordingReviewPrompt& standIn() {
    static RecordingReviewPrompt client;
    return client;
}

ReviewPrompt*& installed() {
    static ReviewPrompt* client = nullptr;
    return client;
}

}  // namespace

ReviewPrompt* ReviewPrompt::getInstance() {
    ReviewPrompt* client = installed();
    return client ? client : &standIn();
}

void ReviewPrompt::setInstance(ReviewPrompt* client) {
    installed() = client;
}

void RecordingReviewPrompt::init() {
    calls_.add("init");
}

void RecordingReviewPrompt::setListener(ReviewPromptListener* listener) {
    listener_ = listener;
}

void RecordingReviewPrompt::show(bool force) {
    calls_.add("show", force);
}

void RecordingReviewPrompt::reportSignificantEvent(bool force) {
    calls_.add("reportSignificantEvent", force);
}

void RecordingReviewPrompt::deliver(std::function<void(ReviewPromptListener&)> report) {
    engine::MainThreadQueue::post([this, report = std::move(report)] {
        if (listener_) report(*listener_);
    });
}

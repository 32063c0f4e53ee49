#pragma once

#include <cstdint>
#include <string>

// The game state's recurring stored forms, over DataManager: 64-bit counters as "%lld" text,
// indexed keys, and the tutorial status.

// The signed number at the start of the stored text; the default when nothing is stored. A text
// with no number there logs and loads as `unreadable`; a number past the int64 range logs and loads
// as the nearest limit.
int64_t loadStoredCounter(const std::string& key, int64_t defaultValue, int64_t unreadable);
// The same, with an unreadable text loading as the default, as if nothing were stored.
inline int64_t loadStoredCounter(const std::string& key, int64_t defaultValue) {
    return loadStoredCounter(key, defaultValue, defaultValue);
}
void saveStoredCounter(const std::string& key, int64_t value);

// "%s_[%d]" and "%s_[%d]_[%d]": the keys of the store's indexed entries.
std::string indexedKey(const char* base, int index);
std::string indexedKey(const char* base, int index, int second);

// The persisted tutorial status ("DATA_SAVE_TUTORIAL_STATUS"), 0 when none is stored; the tutorial
// is over from 20 on.
constexpr int kTutorialOver = 20;
int tutorialStatus();
void saveTutorialStatus(int status);
inline bool isTutorialOver() {
    return tutorialStatus() >= kTutorialOver;
}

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
// A stored amount that is never negative (the monster's HP and regeneration): a negative one, which
// only a damaged store holds, logs and loads as 0.
int64_t loadStoredAmount(const std::string& key);

// The stored int, for values that index tables or bound loops later on: one outside low..high
// (only a damaged store holds one) logs and loads as the nearest bound.
int32_t loadStoredInRange(const std::string& key, int32_t defaultValue, int32_t low, int32_t high);

// "%s_[%d]" and "%s_[%d]_[%d]": the keys of the store's indexed entries.
std::string indexedKey(const char* base, int index);
std::string indexedKey(const char* base, int index, int second);

// The tutorial's steps, as the status stores them. The Wait steps are where the tutorial dialog
// stores the status and closes for the player or the battle to act; each next step is stored by
// whoever saw that done. Plain ints, as stored and compared.
namespace TutorialStatus {
enum : int {
    Welcome = 0,
    MotherBaseIntro = 1,
    WaitKillChance = 2,
    SoldiersExploded = 3,
    CannonIntro = 4,
    CannonHowTo = 5,
    WaitCannonKill = 6,
    FirstKill = 7,
    WaitBuildBase = 8,
    BasesIntro = 9,
    RegenIntro = 10,
    WaitBaseAttack = 11,
    BaseAttacked = 12,
    WaitRepair = 13,
    AttackAgain = 14,
    WaitShootDown = 15,
    CommanderTip = 16,
    LeaveTip = 17,
    ThatsAll = 18,
    WaitFinish = 19,
    Finished = 20,
    Replicate = 21,
    DontLoseHope = 22,
    PostEnding = 23,
};
}  // namespace TutorialStatus

// The persisted tutorial status ("DATA_SAVE_TUTORIAL_STATUS"), 0 when none is stored; the tutorial
// is over from Finished on.
int tutorialStatus();
void saveTutorialStatus(int status);
inline bool isTutorialOver() {
    return tutorialStatus() >= TutorialStatus::Finished;
}

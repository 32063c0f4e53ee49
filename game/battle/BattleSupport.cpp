/*
 * Small helpers for the battle code: the stored tutorial status, the device language, one-shot
 * sounds and frame animations built from picture files.
 */
#include "game/battle/BattleSupport.h"

#include "engine/actions/Animation.h"
#include "engine/core/Application.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"

namespace battle {

// With nothing stored the status reads as 0, the start of the tutorial.
int tutorialStatus() {
    return DataManager::getInstance()->loadData("DATA_SAVE_TUTORIAL_STATUS", 0);
}

void saveTutorialStatus(int status) {
    DataManager::getInstance()->saveData("DATA_SAVE_TUTORIAL_STATUS", status);
}

bool isJapaneseDevice() {
    return engine::Application::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE;
}

void playSfx(const std::string& file) {
    AudioManager::getInstance()->playSfx(file, false);
}

// delay is the time per picture, so four files at 0.25 last 1 s; restore asks for the original
// picture once the animation ends.
engine::Animation* animationOf(const std::vector<std::string>& files, float delay, bool restore) {
    engine::Animation* animation = engine::Animation::create();
    for (const std::string& file : files)
        animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(restore);
    return animation;
}

}  // namespace battle

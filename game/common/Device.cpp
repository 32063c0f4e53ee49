/*
 * Compares the engine's current language with Japanese, asking afresh on each call.
 */
#include "game/common/Device.h"

#include "engine/core/Application.h"

bool isJapaneseDevice() {
    return engine::Application::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE;
}

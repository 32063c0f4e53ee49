#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/FileAccess.h"
#include "game/services/AudioManager.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace bases_test {

using game_test::kFrame;
using game_test::LogCapture;
using game_test::storedValues;
using game_test::writtenSince;

// The rows and the base dialog on the real battlefield, ticked by its owner every frame once it
// is built, with a loaded Game and the sounds the rows and the dialog play as files of the
// temporary folder (null audio, 10 s each, so the effects a test plays stay listed).
class BasesTest : public game_test::BattlefieldFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        BattlefieldFixture::start(options);
        tickOnBuild_ = true;
        writeSounds();
    }

    // The effects played since the last call, oldest first, without the folder.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> names;
        for (const AudioManager::Effect& effect : AudioManager::getInstance()->getEffects())
            names.push_back(effect.file.substr(effect.file.rfind('/') + 1));
        AudioManager::getInstance()->stopAll();
        return names;
    }

    // The owner's attack sum of the last tick: the mother base's and the rows'.
    int64_t attackSum() { return game().battlePower; }

private:
    void writeSounds() {
        const std::string dir = driver_->tempDir() + "/sounds/SFX/";
        engine::FileAccess::createDirectory(dir);
        for (const char* name :
             {"menu_in_out", "add_base", "build_repair_base", "purchase_fail", "explosion_small"})
            engine::FileAccess::writeDataToFile(std::vector<uint8_t>(16000 * 10, 0), dir + name + ".mp3");
        engine::FileAccess::addSearchPath(driver_->tempDir());
    }
};

}  // namespace bases_test

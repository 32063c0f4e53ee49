#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Scene.h"

namespace engine {
class MenuItem;
class Ref;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine
class AdsManager;

// The victory screen, pushed over the main scene after each kill: the frozen battle frame under a
// blackout, a result panel with six rows about the battle just won, a screenshot share with the
// screenshot-bonus badge, and the victory music. Its close button returns to the battle, stores
// the baselines the next victory screen counts the battle from and, after the tenth monster,
// opens the ending.
class KillBossScene : public engine::Layer {
public:
    static constexpr int kRows = 6;
    static constexpr int kMonsterTypes = 10;

    // A scene holding a new victory screen over `capture`, a render of the battle (rows bottom
    // first). `shareCooldown`: the main scene's seconds left before a share earns the screenshot
    // bonus again; the badge shows only when none are left.
    static engine::Scene* scene(engine::Texture2D* capture, float shareCooldown);

    bool init() override;
    void update(float dt) override;
    void loadSp(engine::Texture2D* texture);
    void initScene();
    void initDesc();
    // The game's number text, as the main scene shows its numbers.
    static std::string GetStringByComment(int64_t value);
    void cancelBtnCallback(engine::Ref* sender);
    virtual void gotoMain();
    // Captures the screen as it is drawn next and shares the picture.
    void captureBtnCallback(engine::Ref* sender);
    // Shares the captured picture; a failed capture shares nothing.
    void shareCapscreen(bool succeeded, const std::string& outputFile);
    // The share after a render texture was saved, which no flow of the game reaches: whatever was
    // saved, it shares "Result.png" of the writable path with this battle's casualties, and lets
    // the game go on (Game::dialogOpen cleared).
    void saveFileComplete(engine::RenderTexture* renderTexture, const std::string& fileName);

    engine::Sprite* capturedSprite = nullptr;
    std::string captions[kRows];
    std::string values[kRows];
    // By monster type 1..10 at index type - 1.
    std::string monsterNames[kMonsterTypes];
    AdsManager* adsManager = nullptr;
    int64_t battleCasualties = 0;

    float shareCooldown = 0;
    // The groups that slide in, and what the player presses on them.
    engine::Node* titleGroup = nullptr;
    engine::Node* resultGroup = nullptr;
    engine::MenuItem* closeButton = nullptr;
    engine::MenuItem* shareButton = nullptr;
    engine::Sprite* bonusBadge = nullptr;

private:
    bool left = false;
};

#pragma once

namespace engine {
class Texture2D;
}  // namespace engine
class TouchableLayer;

// What the battle asks of the scene it runs in: the battle's one way up. The main scene implements
// it and hands it to the battle view, which passes it on to the battlefield's owner and from there
// to the monster and, as their BaseDialogOwner's answers, to the rows. Game's request flags stay
// where the game's rules use them as requests (Game.h names each one's writer and consumer).
class BattleOwner {
public:
    // Hears every touch the battle view's scroll view takes; null, none does.
    virtual TouchableLayer* touchLayer() = 0;
    // Every scroll of the battle view restarts the main scene's idle timer.
    virtual void resetRestTimer() = 0;
    // By the main scene's copy of the tutorial status (20 or more).
    virtual bool isTutorialFinished() const = 0;
    // The tutorial has just ended: status 19 became 20.
    virtual void PrepareDialogAds() = 0;
    // While the rest popup is up the rows' toggles ignore presses.
    virtual bool isRestPopupShown() const = 0;
    // One second after a kill: the victory screen over the captured battlefield.
    virtual void pushVictoryScreen(engine::Texture2D* capture) = 0;

protected:
    ~BattleOwner() = default;
};

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "game/bases/PopUpDialogForLayer.h"

namespace engine {
class Animation;
class Event;
class Layer;
class Ref;
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine
class BattleOwner;
class BossAI;
class CharAI;
class ForwardBaseRow;
class Level1;
class Level2;
class Level3;
class Level4;
class Level5;
class Level6;
class Level7;
class Level8;
class Level9;
class Level10;
class MainLayer;
class PagedScrollView;
class SpecialUnitManager;

// The battlefield's owner: the monster, the mother base (row 0), the nine forward-base rows, the
// top wall (row 10), the base dialog, the two soldier pools and the super hero. Its update is
// the battle tick, once a frame from the battle view: the attack-power sum, soldier spawns and
// depths, the kill, the fireball sparkles and the rows' damage, a requested base dialog, the
// mega-cannon shot, the hero, the tutorial's battle hooks, then the damage and income ticks. It
// also routes the battlefield's touches and throws the monster's fireballs every 60 to 119 s.
//
// The ticks fire on the first frame that begins with their 0.1 s countdown at or below zero:
// every eighth frame at 60 frames a second. Each damage tick deals attack power x morale factor
// tenths of HP and each income tick pays twice that in tenths of a point; the first damage tick
// after a new monster deals nothing.
//
// The battle view makes one for its owner (the main scene) with init, which publishes it
// (getInstance) until it is destroyed, and builds it on its battle layer with addLayerByScene, once:
// a second init or build is refused with a log line, as remaking the pieces would free what live
// nodes still call into. Soldier operations live in SoldierPools.cpp. Main thread only.
//
// Lifetimes, the one rule for every call-back of the battle: a call-back never outlives what it
// calls into, because whatever goes first stops the call-backs into it. Every action, schedule, menu
// item and listener that calls into a battle object (this owner, the rows, the top wall, the mother
// base, the monster, the soldiers' records, the hero, the dialog, the battle view) runs on a node
// under a root that the object's owner retains: the battle layer here, the dialog's rootNode for the
// dialog, the battle view's rootNode for the view; a node taken off its root, as a killed monster's
// are, is held by its object alone and goes with it. An owner that goes cleans its root up before it
// frees anything it owns: every action, schedule and touch listener below the root stops, and what
// the scene still holds stays on screen, inert. So a new call-back goes on a node under the root of
// what it calls into, never on a node that something else keeps alive. Holding the root also keeps
// the raw node pointers of the pieces valid.
//
// The rule has a mechanism behind it: each of those objects (and the main scene) keeps an
// engine::Lifeline and hands out every call-back through its guard, so one that would break the
// rule (a piece gone while its call-back still waits on a node that lives on) does nothing but
// log a line naming the piece, where it would otherwise run into freed memory.
class LayerManager final : public BaseDialogOwner {
public:
    static constexpr int kFieldSoldiers = 600;
    static constexpr int kBaseSoldiers = 500;
    static constexpr float kTickPeriod = 0.1f;

    explicit LayerManager(BattleOwner& owner);
    ~LayerManager();
    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;

    // The instance init published, or null; a destroyed owner unpublishes itself.
    static LayerManager* getInstance();

    // --- life cycle and frame (LayerManager.cpp) ------------------------------------------------
    void init();
    void addLayerByScene(engine::Layer* battleLayer);
    // Not owned; the sparkles read the visible top from it.
    void AddScrollViewForPos(PagedScrollView* view) { scrollView = view; }
    void update(float dt);

    // --- the monster ---------------------------------------------------------------------------
    void AddBossByLv(int monsterNumber);
    // The kill: soldiers react, the stage and the monster number grow and are saved. The battle
    // view brings the next monster in the same frame.
    void KilledBoss();
    // One step of the monster's attack schedule; with the tutorial over it always schedules the
    // next, even when it finds the monster dead.
    void randBossAttackOrShieldCallBack(engine::Ref* sender);
    void hitProcess(float dt);
    void coinProcess(float dt);
    void HitBossProcessCallBack(engine::Ref* sender) { hitEnabled = true; }
    void updatePowerProcessCallBack(engine::Ref* sender) { coinEnabled = true; }
    // The sparkles of a shot-down fireball (fromMonster false) or of a cannon shot that damaged
    // (damageShot) or killed the monster.
    void createPTSeffect(bool damageShot, bool fromMonster);
    void ptsEffectCollitionCallback(engine::Ref* sender, engine::Sprite* sprite, int index);
    void removeSpriteCallBack(engine::Ref* sender, engine::Sprite* sprite);

    // --- rows and the mother base ---------------------------------------------------------------
    void getScore();
    void EnableCatByLv();
    void updateLayerInfo() override;
    void changeCannonByLevel(int cannonType) override;
    bool isRestPopupShown() const override;
    float GetCannonSizeH() const;
    float GetCannonSizeW() const;
    void setTouchEnable(bool enable);
    void disableCategoryByLayer(bool sound);
    // Row n = 1..9, or null.
    ForwardBaseRow* row(int n) const;

    // --- soldiers (SoldierPools.cpp) ------------------------------------------------------------
    int GetTotalForwardAdded() const;
    int GetCategory(int r) const;
    engine::Vec2 GetLayerPoint(int row) const;
    void CreateLayerCharByUpdate(float dt);
    void CreateMainLayerCharCallback(engine::Ref* sender);
    void StatusCharMoveCallback(engine::Ref* sender, int parity);
    void changeCharPosZ();
    void resumeAllCharAI();
    static void removeChar(engine::Sprite* sprite);

    // --- touch and the hero -----------------------------------------------------------------------
    // offsetY is the battle view's vertical scroll offset. Always true.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event, float offsetY);
    void onTouchMoved(engine::Touch* touch, engine::Event* event, float offsetY);
    void onTouchEnded(engine::Touch* touch, engine::Event* event, float offsetY);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event, float offsetY);
    void addSpUnit(int type, float delay);

    // --- the rules, in the game's single precision (morale by Game::moraleFactorOf) -------------
    // Tenths of HP one damage tick deals.
    static int64_t damageOfTick(int64_t power, int32_t morale);
    // Tenths of a point one income tick pays.
    static int64_t incomeOfTick(int64_t power, int32_t morale, int64_t multiplier);
    // Row spawns a second for that many visible bases: the tenth, rounded up, up to 300.
    static int spawnPassesFor(int bases);
    // Seconds between the mother base's soldiers, at least 0.05.
    static float motherSpawnInterval(int64_t power, int32_t stage);
    // The hero's final blow in points: per-tap damage x combo x (1 + combo / 100).
    static int64_t finalBlowOf(int64_t perTap, int32_t combo);

    // What every soldier of a type looks like: its walk cycle, and the picture it starts on (null
    // when the file is missing). Loaded once for the battlefield, not at every spawn.
    struct SoldierLook {
        engine::RefPtr<engine::Animation> walk;
        engine::RefPtr<engine::Texture2D> still;
    };
    static SoldierLook loadSoldierLook(int type);
    const SoldierLook& soldierLook(int type);

    std::unique_ptr<BossAI> bossAI;
    std::unique_ptr<SpecialUnitManager> spUnitManager;
    std::vector<std::unique_ptr<CharAI>> fieldSoldiers;
    std::vector<std::unique_ptr<CharAI>> baseSoldiers;
    std::unique_ptr<PopUpDialogForLayer> popUpDialog;
    bool tutorialAttackScheduled = false;
    bool bossKilled = false;
    PagedScrollView* scrollView = nullptr;
    std::unique_ptr<MainLayer> mainLayer;
    std::unique_ptr<Level1> level1;
    std::unique_ptr<Level2> level2;
    std::unique_ptr<Level3> level3;
    std::unique_ptr<Level4> level4;
    std::unique_ptr<Level5> level5;
    std::unique_ptr<Level6> level6;
    std::unique_ptr<Level7> level7;
    std::unique_ptr<Level8> level8;
    std::unique_ptr<Level9> level9;
    std::unique_ptr<Level10> topWall;
    engine::RefPtr<engine::Layer> battleLayer;
    bool skipNextHit = false;
    float spawnCountdown = 0;
    bool battleLoopsStarted = false;
    bool attackScheduleStarted = false;
    bool hitEnabled = false;
    float hitCountdown = kTickPeriod;
    bool coinEnabled = false;
    float coinCountdown = kTickPeriod;

private:
    void startBattleLoops();
    void scheduleMonsterAttack(float delay);
    void buildSoldierPools();
    void tutorialHooks();
    // The first free field record at or below the stage's scan limit, or -1.
    int freeFieldSoldier() const;
    void spawnFieldSoldier(int index, int type, engine::Vec2 point, int row);
    engine::Sprite* addSparkle(engine::Vec2 at, int distance, engine::Vec2* burst) const;
    engine::Vec2 visibleTopFor(const engine::Sprite* sparkle, float offsetY) const;

    std::array<ForwardBaseRow*, 9> rows_{};
    std::map<int, SoldierLook> soldierLooks_;
    BattleOwner& owner_;
    // Guards every call-back this owner hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"the battlefield's owner"};
};

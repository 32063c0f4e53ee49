#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/core/Menu.h"
#include "game/app/Listeners.h"
#include "game/battle/BattleOwner.h"
#include "game/ui/PagedScrollView.h"

namespace engine {
class Label;
class Node;
class ProgressBar;
class Ref;
class Scene;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine
class AdsManager;
class GameNode;
class OptionDialog;
class RecordDialog;
class SpecialUnitOpening;
class TutorialDialog;

// The main scene: the game's one battle screen (the name is historic). It builds the battle view
// and through it the battlefield, owns the tutorial, record and options dialogs, the HUD, the main
// menu, the mega-cannon cut-in and the hero's cut-in, and runs the game's one per-frame update,
// which drives everything on the battlefield. Built once per process by the opening story; the
// victory screen and the ending are pushed over it and popped.
//
// It is the battle's owner (BattleOwner): the battle view and the battlefield ask it what they
// need of the scene. getInstance answers the live main scene, from the start of its set-up.
//
// The construction (TitleScene.cpp), the per-frame update with the HUD refresh (TitleSceneFrame.cpp),
// the morale tick (TitleSceneMorale.cpp), the cut-in (TitleSceneCutIn.cpp), the tutorial driver
// (TitleSceneTutorial.cpp) and the hero button with its recharge (TitleSceneHero.cpp) each have a
// file. Main thread only.
class TitleScene : public TouchableLayer,
                   public SocialShareListener,
                   public StoreReviewListener,
                   public BattleOwner {
public:
    // A scene holding a new main scene, or the bare scene when the set-up fails.
    static engine::Scene* scene();
    static TitleScene* getInstance();

    TitleScene();
    ~TitleScene() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // BattleOwner.
    TouchableLayer* touchLayer() override { return this; }
    void resetRestTimer() override { restTimer = 0; }
    bool isTutorialFinished() const override { return tutorialStatus >= 20; }
    void PrepareDialogAds() override;
    bool isRestPopupShown() const override { return restDialog != nullptr; }
    void pushVictoryScreen(engine::Texture2D* capture) override;

    // SocialShareListener, StoreReviewListener (TitleSceneSocial.cpp).
    void onSocialShareSuccess() override;
    void onSocialShareFailed() override {}
    void onStoreReviewSuccess() override;
    void onStoreReviewFailed() override {}

    float getTimerScreenCaptureCourt() const { return captureCooldown; }
    // Decimal digits with "," between groups of three from the right.
    static std::string GetStringByScore(long long value);

    // --- construction (TitleScene.cpp) ---------------------------------------------------------
    void Loading();
    void LoadingCallback(engine::Ref* sender);
    void initNeededPower();

    // --- buttons ---------------------------------------------------------------------------------
    void nullbtnCallback(engine::Ref* sender) {}
    void focusBtnCallback(engine::Ref* sender);
    void MoveToBottomBtnCallback(engine::Ref* sender);
    void MoveToTopBtnCallback(engine::Ref* sender);
    void recordBtnCallback(engine::Ref* sender);
    void optionBtnCallback(engine::Ref* sender);
    void removeLabelCallBack(engine::Node* label);
    void removeSpriteCallBack(engine::Node* sprite);
    void blankCallback(engine::Ref* sender) {}
    void btnEmptyCallBack(engine::Ref* sender) {}

    // --- handlers no button or view of this game is bound to (TitleScene.cpp) -------------------
    // The tabs between a my-page view, a to-do view and the battle: those views are never built,
    // so there is nothing to switch.
    void myPageBtnCallback(engine::Ref* sender) {}
    void toDoListBtnCallback(engine::Ref* sender) {}
    void GameBtnCallback(engine::Ref* sender) {}
    // The ad manager's more-apps page, over the scene.
    void moreAppsBtnCallback(engine::Ref* sender);
    // The leaderboard "score_ranking", or a sign-in first.
    void gameCenterBtnCallback(engine::Ref* sender);
    void achievementBtnCallback(engine::Ref* sender) {}
    void signInBtnCallback(engine::Ref* sender) {}
    void signOutBtnCallback(engine::Ref* sender) {}
    // The rest popup's close button: hides the popup and lets go of it.
    void dialogAdsRestCloseBtnCallback(engine::Ref* sender);
    // The back key's release: taken, and nothing follows.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) {}

    // --- the frame (TitleSceneFrame.cpp) -------------------------------------------------------
    void BossHpProress();
    void SaveBossHpProcess();
    void setWarningEnable(bool on);
    // min + (max - min) x a draw of the process-wide random source over 2^31.
    static float fgRangeRand(float min, float max);
    // Replays the time away once per return, when the tutorial is over (TitleSceneCatchUp.cpp).
    void checkSaveProcress();

    // --- share, rate-us, the sound switch and promotions (TitleSceneSocial.cpp) -------------------
    // The screenshot button and the record dialog's share: captures the screen, then shares.
    void tweetBtnCallback(engine::Ref* sender);
    void shareCapscreen(bool succeeded, const std::string& file);
    void initAppiraterDialog();
    void showAppiraterDialog();
    void hideAppiraterDialog();
    void rateItBtnCallback(engine::Ref* sender);
    void cancelRateBtnCallback(engine::Ref* sender);
    // The social button: the maker's social-media page.
    void applipromotionBtnCallback(engine::Ref* sender);
    void soundBtnCallback(engine::Ref* sender);
    // The other-app promotion, its buttons and banner, and the share without a capture: nothing in
    // this game shows or calls them.
    void showZQAds() {}
    void btnZQAdsCallBack(engine::Ref* sender) {}
    void btnZQAdsCloseCallBack(engine::Ref* sender) {}
    void adadTouchCallback(engine::Ref* sender) {}
    void shareBtnCallback(engine::Ref* sender);

    // --- morale (TitleSceneMorale.cpp) ---------------------------------------------------------
    void MoraleAddSpeedCallback(engine::Ref* sender);
    // The morale icon and bar for Game::morale.
    void showMorale();
    static engine::Color3B myLabelColor(int morale);

    // --- the mega-cannon cut-in (TitleSceneCutIn.cpp) -------------------------------------------
    void Fire();

    // --- the tutorial (TitleSceneTutorial.cpp) -------------------------------------------------
    void TutorialProcess();

    // --- the hero button and its recharge (TitleSceneHero.cpp) ----------------------------------
    void spUnitInit();
    void spUnitBtnCallBack(engine::Ref* sender);
    void showSPUnitDialog();
    void hideSPUnitDialog();
    void btnCloseSpUnit(engine::Ref* sender);
    void btnCallSpUnit(engine::Ref* sender);
    void callSpUnit();
    // Every frame: starts the countdown while fewer than 20 calls are held and ticks it.
    void spUnitprocess(float dt);
    // One second of the countdown.
    void unitTimeCourtCallback(engine::Ref* sender);
    // Both looks of the hero button.
    void setHeroButtonImage(const std::string& file);

    std::unique_ptr<GameNode> gameNode;
    std::unique_ptr<TutorialDialog> tutorialDialog;
    std::unique_ptr<RecordDialog> recordDialog;
    std::unique_ptr<OptionDialog> optionDialog;
    std::unique_ptr<SpecialUnitOpening> spUnitOpening;
    AdsManager* adsManager = nullptr;
    // The rest popup; nothing shows one, so it stays null.
    engine::Node* restDialog = nullptr;
    engine::MenuItem* topBar = nullptr;
    engine::Sprite* ptsGlow = nullptr;
    engine::Sprite* warningGlowLeft = nullptr;
    engine::Sprite* warningGlowRight = nullptr;
    engine::Sprite* warningGlowTop = nullptr;
    engine::Sprite* warningGlowBottom = nullptr;
    engine::ProgressBar* moraleBar = nullptr;
    engine::Sprite* moraleIcon = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* ptsLabel = nullptr;
    engine::Label* attackLabel = nullptr;
    engine::Sprite* underPoweredBadge = nullptr;
    engine::Menu* mainMenu = nullptr;
    engine::MenuItem* focusButton = nullptr;
    engine::MenuItem* backToBottomButton = nullptr;
    engine::MenuItem* backToTopButton = nullptr;
    engine::MenuItem* socialButton = nullptr;
    // Never placed in the scene, so held here.
    engine::RefPtr<engine::MenuItemImage> soundButton;
    engine::Sprite* captureBadge = nullptr;
    // The rate-us dialog: a blackout and a tap catcher over the whole screen, and its window.
    engine::Node* rateDialogRoot = nullptr;
    engine::Node* rateDialogWindow = nullptr;
    // Seconds until the share bonus is available again; 0 or less, it is.
    float captureCooldown = 0;
    engine::Sprite* bossHpFrame = nullptr;
    // The picture bossHpFrame was last given: the frame sets it again only when it changes, sparing a
    // file search per frame.
    std::string bossHpFramePicture = "UI/monster_hp_frame_mini.png";
    engine::ProgressBar* bossHpBar = nullptr;
    engine::Node* cutInLayer = nullptr;
    engine::Sprite* cutInKey = nullptr;
    engine::Sprite* cutInTitle = nullptr;
    engine::Sprite* cutInMain = nullptr;
    bool cutInStarted = false;
    int64_t neededPower[10] = {};
    engine::Sprite* tapFinger = nullptr;
    engine::Node* heroNode = nullptr;
    engine::Menu* heroMenu = nullptr;
    engine::MenuItemImage* heroButton = nullptr;
    engine::Sprite* heroGlow = nullptr;
    engine::Label* heroCountLabel = nullptr;
    engine::Sprite* heroRechargeFrame = nullptr;
    engine::Label* heroTimeLabel = nullptr;
    bool heroTicking = false;
    // Seconds to the next tick of the countdown.
    float heroTickTimer = 0;
    // The hero-use dialog: a blackout that takes every tap, and its window; null while closed.
    engine::ui::Button* heroDialog = nullptr;
    engine::Sprite* heroDialogWindow = nullptr;
    int32_t tutorialStatus = 0;
    float saveTimer = 5;
    bool loading = false;
    float loadingDotTimer = 0;
    int32_t loadingDots = 1;
    engine::Label* loadingLabel = nullptr;
    engine::Sprite* splashSprite = nullptr;
    bool bgmLoopStarted = false;
    bool firstStart = true;
    int32_t adsLaunchCount = 0;
    bool adsClicked = false;
    // Seconds left of the countdown PrepareDialogAds starts; nothing reads it.
    float dialogAdsCountdown = -1;
    float restTimer = 0;
    // The view went to the top for tutorial status 2, once per build.
    bool tutorialScrolledToTop = false;

private:
    engine::MenuItem* screenshotButton_ = nullptr;

    // The set-up's steps, in the order init runs them (TitleScene.cpp).
    bool startBattleMusic();
    void buildBattleView();
    void buildDialogs();
    void buildHud();
    void buildMenu(bool soundOn);
    void buildCaptureBadge();
    void buildBossHpBar();
    void buildCutInLayer();
    void buildTapFinger();
    void buildHeroCutIn();
    void listenToTouchesAndKeys();
    void countThisLaunch();
    // The frame's steps, in the order update runs them (TitleSceneFrame.cpp).
    void takeInputUnlessADialogIsOpen();
    void showTheMonsterWarnings();
    void startTheCutInWhenAsked();
    void refreshScoreLabels();
    void refreshUnderPoweredBadge();
    void shakeTheView(float dt);
    void refreshScrollButtons();
    void lookAtAMonsterKilledByTheCannon();
    void runTheShareCooldown(float dt);
    void animateTheLoadingText(float dt);
    void updateTheRecordDialog();
    void keepTheBattleMusicPlaying();
    void saveEveryFewSeconds(float dt);
    void openTheRateDialogWhenAsked();
    // The HUD's steps, in the order buildHud runs them.
    void buildSideWarningGlows();
    void buildTopBar();
    void buildPointsGlow();
    void buildTopAndBottomWarningGlows();
    void buildMoraleGauge();
    void buildScoreLabels(bool japanese);
    void buildAttackPowerLabels(bool japanese);
    engine::Label* hudLabel(const std::string& text, float size, const engine::Color3B& colour) const;
    // A number pop-up on the HUD, removed by its own actions.
    engine::Label* popUpNumber(const std::string& text, const char* charMap, int cellWidth, int cellHeight,
                               engine::Vec2 at, engine::Vec2 anchor, float delay, bool fadeIn,
                               engine::Vec2 to, float moveTime, float ease);
    void startFingerHint(engine::Vec2 from, float scaleX, float wait, engine::Vec2 to, int32_t subStep);
    void glideFinger(engine::Vec2 to);
    void fingerHints(int status);
    // Guards every call-back this scene hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"the main scene"};
};

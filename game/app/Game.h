#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/app/GameMode.h"
#include "game/platform/GameServices.h"
#include "game/platform/ReviewPrompt.h"
#include "game/platform/SocialLogin.h"

namespace engine {
class Node;
template <typename T>
class Singleton;
}  // namespace engine
class CommonListener;
class Trillion;
class GameCenterListener;
class SocialShareListener;
class StoreReviewListener;

// The one game-state record: the player's progress, the one-shot requests by which the battle
// objects, dialogs and main scene talk to each other, the fonts and screen metrics of every layout.
// Each request names its writers and its one consumer ("request:"); nothing else may read a
// request as a way up the layering.
// Points (score, totalScore, addCoin) count tenths; battlePower and repairCost count whole points.
// Main thread only.
//
// It is also the game's one listener of the plug-in SDK's clients and of the Java part's common
// callback, and passes what they report on to the game's own listeners (game/app/Listeners.h).
class Game final : public SocialLoginListener, public GameServicesListener, public ReviewPromptListener {
public:
    // Created on first use, after the design resolution is set: creation fixes the screen metrics,
    // seeds the random source with the current time and clears the bridge's common callback.
    static Game* getInstance();
    // The next getInstance creates a fresh record.
    static void destroyInstance();

    // The start-up of the platform's services, once per process (a second call returns at once):
    // the SDK's clients, the bridge's share set-up, the device registration (with the listener that
    // switches on the ad manager's dialog ads when its reply asks for them), the ad networks by
    // region and language, the common callback, the idle-score module with its credit for the
    // time away, and last every persisted value (initData). The application's launch calls it
    // right after creating the record.
    void init();
    // Credits the idle-score module for the time away, an hour at a time, then saves it.
    void calcTrillionAfterSleep();
    // On leaving the app: the periodic save and, once the tutorial is over, the time of leaving, the
    // time-away notifications and the times at which the return spends missiles and lets the
    // monster hit rows, all on file in one commit (GameDeparture.cpp).
    void saveData();

    // Loads every persisted member; on the first launch ever it also stamps the start time.
    void initData();
    // Saves the counters that move during battle; every 5 s of battle and on leaving the app.
    void SaveProcess();
    // On return to the foreground: once the tutorial is over, the time away is replayed once more.
    void loadData();
    // Adds to the score and the total, each stopping at the largest int64, and marks the point
    // milestones. Saves only the milestone flags; the next SaveProcess saves the points.
    void addCoin(long long amount);
    // Rows 1 to 10 with a base that still produces, in ascending order: the rows the time away
    // fights over.
    std::vector<int> activeRows() const;
    // The attack power the time away is played at: a negative one (only a damaged store gives one)
    // logs and plays as 0.
    int64_t awayAttackPower() const;
    // What morale multiplies the attack power by, in whole tenths: 50..59 percent give 0.5.
    float moraleFactor() const { return moraleFactorOf(morale); }
    // The same for any morale: its tens as tenths (125 gives 1.2).
    static float moraleFactorOf(int32_t morale) { return static_cast<float>(morale / 10) / 10.0f; }
    // The score and the total, for a gain that should not wait for the next SaveProcess.
    void saveScores();

    void setMode(GameMode value);
    GameMode getMode() const { return mode; }
    bool isDebugMode() const { return mode == GameMode::Debug || mode == GameMode::DebugAndCheat; }
    bool isCheatMode() const { return mode == GameMode::Cheat || mode == GameMode::DebugAndCheat; }
    bool isHintMode() const { return mode == GameMode::Hint; }

    // "ja" for Japanese, "cn" for the engine's Chinese (code 1) only, else "en".
    std::string getLanguage() const;
    // name + "_jp.png" on Japanese devices, name + ".png" elsewhere.
    std::string changeImageByLanguage(const std::string& name) const;
    // True when the screen is less tall than 16:9.
    bool checkScreenSize() const;

    // Top-right corner of the visible area (visible origin + visible size), in design units.
    static engine::Size SCREEN_SIZE;
    static engine::Vec2 SCREEN_CENTER;
    static engine::Size SCREEN_BASE_SIZE;
    // The GL view's frame, in pixels.
    static engine::Size SCREEN_GL_SIZE;
    // The point milestones in tenths (1 million, 1 billion, 1 trillion points): coinShown[k] marks
    // the score's passing COIN_MILESTONES[k].
    static constexpr int64_t COIN_MILESTONES[3] = {10'000'000, 10'000'000'000, 10'000'000'000'000};

    // A shot of the mega cannon passes through five of these. The twentieth tap on the mother base
    // sets cannonOpenTime, cannonCutIn (only for an opening's first shot) and cannonBusy; the main
    // scene's next frame sees cannonCutIn and plays the cut-in, which reads cannonOpenTime. The
    // cut-in's end clears cannonCutIn, and the mother base opens in that same frame. The shot sets
    // cannonFired when it reaches the monster (a bullet as it leaves, a beam 1.0 s later), and the
    // battle tick of that same frame applies it. shakeTime is set 0.1 s after the first shot leaves
    // and as each later one leaves, and the main scene's frame runs it down from that same frame;
    // cannonBusy holds until the base has closed. What a tap writes is read in the next frame, what
    // an action writes in the same one: the director runs the actions before the frame's updates.

    // The idle-score module, made by init.
    std::unique_ptr<Trillion> trillion;
    // Category whose base dialog opens on the next battle tick; -1 none. Request: written by the
    // mother base and the rows with popupItem and its companions, consumed by LayerManager::update.
    int32_t popupRequest = -1;
    // True while that overlay is up.
    bool killBossShown = false;
    bool optionShown = false;
    bool recordShown = false;
    bool rateDialogShown = false;
    bool basePopupShown = false;
    bool heroOpeningShown = false;
    bool endingShown = false;
    // [n][k]: upgrade k + 1 of category n is bought; row 0 is not used.
    bool upgradeBought[11][3] = {};
    // Item the base dialog opens on: 0 build, add or repair; 1..3 upgrade k.
    int32_t popupItem = 0;
    // [0] mother-base level 0..3, [1..9] bases in row n, [10] not used.
    int32_t baseLevel[11] = {};
    // Battlefield categories opened, 1..10.
    int32_t enableLevel = 1;
    // The current monster, 1-based.
    int32_t bossLevel = 1;
    int32_t cannonSizeLevel = 1;
    // Auto-defence missiles in stock, 0..10.
    int32_t defenseLevel = 0;
    // A modal dialog or a tutorial pause is up.
    bool dialogOpen = false;
    bool enemyOnScreen = false;
    // Request: the mother base asks for the mega-cannon cut-in; the main scene's frame plays it.
    bool cannonCutIn = false;
    // Request: the mother base's shot has reached the monster; LayerManager::update applies it.
    bool cannonFired = false;
    bool popupItemUnlocked = false;
    bool popupMissileItem = false;
    bool popupItemBought = false;
    // False until the catch-up of the last time away has run. Request: cleared by loadData and by
    // leaving the app, consumed by the main scene's catch-up.
    bool offlineCatchUpDone = true;
    // True during the first launch ever.
    bool firstStartGame = true;
    // Request: the monster's arrival (the third) asks for the rate-us dialog; the main scene shows it.
    bool rateDialogRequest = false;
    // Damaged categories produce nothing until repaired.
    bool categoryDisabled[11] = {};
    // Seconds the mother base takes to open for the charged shot. Written by the mother base with the
    // full charge; read by the main scene's cut-in, which times the first shot's shake by it.
    float cannonOpenTime = 0;
    int64_t battlePower = 0;
    int64_t incomeMultiplier = 2;
    int64_t score = 0;
    int64_t totalScore = 0;
    // Repair price of category n, 1..10; [0] is not used.
    int64_t repairCost[11] = {};
    // Seconds of screen shake left. Set by the main scene's cut-in for an opening's first shot and by
    // the mother base for each later shot; the main scene's frame shakes the battle view by it and
    // runs it down.
    float shakeTime = 0;
    bool fingerShown = false;
    int32_t tutorialSubStep = 0;
    // Percent, 50..150 once the main scene has loaded it.
    int32_t morale = 0;
    // Super-hero calls left, 0..20.
    int32_t spUnitCount = 10;
    // The score has passed 1 million, 1 billion, 1 trillion points.
    bool coinShown[3] = {};
    int64_t totalCasualties = 0;
    int64_t totalCannonAttack = 0;
    // Seconds since the epoch.
    int64_t firstStartTime = 0;
    // Request: the hero, the victory screen and the ending ask for the battle music again; the main
    // scene's next frame restarts it.
    bool resumeBattleBgm = false;
    std::string labelFont;
    std::string textFont;
    std::string titleFont;
    int32_t menuPosX = 0;
    int32_t menuPosY = 0;
    // Seconds until the next super-hero call is recharged.
    int32_t rechargeTimeLeft = 0;
    // From the mother base's full charge until it has closed again. Set and cleared by the mother
    // base; while it is set the hero button calls no hero.
    bool cannonBusy = false;
    bool motherMenuClosed = false;
    // Request: the share listener marks the screenshot bonus; the main scene's next frame grants it.
    bool shareBonusPending = false;
    // A super-hero call is under way: the hero's activate button sets it and ignores taps while it
    // is set; a tap on the monster or the end of the hero's window clears it.
    bool spUnitCalling = false;
    bool initialized = false;
    // Unknown until the application sets one.
    GameMode mode = static_cast<GameMode>(5);
    // Not owned.
    CommonListener* commonListener = nullptr;
    GameCenterListener* gameCenterListener = nullptr;
    SocialShareListener* socialShareListener = nullptr;
    StoreReviewListener* storeReviewListener = nullptr;
    engine::Node* webviewAdsNode = nullptr;
    // The options dialog's last sound toggle; nothing reads it.
    bool soundOn = false;
    // Read by the my-page only; nothing writes them.
    int64_t myPageValues[3] = {};
    bool myPageReload = false;

    // Platform listeners, review and promotion (GameListeners.cpp).

    // Each stores a listener the game passes reports on to; not owned, nullptr for none.
    void setCommonListener(CommonListener* listener) { commonListener = listener; }
    void setGameCenterListener(GameCenterListener* listener) { gameCenterListener = listener; }
    void setSocialShareListener(SocialShareListener* listener) { socialShareListener = listener; }
    void setStoreReviewListener(StoreReviewListener* listener) { storeReviewListener = listener; }
    void setWebviewAdsNode(engine::Node* node) { webviewAdsNode = node; }

    // Around a sign-in, which hands the screen to the game-services client.
    void startProcess();
    void stopProcess() {}

    // The game-services client. The requests that need a signed-in player sign in instead when
    // there is none.
    void signInGameCenter();
    void signOutGameCenter();
    bool isSignedInGameCenter();
    std::string getGameCenterAccountId();
    std::string getGameCenterAccountInfo(const std::string& field);
    void postLeaderboardScore(const std::string& board, long score);
    void submitScore(const std::string& board, long score) { postLeaderboardScore(board, score); }
    void getLeaderboardScore(const std::string& board, int timeSpan, int collection);
    void retrieveScore(const std::string& board, int timeSpan, int collection) {
        getLeaderboardScore(board, timeSpan, collection);
    }
    // all shows every leaderboard, else the named one.
    void showLeaderboard(const std::string& board, bool all);
    void unlockAchievement(const std::string& name);
    void incrementAchievement(const std::string& name, int steps);
    void showAchievements();
    // The player's own rank, which comes back to the game-services listener as rankReceived.
    void getLeaderboardRanking(const std::string& board);
    void retrieveRanking(const std::string& board) { getLeaderboardRanking(board); }

    // The social-login client.
    void logInFacebook();
    void logOutFacebook();
    bool isLoggedInFacebook();

    // The SDK's review prompt; the game itself rates through review().
    void showReview(bool force);
    void showSignificantEventReview(bool force);
    // Opens the game's store page; a page that opened counts as a rating given.
    void review();
    // On every return to the foreground, except on Japanese devices: the invitation to the maker's
    // social-media page, one day after the first return, two days after that, three days after
    // that, and never again.
    void showSocialMediaPromotion();
    // The web-view ad in the registered node, once the tutorial is over.
    void showWebViewAds();

    // The Java part's common callback: a share result, a rank, or anything else for the common
    // listener.
    static void onCommonCallback(const std::string& key, const std::string& value);

    // GameServicesListener.
    void onConnectionStatusChanged(int status) override;
    void onScoreSubmitted(const std::string& board, long score, bool bestToday, bool bestThisWeek,
                          bool bestAllTime) override;
    void onMyScore(const std::string& board, int timeSpan, int collection, long score) override;
    void onPlayerCenteredScores(const std::string& board, int timeSpan, int collection,
                                const std::string& json) override;
    void onIncrementalAchievementUnlocked(const std::string& name) override;
    void onIncrementalAchievementStep(const std::string& name, double steps) override;
    void onAchievementUnlocked(const std::string& name, bool newlyUnlocked) override;
    void onGameDataLoaded(const SavedGame& savedGame, const std::string& error) override;
    void onGameDataSaved(bool success) override;

    // ReviewPromptListener.
    void onReviewRate() override;
    void onReviewDecline() override;
    void onReviewRemindLater() override;

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

private:
    friend class engine::Singleton<Game>;
    Game();
    ~Game();
    void setUpAds();
};

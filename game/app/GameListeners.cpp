// Game as the listener of the platform's services: the plug-in SDK's clients, the Java part's
// common callback, the store page, the social-media promotion and the web-view ad slot.

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/app/Listeners.h"
#include "game/common/Int64Math.h"
#include "game/common/Json.h"
#include "game/common/LeadingNumber.h"
#include "game/platform/CommonFunction.h"
#include "game/services/DataManager.h"
#include "game/services/LocaleManager.h"
#include "game/services/Settings.h"
#include "game/services/StoredValues.h"

namespace {

constexpr const char* kPromotionCountKey = "KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT";
constexpr const char* kPromotionTimeKey = "KEY_SOCIAL_MEDIA_PROMOTION_TIME";
// Once the stored count reaches this number, showSocialMediaPromotion returns before it looks at
// the time.
constexpr int32_t kPromotionLimit = 3;
constexpr int64_t kDay = 86400;

GameServices& gameServices() {
    return *GameServices::getInstance();
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// signInGameCenter calls this before handing over to the client; the matching stopProcess is
// called when the client reports a connection status.
void Game::startProcess() {
    AdsManager::getInstance()->mayPause();
}

// Also the fallback of the score, leaderboard and achievement requests below. The request that led
// here is not remembered: after signing in, it has to be made again.
void Game::signInGameCenter() {
    startProcess();
    gameServices().signIn();
}

void Game::signOutGameCenter() {
    gameServices().signOut();
}

bool Game::isSignedInGameCenter() {
    return gameServices().isSignedIn();
}

std::string Game::getGameCenterAccountId() {
    return gameServices().getPlayerId();
}

std::string Game::getGameCenterAccountInfo(const std::string& field) {
    return gameServices().getPlayerAccountField(field);
}

// Goes to the client without asking whether a player is signed in, so posting a score does not
// start a sign-in from here. The outcome comes back through onScoreSubmitted.
void Game::postLeaderboardScore(const std::string& board, long score) {
    gameServices().submitScore(board, score);
}

// The score is not returned here: it arrives later in onMyScore, which hands it to the
// game-services listener.
void Game::getLeaderboardScore(const std::string& board, int timeSpan, int collection) {
    if (isSignedInGameCenter()) {
        gameServices().getMyScore(board, timeSpan, collection);
    } else {
        signInGameCenter();
    }
}

void Game::showLeaderboard(const std::string& board, bool all) {
    if (!isSignedInGameCenter()) {
        signInGameCenter();
        return;
    }
    // An empty board name stands for all leaderboards.
    gameServices().showLeaderboard(all ? "" : board);
}

void Game::unlockAchievement(const std::string& name) {
    gameServices().unlockAchievement(name);
}

void Game::incrementAchievement(const std::string& name, int steps) {
    gameServices().incrementAchievement(name, steps);
}

void Game::showAchievements() {
    if (isSignedInGameCenter()) {
        gameServices().showAchievements();
    } else {
        signInGameCenter();
    }
}

// The answer arrives in onPlayerCenteredScores, which accepts exactly one entry. Asking for more
// than one here would make it drop the longer answers without reporting a rank.
void Game::getLeaderboardRanking(const std::string& board) {
    // The player-centred scores of all time, public collection, one entry: the player's own.
    gameServices().getPlayerCenteredScores(board, 2, 2, 1);
}

void Game::logInFacebook() {
    SocialLogin::getInstance()->logIn();
}

void Game::logOutFacebook() {
    SocialLogin::getInstance()->logOut();
}

bool Game::isLoggedInFacebook() {
    return SocialLogin::getInstance()->isLoggedIn();
}

// The player's choice comes back through onReviewRate, onReviewDecline or onReviewRemindLater.
void Game::showReview(bool force) {
    AdsManager::getInstance()->mayPause();
    ReviewPrompt::getInstance()->show(force);
}

void Game::showSignificantEventReview(bool force) {
    ReviewPrompt::getInstance()->reportSignificantEvent(force);
}

// The listener hears of success as soon as the page opens, whatever the player does there. If it
// does not open, neither the success nor the failure method is called.
void Game::review() {
    std::string url = "https://" + Settings::get("store_host", "play.google.com") +
                      "/store/apps/details?id=" + CommonFunction::getInstance()->getPackageName();
    AdsManager::getInstance()->mayPause();
    if (!engine::Application::getInstance()->openURL(url)) {
        engine::log("review: the store page did not open; no rating is reported");
        return;
    }
    if (storeReviewListener) storeReviewListener->onStoreReviewSuccess();
}

// Each wait runs from the last stamp and grows with the count: 86,400 s at count 0, 172,800 s at
// count 1 and 259,200 s at count 2. A return that comes too early changes nothing in the store.
void Game::showSocialMediaPromotion() {
    if (engine::Application::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE) return;
    engine::KeyValueStore& values = engine::KeyValueStore::getInstance();
    int32_t count = values.getIntegerForKey(kPromotionCountKey, 0);
    if (count >= kPromotionLimit) return;
    // A negative count would shorten the wait and add showings: at -5 the wait would be minus four
    // days, and eight showings would pass before the limit.
    if (count < 0) {
        engine::log("promotion: the stored count %d is negative; it counts as 0", count);
        count = 0;
    }
    int64_t now = engine::Clock::now();
    int64_t last = values.getIntegerForKey(kPromotionTimeKey, 0);
    // 0 means that no time is on file yet. This first return only starts the clock and shows
    // nothing.
    if (last == 0) {
        values.setIntegerForKey(kPromotionTimeKey, static_cast<int>(now));
        return;
    }
    if (now - last < (count + 1) * kDay) return;

    // Count and time are stored before the dialog is requested, so the showing counts even if the
    // player cancels it or the app ends while it is up.
    values.setIntegerForKey(kPromotionCountKey, count + 1);
    values.setIntegerForKey(kPromotionTimeKey, static_cast<int>(now));
    LocaleManager& texts = *LocaleManager::getInstance();
    std::string ok = texts.getString("TEXT_OK", "");
    std::string cancel = texts.getString("TEXT_CANCEL", "");
    std::string message = texts.getString("TEXT_SOCIAL_MEDIA_PROMOTION_MESSAGE", "");
    std::string page = texts.getString("URL_SOCIAL_MEDIA_PROMOTION_PAGE", "");
    AdsManager::getInstance()->mayPause();
    CommonFunction::getInstance()->showDialogAds("Zentravio", message, cancel, ok, page);
}

// During the tutorial the call has no effect and is not kept for later, so it has to be repeated
// once the tutorial is over.
void Game::showWebViewAds() {
    if (isTutorialOver()) AdsManager::getInstance()->showWebViewAds(webviewAdsNode, true);
}

// Being static, it reaches the listeners through getInstance, which creates the record if there is
// none. The key is matched by a part of its text, so it may carry more, such as a board name. A
// share or rank report whose own listener is not set is not dropped but falls through to the
// common listener.
void Game::onCommonCallback(const std::string& key, const std::string& value) {
    Game& game = *getInstance();
    if (game.socialShareListener && contains(key, "GameShare")) {
        // Only the exact text "1" is a success; any other value, an empty one included, is
        // reported as a failure.
        if (value == "1") {
            game.socialShareListener->onSocialShareSuccess();
        } else {
            game.socialShareListener->onSocialShareFailed();
        }
        return;
    }
    if (game.gameCenterListener && contains(key, "GameCenter_Rank")) {
        game.gameCenterListener->rankReceived(key, leadingInt(value));
        return;
    }
    if (game.commonListener) game.commonListener->onCommonEvent(key, value);
}

// Every status ends the sign-in bracket opened by startProcess, a failed connection as well as a
// good one.
void Game::onConnectionStatusChanged(int status) {
    stopProcess();
    if (gameCenterListener) gameCenterListener->connectionStatusChanged(status);
}

void Game::onScoreSubmitted(const std::string& board, long score, bool bestToday, bool bestThisWeek,
                            bool bestAllTime) {
    if (gameCenterListener)
        gameCenterListener->scoreSubmitted(board, score, bestToday, bestThisWeek, bestAllTime);
}

void Game::onMyScore(const std::string& board, int timeSpan, int collection, long score) {
    if (gameCenterListener) gameCenterListener->myScoreReceived(board, timeSpan, collection, score);
}

// The game asks for one entry, the player's own; any other answer carries no rank of the player.
void Game::onPlayerCenteredScores(const std::string& board, int, int, const std::string& json) {
    std::optional<rapidjson::Document> document =
        parseJson(json, "game services: the scores of " + board, "no rank");
    if (!document) return;
    // The order of the tests matters: rapidjson allows Size and indexing on an array only, and
    // element 0 exists only once the size is known to be 1.
    if (!document->IsArray() || document->Size() != 1 || !(*document)[0].IsObject()) {
        engine::log("game services: the scores of %s are not one entry; no rank", board.c_str());
        return;
    }
    const rapidjson::Value& entry = (*document)[0];
    double rank = 0;
    // An entry without a rank is still reported, as rank 0, whereas a rank of the wrong type or
    // size ends the method with no report. FindMember is used because rapidjson's operator[]
    // requires the member to exist.
    if (auto found = entry.FindMember("rank"); found != entry.MemberEnd()) {
        // The range test drops an oversized rank instead of passing on a distorted one:
        // 3,000,000,000 does not fit the int that the listener takes.
        if (!found->value.IsNumber() || std::fabs(found->value.GetDouble()) > INT_MAX) {
            engine::log("game services: the rank on %s is not a number of rank size; no rank", board.c_str());
            return;
        }
        rank = found->value.GetDouble();
    }
    // The key is given the prefix that onCommonCallback looks for, so the listener sees the same
    // kind of key whether the rank came from the client or from the Java part.
    if (gameCenterListener)
        gameCenterListener->rankReceived("GameCenter_Rank_" + board, truncateToInt32(rank));
}

void Game::onIncrementalAchievementUnlocked(const std::string& name) {
    if (gameCenterListener) gameCenterListener->incrementalAchievementUnlocked(name);
}

// The client counts steps as a double while the listener takes a whole number, hence the
// conversion. A value that is not a number is logged even when no listener is set.
void Game::onIncrementalAchievementStep(const std::string& name, double steps) {
    if (std::isnan(steps))
        engine::log("game services: the steps of %s are not a number; they count as 0", name.c_str());
    if (gameCenterListener) gameCenterListener->incrementalAchievementStepped(name, truncateToInt32(steps));
}

void Game::onAchievementUnlocked(const std::string& name, bool newlyUnlocked) {
    if (gameCenterListener) gameCenterListener->achievementUnlocked(name, newlyUnlocked);
}

// After an error the data manager is not called at all, so its current data is not touched from
// here. The bytes are copied by range, which keeps zero bytes inside the saved data.
void Game::onGameDataLoaded(const SavedGame& savedGame, const std::string& error) {
    if (!error.empty()) return;
    DataManager::getInstance()->onLoadGameData(std::string(savedGame.data.begin(), savedGame.data.end()));
}

// Unlike a failed load, a failed save is passed on, as false.
void Game::onGameDataSaved(bool success) {
    DataManager::getInstance()->onSaveGameData(success);
}

// Ends in the same listener call as a store page opened by review(), so the listener cannot tell
// the two apart.
void Game::onReviewRate() {
    if (storeReviewListener) storeReviewListener->onStoreReviewSuccess();
}

void Game::onReviewDecline() {
    if (storeReviewListener) storeReviewListener->onStoreReviewFailed();
}

// Postponing is reported exactly like declining; the listener gets no hint that the player may be
// asked again.
void Game::onReviewRemindLater() {
    if (storeReviewListener) storeReviewListener->onStoreReviewFailed();
}

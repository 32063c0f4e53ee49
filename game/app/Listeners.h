#pragma once

#include <string>

// The game's own listener interfaces: Game passes on to them what the platform reports (see
// GameListeners.cpp). Listeners are never deleted through these, so the destructors are protected.

// The share sheet's outcome.
class SocialShareListener {
public:
    virtual void onSocialShareSuccess() = 0;
    virtual void onSocialShareFailed() {}

protected:
    ~SocialShareListener() = default;
};

// A rating given through the store page or the review prompt, or declined.
class StoreReviewListener {
public:
    virtual void onStoreReviewSuccess() = 0;
    virtual void onStoreReviewFailed() {}

protected:
    ~StoreReviewListener() = default;
};

// The game-services client's reports, as the game names them.
class GameCenterListener {
public:
    virtual void connectionStatusChanged(int status) = 0;
    virtual void scoreSubmitted(const std::string& board, long score, bool bestToday, bool bestThisWeek,
                                bool bestAllTime) = 0;
    virtual void myScoreReceived(const std::string& board, int timeSpan, int collection, long score) = 0;
    // key is "GameCenter_Rank_" and the board's name, or the key of a common callback that holds
    // "GameCenter_Rank".
    virtual void rankReceived(const std::string& key, int rank) = 0;
    virtual void incrementalAchievementUnlocked(const std::string& name) = 0;
    virtual void incrementalAchievementStepped(const std::string& name, int steps) = 0;
    virtual void achievementUnlocked(const std::string& name, bool newly) = 0;

protected:
    ~GameCenterListener() = default;
};

// Every common callback of the Java part that no other listener took.
class CommonListener {
public:
    virtual void onCommonEvent(const std::string& key, const std::string& value) = 0;

protected:
    ~CommonListener() = default;
};

#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "game/ads/AdsManager.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

// The reward dialog the video god opens: over a blackout the god and a panel offering the attack
// power x the morale factor x 200 points, fixed when it opens. Its view button plays the rewarded
// video of the device language's network (Adfurikun in Japan, AdMob elsewhere) or, with no video
// loaded anywhere, a forced interstitial of that network; the video's Closed after its Reward, or
// the interstitial's Closed, pays the points and shows the result until the close button. Anything
// else the network reports, or its silence (nothing within 20 s of the request, or within 180 s of
// its start), closes the dialog without points.
//
// The music is silent while the network shows its ad, without storing that: an app killed during
// the video starts with the music on.
//
// The dialog is the ad manager's one listener while it waits for the network, and no other time.
// The main scene adds rootNode at z 3010 (through videoManager::getVideoDialog). Main thread only.
class videoDialog final : public AdsVideoListener, public AdsInterstitialListener {
public:
    videoDialog() = default;
    ~videoDialog();
    videoDialog(const videoDialog&) = delete;
    videoDialog& operator=(const videoDialog&) = delete;

    // Builds the dialog hidden.
    void init();
    // Game::dialogOpen set; the god comes down and the panel up with the offer and its texts.
    void show();
    // At once: Game::dialogOpen cleared, the root hidden.
    void hide();
    // The god up, the panel down, the blackout out, then hide; nothing while the ad is due or on.
    void cancelCallback(engine::Ref* sender);
    // The god grows for 2 s with the music off, then the ad is asked for.
    void viewCallback(engine::Ref* sender);
    // Pays the offer and shows the result.
    void startChooseItem();
    // The Japanese texts after a reward.
    void changeGetRewardText();
    static std::string GetStringByCoin(long long value);
    void Process(float dt) {}

    void onAdsVideoReady() override {}
    void onAdsVideoStarted() override { adStarted(); }
    void onAdsVideoReward() override { rewardEarned = true; }
    void onAdsVideoClosed() override;
    void onAdsVideoFailed() override;
    void onAdsInterstitialReady() override {}
    void onAdsInterstitialStarted() override { adStarted(); }
    void onAdsInterstitialReward() override { rewardEarned = true; }
    void onAdsInterstitialClosed() override;
    void onAdsInterstitialFailed() override;

    engine::RefPtr<engine::Node> rootNode;
    bool shown = false;
    engine::Sprite* blackout = nullptr;
    engine::Sprite* godSprite = nullptr;
    engine::Sprite* panel = nullptr;
    bool closable = true;
    bool rewardEarned = false;
    engine::Label* resultLabel = nullptr;
    engine::Label* rewardLabel = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* subtitleLabel = nullptr;
    engine::MenuItem* viewButton = nullptr;
    // Whole points.
    int64_t reward = 0;

private:
    void computeReward();
    // 2 s after the view button: the video, or the interstitial in its place.
    void watch();
    // The interstitial of the language's network, which shows only when forced.
    static void showStandIn(bool force);
    // The network must report again within the time, or its silence counts as its failure.
    void awaitAnswer(float seconds);
    void stopAwaiting();
    void noAnswer();
    // The ad is on: the close button waits for its end.
    void adStarted();
    // Closed without a reward, failed or silent: the music back, the dialog gone, no points.
    void endWithoutReward();

    // The ad asked for is the video (else the interstitial in its place).
    bool watchingVideo_ = false;
};

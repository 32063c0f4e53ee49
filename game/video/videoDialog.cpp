/*
 * Offers the player points for watching an ad and pays them out when the ad is over. init builds
 * the hidden node tree once; each show then resets it, recomputes the offer and slides it in.
 * Accepting mutes the music, plays a zoom and ends in watch, which asks for a video or, with none
 * ready, an interstitial. From there the ad manager's reports drive the dialog: a close can lead
 * to startChooseItem, which pays, while a failure or a timeout leads to endWithoutReward. The
 * closable flag and the single timed wait on rootNode span these steps, so every way out has to
 * restore the one and stop the other.
 */
#include "game/video/videoDialog.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/ads/AdsConfig.h"
#include "game/app/Game.h"
#include "game/common/Device.h"
#include "game/common/Int64Math.h"
#include "game/common/NumberText.h"
#include "game/services/AudioManager.h"
#include "game/ui/TextLabel.h"
#include "game/video/ZOrders.h"

using engine::Vec2;

namespace {

constexpr const char* kGodNormal = "UI/video_god_normal.png";
constexpr const char* kGodHyper = "UI/video_god_hyper.png";
constexpr const char* kGodSound = "sounds/SFX/Video_god.mp3";
constexpr engine::Color3B kGold{255, 207, 77};
constexpr float kGodScale = 0.8f;
constexpr float kSlideTime = 0.5f;
// Longer than the blackout's 0.2 s fade in show, so the screen is dark before anything slides. The
// entrance ends 0.3 + 0.5 = 0.8 s after show.
constexpr float kSlideDelay = 0.3f;
constexpr float kZoomTime = 2;
constexpr int64_t kRewardFactor = 200;
// A network that is asked for an ad says within this time whether it starts; one that has started
// says within the second when it has ended.
constexpr float kStartTimeout = 20;
constexpr float kPlayTimeout = 180;
constexpr const char* kAwaitKey = "reward dialog: network answer";

struct Texts {
    const char* title;
    const char* subtitle;
    // Holds one %s, filled with the reward already formatted as text.
    const char* result;
};
constexpr Texts kEnglish{"A VISION IS CAST UPON YOU", "Faithfulness will be rewarded!", "Get Coin x %s"};
constexpr Texts kJapanese{"動画チャンス！", "短い動画を再生でGET！", "『PTS』 x%s を獲得！"};
constexpr const char* kJapaneseRewardSubtitle = "PTSが追加されました！";

const Texts& texts() {
    return isJapaneseDevice() ? kJapanese : kEnglish;
}

Game& game() {
    return *Game::getInstance();
}

AdsManager& ads() {
    return *AdsManager::getInstance();
}

float height(const engine::Node* node) {
    return node->getContentSize().height;
}

engine::Label* label(const std::string& text, const std::string& font, float size, engine::Color3B colour) {
    auto* made = engine::Label::createWithTTF(text, font, size);
    made->setColor(colour);
    return made;
}

std::string offerText(int64_t reward) {
    return engine::formatString("+%lldPTS", static_cast<long long>(reward));
}

engine::ActionInterval* slideTo(Vec2 to) {
    return engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideTime, to));
}

}  // namespace

// The dialog's nodes may stay with the main scene after it, and the ad manager lives on: neither
// may call back here.
videoDialog::~videoDialog() {
    // The zoom's end, the fade-out's end and the timed wait all run lambdas that hold this object,
    // so they have to be dropped before it goes.
    if (rootNode && engine::Director::hasInstance()) rootNode->cleanup();
    // Looked up with a null check instead of through ads(), which dereferences its pointer at
    // once.
    if (AdsManager* manager = engine::Singleton<AdsManager>::find()) {
        manager->setAdsVideoListener(nullptr);
        manager->setAdsInterstitialListener(nullptr);
    }
}

void videoDialog::init() {
    const Vec2 mid = Game::SCREEN_CENTER;
    const float titleSize = isJapaneseDevice() ? 28 : 32;
    rootNode = engine::Node::create();

    blackout = engine::Sprite::create("UI/bg_blackout.png");
    blackout->setPosition(mid);
    rootNode->addChild(blackout, 0);

    godSprite = engine::Sprite::create(kGodNormal);
    godSprite->setPosition(mid);
    godSprite->setScale(kGodScale);
    rootNode->addChild(godSprite, 1);
    auto* glow = engine::Sprite::create("UI/video_god_glow.png");
    glow->setPosition(godSprite->getContentSize().width / 2, height(godSprite) / 2);
    godSprite->addChild(glow, -1);
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(1, 360), engine::RotateTo::create(0, -360))));

    panel = engine::Sprite::create("UI/menu_video_reward.png");
    panel->setPosition(mid);
    rootNode->addChild(panel, 10);
    const float w = panel->getContentSize().width;
    const float h = height(panel);

    // Has to come before the label below, whose text is made from reward.
    computeReward();
    rewardLabel = label(offerText(reward), game().titleFont, 32, kGold);
    rewardLabel->setPosition(w / 2, h / 2 + 40);
    panel->addChild(rewardLabel, 0);
    titleLabel = label(texts().title, game().titleFont, titleSize, kPanelHeadingColour);
    titleLabel->setPosition(w / 2, h - 33);
    panel->addChild(titleLabel, 0);
    subtitleLabel = label(texts().subtitle, game().textFont, titleSize - 6, kGold);
    subtitleLabel->setPosition(w / 2, h / 2 - 25);
    panel->addChild(subtitleLabel, 1);

    auto* close = engine::MenuItemImage::create("UI/btn_open_close.png", "UI/btn_open_close.png",
                                                [this](engine::Ref* sender) { cancelCallback(sender); });
    // Relative to the menu, which sits at the panel's centre, so the button lands on the panel's
    // upper right corner (w, h).
    close->setPosition(w / 2, h / 2);
    close->setRotation(45);
    viewButton = engine::MenuItemImage::create(game().changeImageByLanguage("UI/btn_view_vision"),
                                               game().changeImageByLanguage("UI/btn_view_vision_press"),
                                               [this](engine::Ref* sender) { viewCallback(sender); });
    viewButton->setPosition(0, -80);
    auto* menu = engine::Menu::create(close, viewButton);
    menu->setPosition(w / 2, h / 2);
    panel->addChild(menu, kZRewardDialogMenu);

    // Takes the view button's place, 80 below the panel's centre; startChooseItem shows the one
    // and hides the other.
    resultLabel = label("", game().textFont, titleSize - 2, kGold);
    resultLabel->setPosition(w / 2, h / 2 - 80);
    resultLabel->setVisible(false);
    panel->addChild(resultLabel, 1);

    rootNode->setVisible(false);
}

// Offer = battle power x morale x 200, with morale cut down to whole tenths. A whole-number morale
// of 87 gives 87 / 10 = 8, then 0.8; with a power of 500 that is 400, and the offer is 80000. The
// product saturates instead of overflowing, and a negative one becomes 0.
void videoDialog::computeReward() {
    const Game& g = game();
    const float morale = static_cast<float>(g.morale / 10) / 10.0f;
    const int64_t perSecond = truncateToInt64(static_cast<float>(g.battlePower) * morale);
    if (perSecond < 0) {
        engine::log("reward dialog: the attack power %lld is negative; the offer is 0 points",
                    static_cast<long long>(g.battlePower));
    }
    reward = std::max<int64_t>(0, multiplySaturating(perSecond, kRewardFactor));
}

void videoDialog::show() {
    const Vec2 mid = Game::SCREEN_CENTER;
    shown = true;
    game().dialogOpen = true;
    ads().hideWebViewAds(true);

    // Undoes what an earlier round left behind: the other texture and the doubled scale, the
    // hidden panel and view button, the result line.
    godSprite->setTexture(kGodNormal);
    godSprite->setScale(kGodScale);
    panel->setVisible(true);
    viewButton->setVisible(true);
    resultLabel->setVisible(false);
    rootNode->setVisible(true);

    // A round that ended without a reward hid the dialog with no fade-out, so the blackout may
    // still be opaque here.
    blackout->setOpacity(0);
    blackout->runAction(engine::FadeIn::create(0.2f));
    const float godHeight = height(godSprite);
    // Starts wholly above the screen, while the panel below starts wholly under it. They meet
    // around the middle: the panel's upper edge comes to rest 30 below the centre.
    godSprite->setPositionY(Game::SCREEN_SIZE.height + godHeight / 2 + 100);
    godSprite->runAction(engine::Sequence::create(engine::DelayTime::create(kSlideDelay),
                                                  slideTo(Vec2(mid.x, mid.y + godHeight / 2 - 100))));
    const float panelHeight = height(panel);
    panel->setPositionY(-(panelHeight / 2) - 50);
    panel->runAction(engine::Sequence::create(engine::DelayTime::create(kSlideDelay),
                                              slideTo(Vec2(mid.x, mid.y - panelHeight / 2 - 30))));

    // Power and morale may have changed since init or the last offer. The amount then stays fixed
    // until the next show, so the player is paid from the figure that was offered.
    computeReward();
    rewardLabel->setString(offerText(reward));
    // A reward on a Japanese device changes both; the next offer reads as the first did.
    titleLabel->setString(texts().title);
    subtitleLabel->setString(texts().subtitle);
}

void videoDialog::viewCallback(engine::Ref*) {
    const Vec2 mid = Game::SCREEN_CENTER;
    // From here cancelCallback does nothing until a report from the network sets the flag again.
    closable = false;
    // Not stored: the volume on file stays the player's, even if the app dies during the ad.
    AudioManager::getInstance()->setBgmVolume(0.0f, false);
    playSfxOnce(kGodSound);
    godSprite->setTexture(kGodHyper);
    panel->setVisible(false);
    godSprite->setPositionY(mid.y + height(godSprite) / 2 - 100);
    godSprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kZoomTime, Vec2(mid.x, mid.y - 30)),
                              engine::ScaleTo::create(kZoomTime, 2.0f)),
        engine::CallFunc::create([this] { watch(); })));
}

void videoDialog::watch() {
    // Cleared for each ad, so that a reward earned in an earlier round cannot pay for a video
    // closed early in this one.
    rewardEarned = false;
    ads().hideBanner(0);
    const bool japanese = isJapaneseDevice();
    // Armed before the request, so that an answer given at once finds the wait under way.
    awaitAnswer(kStartTimeout);
    // Remembered because noAnswer has to report the failure for the same kind of ad that was asked
    // for.
    watchingVideo_ = ads().isVideoReady();
    if (watchingVideo_) {
        ads().setAdsVideoListener(this);
        if (japanese) {
            ads().showVideoAdfurikun();
        } else {
            ads().showVideoAdmob();
        }
    } else {
        ads().setAdsInterstitialListener(this);
        showStandIn(true);
    }
}

void videoDialog::showStandIn(bool force) {
    if (isJapaneseDevice()) {
        ads().showInterstitialAdfurikun(configuredAdsId(AdsId::AdfurikunInterstitialApp), force);
    } else {
        ads().showInterstitialAdmob(configuredAdsId(AdsId::AdmobInterstitialUnit), force);
    }
}

// Restarts the wait from zero, so only one is ever pending. If the ad starts 15 s after the
// request, the 20 s limit is dropped and the new one runs out 180 s later, at 195 s.
void videoDialog::awaitAnswer(float seconds) {
    stopAwaiting();
    rootNode->scheduleOnce([this](float) { noAnswer(); }, seconds, kAwaitKey);
}

void videoDialog::stopAwaiting() {
    rootNode->unschedule(kAwaitKey);
}

// The silence counts as the network's failure, through the relay: it also ends the video that the
// ad manager still counts as on screen, so the next video can be asked for.
void videoDialog::noAnswer() {
    // The wait has fired and needs no stop here; the failure path ends in hide, which clears it
    // anyway.
    engine::log("reward dialog: the %s network gave no answer in time; the dialog closes without points",
                watchingVideo_ ? "video" : "interstitial");
    if (watchingVideo_) {
        AdsManager::onAdsVideoFailed();
    } else {
        AdsManager::onAdsInterstitialFailed();
    }
}

// Pays the reward and brings the panel back with the result. The dialog stays open until the
// player closes it, so callers set closable first.
void videoDialog::startChooseItem() {
    const Vec2 mid = Game::SCREEN_CENTER;
    resultLabel->setString(engine::formatString(texts().result, GetStringByCoin(reward).c_str()));
    resultLabel->setVisible(true);
    game().addCoin(multiplySaturating(reward, 10));
    // Points the player watched an ad for are not left to the next periodic save.
    game().saveScores();
    rewardEarned = true;
    godSprite->setScale(kGodScale);
    godSprite->setPositionY(mid.y + height(godSprite) / 2 - 100);
    panel->setVisible(true);
    // Without this the same offer could be taken again from the result panel; show brings the
    // button back.
    viewButton->setVisible(false);
    AudioManager::getInstance()->setBgmVolume(1.0f, true);
    changeGetRewardText();
}

void videoDialog::changeGetRewardText() {
    if (!isJapaneseDevice()) return;
    titleLabel->setString(kJapanese.title);
    subtitleLabel->setString(kJapaneseRewardSubtitle);
}

std::string videoDialog::GetStringByCoin(long long value) {
    return groupedNumberText(value);
}

void videoDialog::cancelCallback(engine::Ref*) {
    if (!closable) return;
    const Vec2 mid = Game::SCREEN_CENTER;
    godSprite->runAction(slideTo(Vec2(mid.x, Game::SCREEN_SIZE.height + height(godSprite) / 2)));
    panel->runAction(slideTo(Vec2(mid.x, -(height(panel) / 2) - 50)));
    // Waits for the two slides to finish, then fades. hide comes last, about 0.7 s after the
    // click, because it makes the whole tree invisible and would cut the animation short.
    blackout->runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime),
                                                 engine::FadeOut::create(0.2f),
                                                 engine::CallFunc::create([this] { hide(); })));
}

// The counterpart of show for the flags and the web view ads. Reached after the fade-out of a
// cancel, or directly and without animation when an ad brings no reward.
void videoDialog::hide() {
    shown = false;
    stopAwaiting();
    ads().setAdsVideoListener(nullptr);
    game().showWebViewAds();
    game().dialogOpen = false;
    rootNode->setVisible(false);
}

// --- the network's reports -----------------------------------------------------------------------

void videoDialog::adStarted() {
    closable = false;
    awaitAnswer(kPlayTimeout);
}

void videoDialog::endWithoutReward() {
    // show does not set this flag, so leaving it false would give the next offer a dead close
    // button.
    closable = true;
    AudioManager::getInstance()->setBgmVolume(1.0f, true);
    // An unforced interstitial follows and earns nothing. onAdsInterstitialFailed drops its
    // listener before coming here, so a second failure does not lead back into this method.
    showStandIn(false);
    hide();
}

void videoDialog::onAdsVideoClosed() {
    // The result may stay on screen for long; the play limit must not run out while it does.
    stopAwaiting();
    ads().setAdsVideoListener(nullptr);
    closable = true;
    if (rewardEarned) {
        startChooseItem();
    } else {
        onAdsVideoFailed();
    }
}

void videoDialog::onAdsVideoFailed() {
    ads().setAdsVideoListener(nullptr);
    endWithoutReward();
}

// Closing an interstitial is itself what earns the reward, whereas a closed video pays only if
// rewardEarned was set before the close.
void videoDialog::onAdsInterstitialClosed() {
    stopAwaiting();
    rewardEarned = true;
    closable = true;
    ads().setAdsInterstitialListener(nullptr);
    startChooseItem();
}

void videoDialog::onAdsInterstitialFailed() {
    ads().setAdsInterstitialListener(nullptr);
    endWithoutReward();
}

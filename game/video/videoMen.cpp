/*
 * Brings the video god onto the battle screen, takes him away again and times his next visit.
 * Process drives it every frame: while he is away it runs the countdown, then create places him
 * and an action on the holder lifts the state from 1 to 2. A tap or the super hero leads to
 * removeGodCallBack, which sets the state back to 0 and so lets the countdown run again. init must
 * come first, since it makes the holder that create and removeGodCallBack use without a check.
 */
#include "game/video/videoMen.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/services/DataManager.h"
#include "game/video/VideoGodOwner.h"
#include "game/video/ZOrders.h"

namespace {

constexpr const char* kCountdownKey = "GOD_CAN_CREATE_TIME_COURT";
constexpr const char* kGodPicture = "UI/btn_video_god.png";
constexpr float kSavePeriod = 5;
constexpr float kSway = 20;
constexpr float kSwayTime = 1;
constexpr float kSwayEase = 2;

DataManager& data() {
    return *DataManager::getInstance();
}

// Only a damaged store holds a countdown longer than the interval, which would keep the god away
// for as long as it says.
float loadCountdown() {
    // With nothing stored the default of 0 means no wait. A NaN fails the comparison below and
    // restarts the countdown too.
    float stored = data().loadData(kCountdownKey, 0.0f);
    if (stored <= videoMen::kInterval) return stored;
    engine::log("video god: the stored countdown %g s is longer than %g s; it restarts at %g s",
                static_cast<double>(stored), static_cast<double>(videoMen::kInterval),
                static_cast<double>(videoMen::kInterval));
    return videoMen::kInterval;
}

}  // namespace

videoMen::videoMen(VideoGodOwner& owner) : owner_(owner) {}

// The holder may outlive the god in the battle view's root: nothing it runs may call back here.
videoMen::~videoMen() {
    if (holder && engine::Director::hasInstance()) holder->stopAllActions();
}

void videoMen::init(engine::Node* battleLayer) {
    layer = battleLayer;
    holder = engine::Node::create();
    countdown = loadCountdown();
    state = 0;
}

void videoMen::Process(float dt) {
    if (state == 0) {
        if (countdown > 0) {
            countdown -= dt;
            saveTimeProcess(dt);
        } else if (!owner_.checkUsingSpUnit() && owner_.isTutorialFinished() && adAvailable()) {
            countdown = kInterval;
            create();
            // saveTimeProcess rests while the god is up, so without this save the store would keep
            // the nearly run-out countdown and a restart would soon bring him back.
            data().saveData(kCountdownKey, kInterval);
        }
    }
    if (owner_.checkUsingSpUnit() && state != 0) removeGodCallBack(nullptr);
}

bool videoMen::adAvailable() const {
    AdsManager& ads = *AdsManager::getInstance();
    return ads.isInterstitialImobileReady("") || ads.isVideoReady() ||
           ads.isInterstitialAdmobReady(configuredAdsId(AdsId::AdmobInterstitialUnit));
}

// The first call saves, as the timer starts at 0; later saves come on the call after the period
// has run out.
void videoMen::saveTimeProcess(float dt) {
    if (saveTimer > 0) {
        saveTimer -= dt;
        return;
    }
    saveTimer = kSavePeriod;
    data().saveData(kCountdownKey, countdown);
}

void videoMen::create() {
    if (!holder->getParent()) {
        engine::Node* view = layer && layer->getParent() ? layer->getParent()->getParent() : nullptr;
        if (!view) {
            engine::log("video god: the battle layer is not inside the battle view; no god is placed");
            return;
        }
        view->addChild(holder.get(), kZVideoGodHolder);
    }
    state = 1;
    godSprite = engine::Sprite::create(kGodPicture);
    godSprite->setPosition(engine::Vec2::ZERO);
    holder->setPosition(Game::SCREEN_SIZE.width - 200, Game::SCREEN_SIZE.height - 220);
    holder->addChild(godSprite, kZVideoGod);
    auto sway = [](float x) {
        return engine::EaseInOut::create(engine::MoveTo::create(kSwayTime, engine::Vec2(x, 0)), kSwayEase);
    };
    // The first swing goes 20 from the middle to the left, the later ones 40 from side to side,
    // each in 1 s.
    godSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(sway(-kSway), sway(kSway))));
    holder->runAction(engine::CallFunc::create([this] { moveActionCallBack(nullptr); }));
}

void videoMen::moveActionCallBack(engine::Ref*) {
    state = 2;
}

void videoMen::removeGodCallBack(engine::Ref*) {
    // This also stops a pending moveActionCallBack, which would otherwise set state 2 with no god
    // to tap.
    holder->stopAllActions();
    if (godSprite) {
        godSprite->stopAllActions();
        holder->removeChild(godSprite, true);
        godSprite = nullptr;
    }
    state = 0;
}

void videoMen::touchGod() {
    removeGodCallBack(nullptr);
}

engine::Vec2 videoMen::getGodPos(float) const {
    return holder->getPosition();
}

engine::Size videoMen::getContentSize() const {
    return godSprite ? godSprite->getContentSize() : engine::Size::ZERO;
}

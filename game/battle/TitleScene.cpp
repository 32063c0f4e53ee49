/*
 * Builds the main scene around the battlefield and connects the player to it. init() stacks the
 * battle view, dialogs, head-up display, menu and cut-in layers, with later builders placing their
 * parts by nodes that earlier ones made. Touches that nothing above has taken go on to GameNode,
 * while buttons move the view or open a dialog unless Game::dialogOpen forbids it. The splash
 * holds that flag for the first five seconds, and LoadingCallback() releases it. Call-backs into
 * the scene go through lifeline.guard(), which ties them to its lifetime.
 */
#include "game/battle/TitleScene.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/battle/BossAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SpecialUnitOpening.h"
#include "game/battle/ZOrders.h"
#include "game/common/Device.h"
#include "game/common/NumberText.h"
#include "game/screens/OptionDialog.h"
#include "game/screens/RecordDialog.h"
#include "game/screens/TutorialDialog.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/video/videoManager.h"

using engine::Vec2;

namespace {

// Set by init() and cleared by the destructor of the same scene, so getInstance() gives null
// before the first scene is made and after the last one has gone.
TitleScene* g_instance = nullptr;

constexpr engine::Color3B kPointsColour{253, 209, 78};
constexpr engine::Color3B kAttackColour{210, 248, 255};
constexpr const char* kLoadingText = "Connecting to Central Command Interface";
constexpr const char* kWarningGlow = "effects/warning_screen_glow.png";

Game& game() {
    return *Game::getInstance();
}

DataManager& data() {
    return *DataManager::getInstance();
}

// The names passed in carry no file extension, unlike the paths given straight to
// Sprite::create().
std::string languageImage(const char* name) {
    return game().changeImageByLanguage(name);
}

float width(const engine::Node* node) {
    return node->getContentSize().width;
}

float height(const engine::Node* node) {
    return node->getContentSize().height;
}

// Holds for an unscaled node anchored at its middle. The result is in the parent's coordinates,
// which for the top bar equal the scene's because its menu sits at zero.
float bottomOf(const engine::Node* node) {
    return node->getPositionY() - height(node) / 2;
}

}  // namespace

engine::Scene* TitleScene::scene() {
    auto* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (auto* layer = engine::createAutoreleased<TitleScene>()) scene->addChild(layer);
    return scene;
}

TitleScene* TitleScene::getInstance() {
    return g_instance;
}

TitleScene::TitleScene() = default;

// The battle view goes first: it stops every call-back into the battlefield and the dialogs. The
// game record may outlive the scene: the share and review results that the Java part reports
// through it, and the web-view ad slot, must not reach a scene that is gone.
TitleScene::~TitleScene() {
    gameNode.reset();
    if (Game* record = engine::Singleton<Game>::find()) {
        // Each registration is taken back only while it still points here. A newer scene may have
        // registered itself before this one is destroyed, and it must keep its place.
        if (record->socialShareListener == this) record->setSocialShareListener(nullptr);
        if (record->storeReviewListener == this) record->setStoreReviewListener(nullptr);
        if (record->webviewAdsNode == this) record->setWebviewAdsNode(nullptr);
    }
    if (g_instance == this) g_instance = nullptr;
}

// The order matters: buildHud() makes the top bar and morale frame that buildMenu() measures,
// buildMenu() makes the screenshot button that buildCaptureBadge() sits on, and buildBossHpBar()
// hangs below the top bar. countThisLaunch() has to be done before onEnter(), which reads
// firstStart.
bool TitleScene::init() {
    if (!TouchableLayer::init()) return false;
    g_instance = this;
    const bool soundOn = startBattleMusic();
    adsManager = AdsManager::getInstance();
    game().setWebviewAdsNode(this);
    buildBattleView();
    buildDialogs();
    Loading();
    buildHud();
    // Queued as an action, so it runs after init() has returned and the builders below have made
    // their nodes.
    runAction(engine::CallFunc::create(lifeline.guard([this] { MoraleAddSpeedCallback(nullptr); })));
    buildMenu(soundOn);
    buildCaptureBadge();
    buildBossHpBar();
    setWarningEnable(false);
    buildCutInLayer();
    cutInStarted = false;
    initNeededPower();
    buildTapFinger();
    initAppiraterDialog();
    buildHeroCutIn();
    spUnitInit();
    listenToTouchesAndKeys();
    scheduleUpdate();
    countThisLaunch();
    return true;
}

bool TitleScene::startBattleMusic() {
    AudioManager& audio = *AudioManager::getInstance();
    audio.playBgm("sounds/BGM/Battle BGM start.mp3", true);
    return audio.getAudio();
}

void TitleScene::buildBattleView() {
    gameNode = std::make_unique<GameNode>(*this);
    gameNode->init();
    addChild(gameNode->rootNode.get(), kZMainBattleView);
    // These two dialogs belong to parts of gameNode but hang on the scene itself, so their z
    // values are compared with those of the menu and the other dialogs, not with nodes inside the
    // battlefield.
    addChild(gameNode->layerManager->popUpDialog->rootNode.get(), kZMainBaseDialog);
    addChild(gameNode->videoMgr->getVideoDialog(), kZMainRewardDialog);
}

void TitleScene::buildDialogs() {
    tutorialDialog = std::make_unique<TutorialDialog>();
    tutorialDialog->init();
    addChild(tutorialDialog->rootNode.get(), kZMainDialogs);
    recordDialog = std::make_unique<RecordDialog>();
    recordDialog->init();
    addChild(recordDialog->rootNode.get(), kZMainDialogs);
    optionDialog = std::make_unique<OptionDialog>();
    optionDialog->init();
    addChild(optionDialog->rootNode.get(), kZMainDialogs);
}

void TitleScene::buildCaptureBadge() {
    captureCooldown = data().loadData("SCREEN_CAPTURE_COURT", 0.0f);
    captureBadge = engine::Sprite::create(languageImage("UI/btn_screenshot_bonus"));
    captureBadge->setAnchorPoint(Vec2::ZERO);
    // With the anchor at the badge's lower left corner, the offsets run from the middle of the
    // button to that corner.
    captureBadge->setPosition(screenshotButton_->getPositionX() + 14, screenshotButton_->getPositionY() + 10);
    addChild(captureBadge, kZMainCaptureBadge);
    captureBadge->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.8f), engine::ScaleTo::create(0.5f, 1.0f))));
}

void TitleScene::buildBossHpBar() {
    float barBottom = bottomOf(topBar);
    bossHpFrame = engine::Sprite::create("UI/monster_hp_frame_mini.png");
    bossHpFrame->setPosition(Game::SCREEN_CENTER.x - 100, barBottom - height(bossHpFrame) / 2);
    addChild(bossHpFrame, 1);
    bossHpBar = engine::ProgressBar::create(engine::Sprite::create("UI/monster_hp_bar_mini.png"));
    // Changes in width alone, and the midpoint at x 0 pins the left edge, so falling health
    // empties the bar from the right. The bar sits 18 to the right of the frame's middle and 9
    // below it.
    bossHpBar->setBarChangeRate(Vec2(1, 0));
    bossHpBar->setMidpoint(Vec2(0, 1));
    bossHpBar->setPosition(Game::SCREEN_CENTER.x - 82, barBottom - height(bossHpFrame) / 2 - 9);
    bossHpBar->setPercentage(100);
    addChild(bossHpBar, 2);
}

void TitleScene::buildTapFinger() {
    tapFinger = engine::Sprite::create("UI/tap_finger.png");
    tapFinger->setPosition(Game::SCREEN_CENTER);
    tapFinger->setVisible(false);
    addChild(tapFinger, kZMainTapFinger);
}

void TitleScene::buildHeroCutIn() {
    spUnitOpening = std::make_unique<SpecialUnitOpening>();
    addChild(spUnitOpening->init(), kZMainHeroCutIn);
}

void TitleScene::listenToTouchesAndKeys() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Together with onTouchBegan() returning true, this ends a touch here, and listeners beneath
    // the scene do not get it. Scene-graph priority asks the nodes drawn on top first, so buttons
    // take their taps before the battlefield does.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = lifeline.guard(
        [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); });
    touches->onTouchMoved =
        lifeline.guard([this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); });
    touches->onTouchEnded =
        lifeline.guard([this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); });
    touches->onTouchCancelled = lifeline.guard(
        [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); });
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    // The back key is taken and does nothing.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased =
        lifeline.guard([this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); });
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

// The first start's flag, the tutorial's status and the launch counts the dialog ads go by.
void TitleScene::countThisLaunch() {
    firstStart = data().loadData("KEY_FIRST_START", true);
    // The leading colons pick the free function; without them the name would mean the member being
    // assigned.
    tutorialStatus = ::tutorialStatus();
    data().saveData("KEY_FIRST_START", false);

    adsClicked = data().loadData("KEY_ADS_CLICK", false);
    // The raised count is held in memory and saved by LoadingCallback(), so a launch closed before
    // the splash ends is not counted. KEY_SAVE_AD below is saved at once and stops at 5: a stored
    // 4 becomes 5, and a 5 stays.
    adsLaunchCount = data().loadData("KEY_ADS_COUNT", 0) + 1;
    int savedAds = data().loadData("KEY_SAVE_AD", 0);
    if (savedAds < 5) data().saveData("KEY_SAVE_AD", savedAds + 1);
}

// The label comes back without a parent, so the caller has to add it to the scene for it to stay
// alive.
engine::Label* TitleScene::hudLabel(const std::string& text, float size,
                                    const engine::Color3B& colour) const {
    auto* label = engine::Label::createWithTTF(text, game().titleFont, size);
    label->setColor(colour);
    return label;
}

// The top bar has to come before the points glow, the top warning glow, the gauge and the labels,
// which take their heights from it. The side glows need the screen size alone.
void TitleScene::buildHud() {
    const bool japanese = isJapaneseDevice();
    buildSideWarningGlows();
    buildTopBar();
    buildPointsGlow();
    buildTopAndBottomWarningGlows();
    buildMoraleGauge();
    buildScoreLabels(japanese);
    buildAttackPowerLabels(japanese);
}

void TitleScene::buildSideWarningGlows() {
    const float midY = Game::SCREEN_CENTER.y;
    warningGlowLeft = engine::Sprite::create(kWarningGlow);
    warningGlowLeft->setPosition(width(warningGlowLeft) / 2, midY);
    warningGlowLeft->setOpacity(175);
    addChild(warningGlowLeft, 3);
    warningGlowRight = engine::Sprite::create(kWarningGlow);
    warningGlowRight->setRotation(180);
    warningGlowRight->setPosition(Game::SCREEN_SIZE.width - width(warningGlowRight) / 2, midY);
    warningGlowRight->setOpacity(175);
    addChild(warningGlowRight, 3);
}

void TitleScene::buildTopBar() {
    // As a menu item the bar takes the taps that land on it, which would otherwise go on to the
    // battlefield. The same picture serves for both states, so a press shows no change.
    auto* bar = engine::MenuItemImage::create(
        "UI/menu_top.png", "UI/menu_top.png",
        lifeline.guard([this](engine::Ref* sender) { nullbtnCallback(sender); }));
    bar->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_SIZE.height - height(bar) / 2);
    topBar = bar;
    auto* barMenu = engine::Menu::create(bar);
    barMenu->setPosition(Vec2::ZERO);
    addChild(barMenu, 1);
}

void TitleScene::buildPointsGlow() {
    ptsGlow = engine::Sprite::create("effects/pts_get_screen_glow.png");
    ptsGlow->setPosition(Game::SCREEN_CENTER.x, bottomOf(topBar) - height(ptsGlow) / 2);
    ptsGlow->setOpacity(0);
    addChild(ptsGlow, 2);
}

void TitleScene::buildTopAndBottomWarningGlows() {
    const float midX = Game::SCREEN_CENTER.x;
    warningGlowTop = engine::Sprite::create(kWarningGlow);
    warningGlowTop->setRotation(90);
    // Turned by 90 degrees, the picture stands as high on the screen as it is wide in the file.
    // getContentSize() ignores rotation, hence width() for a vertical distance here and in the
    // bottom glow.
    warningGlowTop->setPosition(midX, bottomOf(topBar) - width(warningGlowTop) / 2);
    warningGlowTop->setOpacity(175);
    addChild(warningGlowTop, 3);
    warningGlowBottom = engine::Sprite::create(kWarningGlow);
    warningGlowBottom->setRotation(270);
    warningGlowBottom->setPosition(midX, width(warningGlowBottom) / 2);
    warningGlowBottom->setOpacity(175);
    addChild(warningGlowBottom, 3);
}

void TitleScene::buildMoraleGauge() {
    const float midX = Game::SCREEN_CENTER.x;
    auto* moraleFrame = engine::Sprite::create(languageImage("UI/morale_frame"));
    moraleFrame->setPosition(midX + 200, topBar->getPositionY() - height(moraleFrame) / 2 - 10);
    // buildMenu() finds the frame by this name and uses the result unchecked, so the two texts
    // must stay the same.
    moraleFrame->setName("morale frame");
    addChild(moraleFrame, 4);
    // Only a damaged store holds a morale outside 50..150: it would have no icon and scale the
    // attack power past its bounds.
    game().morale = loadStoredInRange("MY_MORALE_SPEED", 100, 50, 150);
    moraleBar = engine::ProgressBar::create(engine::Sprite::create("UI/morale_bar.png"));
    moraleBar->setBarChangeRate(Vec2(0, 1));
    moraleBar->setMidpoint(Vec2(1, 0));
    moraleBar->setPosition(midX + 248, topBar->getPositionY() - height(moraleFrame) / 2 - 10);
    // Maps 50..150 to 5..100 per cent, so the lowest morale still shows a sliver: 50 gives 5, 100
    // gives 52.5 and 150 gives 100.
    moraleBar->setPercentage(static_cast<float>(game().morale - 50) / 100.0f * 95.0f + 5.0f);
    addChild(moraleBar, 5);
    // The file is named by the hundreds and tens digits: 50 loads morale_05x, 125 loads morale_12x
    // and 150 loads morale_15x.
    moraleIcon = engine::Sprite::create(
        engine::formatString("UI/morale_%d%dx.png", game().morale / 100, game().morale / 10 % 10));
    moraleIcon->setPosition(moraleBar->getPosition());
    addChild(moraleIcon, 6);
}

void TitleScene::buildScoreLabels(bool japanese) {
    const float drop = japanese ? 10 : 0;
    scoreLabel = hudLabel("0", japanese ? 34 : 38, kPointsColour);
    scoreLabel->setPosition(Game::SCREEN_CENTER.x,
                            topBar->getPositionY() + height(scoreLabel) / 2 - 6 - drop);
    addChild(scoreLabel, 3);
    ptsLabel = hudLabel("PTS", japanese ? 18 : 20, kPointsColour);
    // Measured from the score's right edge, which here is that of the single digit \"0\", plus a
    // gap of 10.
    ptsLabel->setPosition(scoreLabel->getPositionX() + width(scoreLabel) / 2 + width(ptsLabel) / 2 + 10,
                          topBar->getPositionY() + height(ptsLabel) / 2 - drop);
    addChild(ptsLabel, 3);
}

void TitleScene::buildAttackPowerLabels(bool japanese) {
    underPoweredBadge = engine::Sprite::create(languageImage("UI/under_powered"));
    underPoweredBadge->setPosition(Game::SCREEN_CENTER.x - 240,
                                   topBar->getPositionY() - height(underPoweredBadge) / 2);
    addChild(underPoweredBadge, 2);
    engine::Label* caption = hudLabel("ATTACK POWER:", japanese ? 18 : 20, kAttackColour);
    const Vec2 badge = underPoweredBadge->getPosition();
    if (japanese) {
        caption->setPosition(badge.x + width(underPoweredBadge) / 2 + 85, badge.y - 4);
    } else {
        caption->setPosition(badge.x + width(underPoweredBadge) / 2 + 80, badge.y);
    }
    addChild(caption, 3);
    attackLabel = hudLabel("0", japanese ? 18 : 20, kAttackColour);
    // Anchored at its left edge, so a longer number grows away from the caption and not over it.
    attackLabel->setAnchorPoint(Vec2(0, 0.5f));
    attackLabel->setPosition(caption->getPositionX() + width(caption) / 2 + width(attackLabel) / 2,
                             caption->getPositionY());
    addChild(attackLabel, 3);
}

void TitleScene::buildMenu(bool soundOn) {
    const Vec2 mid = Game::SCREEN_CENTER;
    const float barBottom = topBar->getPositionY() - height(topBar) / 2;
    const engine::Node* frame = getChildByName("morale frame");
    // Makes a button whose handler is a member function of this scene. The guard wraps the bare
    // this and handler, so the button's call is bound to the lifeline like the touch call-backs.
    auto item = [this](const std::string& normal, const std::string& pressed,
                       void (TitleScene::*handler)(engine::Ref*)) {
        return engine::MenuItemImage::create(
            normal, pressed,
            lifeline.guard([this, handler](engine::Ref* sender) { (this->*handler)(sender); }));
    };

    focusButton = item(languageImage("UI/btn_emergency_focus"), languageImage("UI/btn_emergency_focus"),
                       &TitleScene::focusBtnCallback);
    focusButton->setPosition(mid.x, barBottom - height(focusButton) / 2 - 30);
    focusButton->setVisible(false);
    backToBottomButton =
        item(languageImage("UI/btn_back_to_bottom"), languageImage("UI/btn_back_to_bottom_press"),
             &TitleScene::MoveToBottomBtnCallback);
    backToBottomButton->setPosition(mid.x, 142);
    backToBottomButton->setVisible(false);
    engine::MenuItem* screenshot =
        item("UI/btn_screenshot.png", "UI/btn_screenshot_press.png", &TitleScene::tweetBtnCallback);
    screenshot->setPosition(width(screenshot) / 2 + 16,
                            frame->getPositionY() - height(frame) / 2 - height(screenshot) / 2);
    engine::MenuItem* record =
        item("UI/btn_play_record.png", "UI/btn_play_record_press.png", &TitleScene::recordBtnCallback);
    record->setPosition(screenshot->getPositionX(),
                        screenshot->getPositionY() - height(screenshot) / 2 - height(record) / 2);
    // Built for its place only: sound is switched in the options dialog.
    soundButton =
        soundOn ? item("UI/btn_sound_on.png", "UI/btn_sound_on_press.png", &TitleScene::soundBtnCallback)
                : item("UI/btn_sound_off.png", "UI/btn_sound_off_press.png", &TitleScene::soundBtnCallback);
    soundButton->setPosition(record->getPositionX(),
                             record->getPositionY() - height(record) / 2 - height(soundButton.get()) / 2);
    soundButton->setVisible(false);
    engine::MenuItem* option =
        item("UI/btn_option.png", "UI/btn_option_press.png", &TitleScene::optionBtnCallback);
    option->setPosition(soundButton->getPosition());
    // The left column ends where the hidden sound button's bottom would be.
    game().menuPosX = static_cast<int32_t>(screenshot->getPositionX());
    // One whole button height below the hidden sound button's middle, which is the centre of the
    // next place down for a button that tall; socialButton goes there. The casts drop fractions: a
    // middle at 700.5 and a height of 90 give 610.
    game().menuPosY = static_cast<int32_t>(soundButton->getPositionY() - height(soundButton.get()));
    socialButton =
        item("UI/btn_facebook.png", "UI/btn_facebook_press.png", &TitleScene::applipromotionBtnCallback);
    socialButton->setPosition(static_cast<float>(game().menuPosX), static_cast<float>(game().menuPosY));
    backToTopButton = item(languageImage("UI/btn_back_to_top"), languageImage("UI/btn_back_to_top_press"),
                           &TitleScene::MoveToTopBtnCallback);
    // The same place as focusButton, whose height is used on purpose of a shared line. Both start
    // hidden, and showing them together would lay one over the other.
    backToTopButton->setPosition(mid.x, barBottom - height(focusButton) / 2 - 30);
    backToTopButton->setVisible(false);

    screenshotButton_ = screenshot;
    // soundButton is left out, so it has no parent and lives by the scene's own reference. With
    // the menu at zero, the positions worked out above are scene coordinates.
    mainMenu = engine::Menu::create(focusButton, backToBottomButton, screenshot, record, option, socialButton,
                                    backToTopButton);
    mainMenu->setPosition(Vec2::ZERO);
    addChild(mainMenu, kZMainMenu);
}

void TitleScene::buildCutInLayer() {
    const Vec2 mid = Game::SCREEN_CENTER;
    // The scale is 1 on a screen 768 wide and 2 on one 1536 wide. It is applied to the three lock
    // pictures, not to the blackout.
    const float scale = Game::SCREEN_SIZE.width / 768;
    cutInLayer = engine::Node::create();
    cutInLayer->setVisible(false);
    addChild(cutInLayer, kZMainCannonCutIn);
    auto* blackout = engine::Sprite::create("UI/bg_blackout.png");
    blackout->setPosition(mid);
    cutInLayer->addChild(blackout, 0);
    cutInKey = engine::Sprite::create("effects/cannon_cut_in/Key_zip_in_animation/cannon_cutin_keys0001.png");
    cutInMain = engine::Sprite::create("effects/cannon_cut_in/lock_main.png");
    cutInTitle = engine::Sprite::create("effects/cannon_cut_in/lock_title.png");
    cutInKey->setPosition(mid);
    cutInMain->setPosition(mid);
    cutInTitle->setPosition(mid.x, mid.y + height(cutInMain) / 2 + height(cutInTitle) / 2);
    for (engine::Sprite* sprite : {cutInKey, cutInTitle, cutInMain}) {
        sprite->setScale(scale);
        sprite->setOpacity(0);
        cutInLayer->addChild(sprite, 1);
    }
}

void TitleScene::initNeededPower() {
    // The ten values rise with the index: 0 needs nothing, 3 needs 1000 and 9 needs 75000000.
    // neededPower must have room for all ten.
    static constexpr int64_t kNeeded[10] = {0, 25, 100, 1000, 7500, 40000, 200000, 750000, 5000000, 75000000};
    for (int stage = 0; stage < 10; ++stage)
        neededPower[stage] = kNeeded[stage];
}

void TitleScene::Loading() {
    const bool japanese = isJapaneseDevice();
    splashSprite = engine::Sprite::create(japanese ? "UI/Splash_jp.jpg" : "UI/Splash.jpg");
    splashSprite->setPosition(Game::SCREEN_CENTER);
    addChild(splashSprite, kZMainLoadingScreen);
    // init() calls this before countThisLaunch(), but the call-back comes five seconds into the
    // action, so it finds the launch count already loaded.
    splashSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(5),
        engine::CallFunc::create(lifeline.guard([this] { LoadingCallback(nullptr); }))));
    loadingLabel = engine::Label::createWithTTF(std::string(kLoadingText) + "......", game().textFont,
                                                japanese ? 20 : 30);
    loadingLabel->setAnchorPoint(Vec2(0, 0.5f));
    // Its middle stands 110 right of the screen's: twice the rest is the width it has.
    loadingLabel->setWidthToKeep(2 * (Game::SCREEN_SIZE.width - splashSprite->getPositionX() - 110));
    // The label is anchored at its left edge, so half its width is taken off to put its middle 110
    // right of the centre. On a screen 768 wide, a text of 500 starts at 244 and ends at 744. A
    // later change of text would leave the start where it is.
    loadingLabel->setPosition(
        splashSprite->getPositionX() + 110 - width(loadingLabel) / 2 - (japanese ? 10 : 0),
        splashSprite->getPositionY() - 316);
    loadingLabel->setColor(kAttackColour);
    addChild(loadingLabel, kZMainLoadingText);
    // While this is set, the focus, record and option buttons do nothing.
    game().dialogOpen = true;
    loading = true;
    loadingDotTimer = 0;
}

void TitleScene::LoadingCallback(engine::Ref*) {
    game().dialogOpen = false;
    loading = false;
    splashSprite->setVisible(false);
    loadingLabel->setVisible(false);
    // Removal drops the parent's reference, so both pointers are set to null below and cannot lead
    // to a dead node. The tutorial status is then read again, since it may have moved on during
    // the splash.
    removeChild(splashSprite, true);
    removeChild(loadingLabel, true);
    splashSprite = nullptr;
    loadingLabel = nullptr;
    tutorialStatus = ::tutorialStatus();
    // The dialog ad that would follow here shows nothing while ads are off; only its counter moves.
    if (adsLaunchCount > 3 && adsManager->getHasDialogAds() && !adsClicked && tutorialStatus > 19 &&
        !isJapaneseDevice()) {
        showZQAds();
        // The count starts over once the conditions are met: a stored 3 becomes 4 at launch,
        // passes the test and is saved as 0. If another condition fails, it keeps growing, and the
        // first later launch that meets them all gets through.
        adsLaunchCount = 0;
    }
    data().saveData("KEY_ADS_COUNT", adsLaunchCount);
}

void TitleScene::onEnter() {
    TouchableLayer::onEnter();
    game().setSocialShareListener(this);
    game().setStoreReviewListener(this);
    engine::Director::getInstance()->setClearColor(engine::Color4B{0, 0, 0, 0});
    // The first start and an unfinished tutorial get -1 in place of a running count.
    // PrepareDialogAds() can set 60 later on, though not during the first start.
    dialogAdsCountdown = isTutorialFinished() && !firstStart ? 60 : -1;
}

void TitleScene::PrepareDialogAds() {
    // firstStart keeps its value for the scene's whole life, so a first run stays without the
    // countdown. The tutorial is not checked here, which leaves that to the caller.
    if (!firstStart) dialogAdsCountdown = 60;
}

// --- touches and buttons --------------------------------------------------------------------------

bool TitleScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    resetRestTimer();
    gameNode->onTouchBegan(touch, event);
    // Claims the touch whatever gameNode did with it; after a false, the moves and the end of this
    // touch would not be delivered.
    return true;
}

void TitleScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    resetRestTimer();
    gameNode->onTouchMoved(touch, event);
}

void TitleScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    resetRestTimer();
    gameNode->onTouchEnded(touch, event);
}

void TitleScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // Unlike the other three, this leaves the rest timer alone, so a cancelled touch does not
    // count as activity.
    gameNode->onTouchCancelled(touch, event);
}

void TitleScene::focusBtnCallback(engine::Ref*) {
    resetRestTimer();
    // The timer has been reset by now, so a refused tap still counts as activity. The two buttons
    // for moving to the bottom and the top have no such check and work with a dialog open.
    if (game().dialogOpen) return;
    if (gameNode->layerManager->bossAI->isFireEnemy()) {
        gameNode->movetoEmemy();
    } else {
        gameNode->moveToTop();
    }
}

void TitleScene::MoveToBottomBtnCallback(engine::Ref*) {
    resetRestTimer();
    gameNode->moveToBottom();
}

void TitleScene::MoveToTopBtnCallback(engine::Ref*) {
    resetRestTimer();
    gameNode->moveToTop();
}

void TitleScene::recordBtnCallback(engine::Ref*) {
    resetRestTimer();
    // Both checks are needed to open it: no dialog may hold the game, and the record dialog itself
    // must report closed, so a second tap does not show it twice.
    if (game().dialogOpen || !recordDialog->closed) return;
    recordDialog->show();
    game().recordShown = true;
}

void TitleScene::optionBtnCallback(engine::Ref*) {
    resetRestTimer();
    if (game().dialogOpen) return;
    optionDialog->show();
    game().optionShown = true;
}

// --- handlers no button is bound to -----------------------------------------------------------------

void TitleScene::moreAppsBtnCallback(engine::Ref*) {
    resetRestTimer();
    adsManager->showMoreApp(this);
}

void TitleScene::gameCenterBtnCallback(engine::Ref*) {
    resetRestTimer();
    game().showLeaderboard("score_ranking", false);
}

void TitleScene::dialogAdsRestCloseBtnCallback(engine::Ref*) {
    resetRestTimer();
    // The dialog is hidden and its pointer dropped, but it is not removed from its parent here. A
    // second call finds null and just resets the timer.
    if (restDialog) restDialog->setVisible(false);
    restDialog = nullptr;
}

void TitleScene::removeLabelCallBack(engine::Node* label) {
    // Takes effect for direct children of the scene. The cleanup also stops the label's actions,
    // and a bare pointer to it must not be used afterwards.
    removeChild(label, true);
}

void TitleScene::removeSpriteCallBack(engine::Node* sprite) {
    removeChild(sprite, true);
}

std::string TitleScene::GetStringByScore(long long value) {
    return groupedNumberText(value);
}

/*
 * Shows the figures of the battle just won and then hands control back to the battle scene.
 * scene() creates the layer, sets the share cooldown and only then calls loadSp, whose initScene
 * has initDesc fill the texts before it lays out the nodes. The battle's figures are differences
 * between running totals in Game and baselines kept as stored counters. gotoMain moves those
 * baselines up to the current totals, so the next victory counts from there. Sharing runs beside
 * this through a screen capture that reports back later.
 */
#include "game/screens/KillBossScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/Label.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/common/Device.h"
#include "game/common/Int64Math.h"
#include "game/common/NumberText.h"
#include "game/screens/ElapsedTime.h"
#include "game/screens/EndingScene.h"
#include "game/screens/GameShare.h"
#include "game/screens/ZOrders.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/ui/TextLabel.h"

using engine::DelayTime;
using engine::EaseInOut;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {

// The totals as they stood when a victory screen was last left, and the time of leaving. initDesc
// reads these four keys and gotoMain overwrites them, so a renamed key would lose the player's
// baseline and count the next battle from the default.
constexpr const char* kCasualtiesKey = "OLD_TOTAL_CASUALTIES_IN_THIS_BATTLE";
constexpr const char* kUsedCoinKey = "OLD_TOTAL_USED_COIN";
constexpr const char* kCannonKey = "OLD_TOTAL_CANNON_ATTACK_IN_THIS_BATTLE";
constexpr const char* kFinishKey = "OLD_BATTLE_FINISH_TIME";
constexpr const char* kCaptureFile = "captureScene.png";
// The groups start this far right of where they rest, and slide in.
constexpr float kSlide = 930;

constexpr const char* kEnglishCaptions[KillBossScene::kRows] = {
    "Monster Defeated:",     "Total Casualties in this Battle:", "Total PTS Spent:",
    "Current Attack Power:", "No. of Times of Cannon Fired:",    "Total Battle Time:",
};
constexpr const char* kJapaneseCaptions[KillBossScene::kRows] = {
    "Destroyed Monster:",    "Total Dead in Mission:", "Total Pts in Mission:",
    "Current Attack Power:", "Mega Cannon:",           "Total Battle Time:",
};
constexpr const char* kEnglishNames[KillBossScene::kMonsterTypes] = {
    "Twin Tail",  "Clown Face",    "Ostrichpede", "Angler Baby",       "Wiggler",
    "Face Buddy", "Darodo Otoshi", "Pheonixpede", "Golden Face Buddy", "Gorinyagon",
};
constexpr const char* kJapaneseNames[KillBossScene::kMonsterTypes] = {
    "ツインテイル",   "クラウンフェイス", "オストリッピード", "アングラーベイビィ",         "ウィグラー",
    "フェイスバディ", "razオトシ",        "フェニックピード", "ゴールデン・フェイスバディ", "ゴリニャゴン",
};

// Every point ever spent, in tenths.
int64_t pointsSpent(const Game& game) {
    // The score ever earned less the score still held. With 5000 earned and 1200 held the result
    // is 3800, which the panel shows as 380 after its division by 10.
    return subtractSaturating(game.totalScore, game.score);
}

// What a total gained since the baseline the last victory screen stored. Scores stopped at the
// int64 limit, or a damaged store, can leave the baseline above the total: the battle then counts
// nothing rather than a negative amount.
int64_t sinceBaseline(int64_t total, const char* key) {
    // With nothing stored the baseline is 0 and the whole total counts. A total of 900 over a
    // baseline of 650 gives the battle 250.
    const int64_t baseline = loadStoredCounter(key, 0);
    const int64_t gained = subtractSaturating(total, baseline);
    if (gained >= 0) return gained;
    engine::log("victory screen: %s (%lld) is above its total (%lld); the battle counts 0", key,
                static_cast<long long>(baseline), static_cast<long long>(total));
    return 0;
}

engine::Label* rowLabel(const std::string& text, engine::TextHAlignment alignment, Vec2 at) {
    // The fixed box gives the alignment an edge to work against: captions keep to its left and
    // values to its right, however long the text is.
    auto* label = engine::Label::createWithTTF(text, Game::getInstance()->textFont, 24, engine::Size(420, 26),
                                               alignment, engine::TextVAlignment::TOP);
    label->setColor(kPanelTextColour);
    label->setPosition(at);
    return label;
}

engine::Menu* menuAtOrigin(engine::MenuItem* item) {
    auto* menu = engine::Menu::create(item);
    // With the menu at the origin, the item's position can be given in the group's own
    // coordinates, like those of the sprites beside it.
    menu->setPosition(Vec2::ZERO);
    return menu;
}

}  // namespace

engine::Scene* KillBossScene::scene(engine::Texture2D* capture, float shareCooldown) {
    auto* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<KillBossScene>()) {
        // Must be set before loadSp, because initScene reads it once, when it decides whether the
        // badge shows.
        layer->shareCooldown = shareCooldown;
        layer->loadSp(capture);
        scene->addChild(layer);
    }
    return scene;
}

// Prepares only what needs no picture: music, ads and the frame update. The nodes are made later
// by loadSp, so node pointers such as closeButton are still null when this returns.
bool KillBossScene::init() {
    if (!Layer::init()) return false;
    AudioManager& audio = *AudioManager::getInstance();
    audio.stopBgm(-1);
    audio.playBgm("sounds/BGM/victory02.mp3", true);
    adsManager = AdsManager::getInstance();
    adsManager->hideWebViewAds(true);
    scheduleUpdate();
    return true;
}

void KillBossScene::update(float dt) {
    adsManager->update(dt, this);
}

void KillBossScene::loadSp(engine::Texture2D* texture) {
    // initScene positions, flips and adds this sprite, so it has to exist before that call.
    capturedSprite = engine::Sprite::createWithTexture(texture);
    initScene();
}

std::string KillBossScene::GetStringByComment(int64_t value) {
    return groupedNumberText(value);
}

void KillBossScene::initDesc() {
    // There are two sets of texts, and a device that is not Japanese gets the English one.
    // Captions and values share the row index, so a reordered caption table needs the same change
    // in both languages and in the values below.
    const bool japanese = isJapaneseDevice();
    for (int i = 0; i < kRows; ++i)
        captions[i] = (japanese ? kJapaneseCaptions : kEnglishCaptions)[i];
    for (int i = 0; i < kMonsterTypes; ++i)
        monsterNames[i] = (japanese ? kJapaneseNames : kEnglishNames)[i];

    const Game& g = *Game::getInstance();
    // The monster count has already moved on to the next one: the one just killed is one less.
    const int killed = g.bossLevel - 1;
    // With bossLevel at 4, the type is looked up under monster 3. When nothing is stored the
    // result is 0, which lies outside 1..10 and so takes the path with the empty name.
    const int type = DataManager::getInstance()->loadData(indexedKey("MY_BOSS_TYPE", killed), 0);
    const bool named = type >= 1 && type <= kMonsterTypes;
    if (!named) {
        engine::log("victory screen: monster %d has type %d, none of 1..%d; its name is left empty", killed,
                    type, kMonsterTypes);
    }
    // Before the first victory there is no baseline: the first battle counts from the first start.
    const ElapsedTime battle = elapsedSince(loadStoredCounter(kFinishKey, g.firstStartTime, 0), "the battle");
    // Kept in a field as well as in the row's text, so a later share can use the figure on the
    // panel even after gotoMain has moved the stored baseline.
    battleCasualties = sinceBaseline(g.totalCasualties, kCasualtiesKey);

    values[0] = named ? monsterNames[type - 1] : "";
    values[1] = GetStringByComment(battleCasualties);
    // The division comes after the subtraction and drops the remainder: 1239 tenths spent in the
    // battle show as 123 points.
    values[2] = GetStringByComment(sinceBaseline(pointsSpent(g), kUsedCoinKey) / 10);
    // This row is the current power with morale applied, not a difference from a baseline: a power
    // of 1000 at a factor of 1.5 shows as 1,500 or its like in the game's number style.
    values[3] = GetStringByComment(truncateToInt64(static_cast<float>(g.battlePower) * g.moraleFactor()));
    values[4] = GetStringByComment(sinceBaseline(g.totalCannonAttack, kCannonKey));
    // Each part is split into tens and units to get the leading zero: 3 hours, 7 minutes and 5
    // seconds read 03:07:05. Hours may pass 99, since 123 splits into 12 and 3 and still reads
    // 123.
    values[5] =
        engine::formatString("%d%d:%d%d:%d%d", battle.hours / 10, battle.hours % 10, battle.minutes / 10,
                             battle.minutes % 10, battle.seconds / 10, battle.seconds % 10);
}

void KillBossScene::initScene() {
    // The rows below copy captions and values into labels, so both have to be filled by now.
    initDesc();
    const Game& g = *Game::getInstance();
    const float width = Game::SCREEN_SIZE.width;
    const float height = Game::SCREEN_SIZE.height;
    // A screen wider than 640 moves both groups right by half the extra width, cut to a whole
    // number: a width of 769 gives 129 / 2 = 64.
    const float xOff = width > 640 ? static_cast<float>(static_cast<int>(width - 640) / 2) : 0;
    // On screens lower than 1136 the title sits 70 higher. The panel, the buttons and the rows
    // follow, because their heights are worked out from the title's.
    const float yAdj = height < 1136 ? 70 : 0;

    // The render's rows run bottom first.
    capturedSprite->setPosition(Game::SCREEN_CENTER);
    capturedSprite->setScaleY(-1);
    addChild(capturedSprite, 0);
    auto* blackout = engine::Sprite::create("UI/bg_blackout.png");
    blackout->setPosition(Game::SCREEN_CENTER);
    addChild(blackout, 1);

    titleGroup = engine::Node::create();
    resultGroup = engine::Node::create();

    auto* title = engine::Sprite::create(g.changeImageByLanguage("UI/menu_battle_result_title"));
    const engine::Size titleSize = title->getContentSize();
    // Positions inside the groups are those before the slide. The groups come to rest 930 further
    // left, so a node placed at x 1250 ends at 320 on the screen.
    title->setPosition(titleSize.width + 100 + xOff, height - 250 + yAdj);
    titleGroup->addChild(title, 0);

    closeButton = engine::MenuItemImage::create("UI/btn_open_close.png", "UI/btn_open_close.png",
                                                [this](engine::Ref* sender) { cancelBtnCallback(sender); });
    // Measured from the title's centre and size, so the button stays by the upper right corner
    // when the picture for another language has a different size.
    closeButton->setPosition(
        title->getPositionX() + titleSize.width / 2 - closeButton->getContentSize().width - 40,
        title->getPositionY() + titleSize.height / 2);
    closeButton->setRotation(45);
    titleGroup->addChild(menuAtOrigin(closeButton), 0);

    auto* panel = engine::Sprite::create(g.changeImageByLanguage("UI/menu_battle_result_main"));
    const engine::Size panelSize = panel->getContentSize();
    // Hangs the panel 10 below the title's lower edge, with the same left margin rule as the
    // title.
    panel->setPosition(panelSize.width + 100 + xOff,
                       title->getPositionY() - titleSize.height / 2 - panelSize.height / 2 - 10);
    resultGroup->addChild(panel, 0);

    shareButton = engine::MenuItemImage::create(g.changeImageByLanguage("UI/btn_share_result"),
                                                g.changeImageByLanguage("UI/btn_share_result_press"),
                                                [this](engine::Ref* sender) { captureBtnCallback(sender); });
    const engine::Size shareSize = shareButton->getContentSize();
    shareButton->setPosition(panel->getPositionX() + panelSize.width / 2 - shareSize.width / 2 - 275,
                             panel->getPositionY() - panelSize.height / 2 + shareSize.height / 2 - 5);

    bonusBadge = engine::Sprite::create(g.changeImageByLanguage("UI/btn_screenshot_bonus"));
    // Anchored at its lower left corner, the badge keeps that corner by the share button while the
    // pulse below changes its size.
    bonusBadge->setAnchorPoint(Vec2::ZERO);
    bonusBadge->setPosition(shareButton->getPositionX() + shareSize.width / 2 - 14,
                            shareButton->getPositionY());
    resultGroup->addChild(bonusBadge, kZVictoryBonusBadge);
    bonusBadge->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.5f, 0.8f), engine::ScaleTo::create(0.5f, 1.0f))));
    // Read once: the bonus the badge promises is the main scene's to grant, later.
    bonusBadge->setVisible(!(shareCooldown > 0));
    resultGroup->addChild(menuAtOrigin(shareButton), 0);

    // The first row lies 60 under the panel's top and each next one 26 lower, the height of a
    // label's box, so row 5 is 130 under row 0.
    const float firstRow = panel->getPositionY() + panelSize.height / 2 - 60;
    for (int i = 0; i < kRows; ++i) {
        const float y = firstRow - 26 * static_cast<float>(i);
        resultGroup->addChild(
            rowLabel(captions[i], engine::TextHAlignment::LEFT, Vec2(panel->getPositionX() + 50, y)),
            kZVictoryResultRows);
        resultGroup->addChild(
            rowLabel(values[i], engine::TextHAlignment::RIGHT, Vec2(panel->getPositionX() + 180, y)),
            kZVictoryResultRows);
    }

    addChild(titleGroup, kZVictoryGroups);
    addChild(resultGroup, kZVictoryGroups);
    // The title starts 200 low, slides in for 0.5 s, waits 0.2 s and rises for 0.3 s, 1.0 s in
    // all. The result group's opening delay is that same 1.0 s, so a change to one timing needs
    // the other changed too; the panel is at rest after 1.5 s.
    titleGroup->setPosition(0, -200);
    titleGroup->runAction(Sequence::create(EaseInOut::create(MoveTo::create(0.5f, Vec2(-kSlide, -200)), 3),
                                           DelayTime::create(0.2f),
                                           EaseInOut::create(MoveTo::create(0.3f, Vec2(-kSlide, 0)), 3)));
    resultGroup->setPosition(Vec2::ZERO);
    resultGroup->runAction(Sequence::create(DelayTime::create(1.0f),
                                            EaseInOut::create(MoveTo::create(0.5f, Vec2(-kSlide, 0)), 3)));
}

void KillBossScene::cancelBtnCallback(engine::Ref*) {
    gotoMain();
}

void KillBossScene::gotoMain() {
    // A second press before the pop takes effect would pop the battle as well.
    if (left) return;
    left = true;
    Game& g = *Game::getInstance();
    AudioManager::getInstance()->stopBgm(-1);
    // Only a request: this screen stops its own music but does not start the battle's.
    g.resumeBattleBgm = true;
    engine::Director* director = engine::Director::getInstance();
    director->popScene();
    g.killBossShown = false;
    // Stored on leaving, while the panel's time was taken on opening, so the time spent on this
    // screen counts towards neither battle.
    const int64_t now = engine::Clock::now();
    saveStoredCounter(kCasualtiesKey, g.totalCasualties);
    // Saved in tenths, as initDesc subtracts it; dividing by 10 here would spoil the next battle's
    // figure.
    saveStoredCounter(kUsedCoinKey, pointsSpent(g));
    saveStoredCounter(kCannonKey, g.totalCannonAttack);
    saveStoredCounter(kFinishKey, now);
    // Monster 11 is up: the tenth form has just fallen.
    if (g.bossLevel == 11) {
        // Pushed after the pop, so the ending lies over the battle and its own pop leads back
        // there, not to this screen.
        director->pushScene(EndingScene::scene());
        saveTutorialStatus(TutorialStatus::Replicate);
    }
}

void KillBossScene::captureBtnCallback(engine::Ref*) {
    // Held until the capture reports, which comes after the next frame is drawn, maybe after the
    // screen has left.
    engine::RefPtr<KillBossScene> self(this);
    engine::captureScreen(
        [self](bool succeeded, const std::string& file) { self->shareCapscreen(succeeded, file); },
        kCaptureFile);
}

void KillBossScene::shareCapscreen(bool succeeded, const std::string&) {
    if (!succeeded) return;
    // The path is built from kCaptureFile and the reported name is ignored, so the name must stay
    // the one given to captureScreen. The share text carries the soldiers lost in all battles, the
    // default of shareGame.
    shareGame(engine::FileAccess::getWritablePath() + kCaptureFile);
}

void KillBossScene::saveFileComplete(engine::RenderTexture*, const std::string&) {
    // Unlike the capture's share, this one names the losses of this battle alone, as initDesc
    // worked them out.
    shareGameWithCasualties(engine::FileAccess::getWritablePath() + "Result.png", battleCasualties);
    Game::getInstance()->dialogOpen = false;
}

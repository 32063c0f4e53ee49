/*
 * Builds the scrolling battle view and drives it once per frame. init makes the battlefield's
 * owner first, fills the battle layer, wraps that layer in the scroll view and then hands the
 * scroll view back to the owner. In update the battle tick runs first and may report a kill
 * through bossKilled. levelUp answers it in the same frame, and afterLevelUp follows one second
 * later. Scroll positions come from dragging, from timed moves, from the focus scroll and from the
 * locks; the locks run last in the frame, so they win.
 */
#include "game/battle/GameNode.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/RenderTexture.h"
#include "game/app/Game.h"
#include "game/bases/ZOrders.h"
#include "game/battle/BattleOwner.h"
#include "game/battle/BossAI.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/ZOrders.h"
#include "game/services/StoredValues.h"
#include "game/ui/PagedScrollView.h"
#include "game/video/videoManager.h"

using engine::Vec2;

namespace {

// Taken off the screen height twice: for the scroll view's size and for the number of warning
// bars.
constexpr float kTopBarHeight = 100 - 5;
constexpr float kMoveLock = 0.5f;
// The focus step's factor stops growing here, a step of 5,000,000 points, far past any
// battlefield: left idle for a year of frames it would otherwise overflow.
constexpr int32_t kMaxFocusSpeed = 1'000'000;

Game& game() {
    return *Game::getInstance();
}

// 1405 points at stage 1 and 3655 at stage 10. The stage is read afresh on each call, so levelUp
// gets the new height once a kill has raised enableLevel.
float battlefieldHeight() {
    return static_cast<float>(game().enableLevel * 250 + 1155);
}

}  // namespace

GameNode::GameNode(BattleOwner& owner) : owner_(owner) {}

GameNode::~GameNode() {
    // rootNode is null when init never ran; scrollView is null then too and must not be touched.
    if (!rootNode) return;
    scrollView->setDelegate(nullptr);
    // Without a director no frame runs, and asking for one would make a new one.
    if (engine::Director::hasInstance()) rootNode->cleanup();
}

void GameNode::init() {
    if (layerManager) {
        engine::log("battle: the battle view is built already; a second init is refused");
        return;
    }
    layerManager = std::make_unique<LayerManager>(owner_);
    layerManager->init();
    rootNode = engine::Node::create();
    battleLayer = engine::Layer::create();

    // The ground tiles stack edge to edge from the wall's top. With a wall 200 high and tiles 400
    // high, the tile centres lie at 400, 800, 1200 and so on.
    auto* wall = engine::Sprite::create("BG/wall00.png");
    float wallHeight = wall->getContentSize().height;
    wall->setPosition(Game::SCREEN_CENTER.x, wallHeight * 0.5f);
    battleLayer->addChild(wall, kZBattleWall);
    for (int i = 0; i < 11; ++i) {
        auto* ground = engine::Sprite::create("BG/ground_loop.png");
        float loop = ground->getContentSize().height;
        ground->setPosition(Game::SCREEN_CENTER.x, wall->getPositionY() + wallHeight * 0.5f + loop * 0.5f +
                                                       loop * static_cast<float>(i));
        battleLayer->addChild(ground, kZBattleGround);
    }
    // The bars become children of rootNode, not of the battle layer, so they stay in place while
    // the battlefield scrolls.
    addWarningEffect();
    layerManager->addLayerByScene(battleLayer);

    engine::Size viewSize(Game::SCREEN_SIZE.width, Game::SCREEN_SIZE.height - kTopBarHeight);
    scrollView = PagedScrollView::create(viewSize, battleLayer);
    scrollView->setAnchorPoint(Vec2(0.5f, 0));
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView->setContentSize(engine::Size(Game::SCREEN_SIZE.width, battlefieldHeight()));
    scrollView->setPosition(Vec2::ZERO);
    scrollView->setContentOffset(Vec2::ZERO);
    scrollView->setDelegate(this);
    scrollView->setBounceable(false);
    scrollView->setSnapEnable(false);
    scrollView->addTouchableLayer(owner_.touchLayer());
    rootNode->addChild(scrollView, 0);
    // Until this call the battlefield's owner has no scroll view and counts the offset as 0 when
    // it places sparkles.
    layerManager->AddScrollViewForPos(scrollView);
    videoMgr = std::make_unique<videoManager>(*this);
    videoMgr->init(battleLayer);
}

void GameNode::scrollViewDidScroll(engine::ScrollView*) {
    owner_.resetRestTimer();
}

// --- the frame ----------------------------------------------------------------------------------

void GameNode::update(float dt) {
    // A lock lasts one frame: applyLocks switches dragging off at the end of update and this line
    // switches it on again at the start of the next. A lock whose reason has gone therefore lifts
    // by itself, and a setTouchEnable(false) from elsewhere holds just until the next update.
    if (!scrollView->isTouchEnabled()) setTouchEnable(true);
    layerManager->update(dt);
    // KilledBoss has already raised the stage and the monster's level when this is seen. levelUp
    // clears the flag, so it runs once per kill.
    if (layerManager->bossKilled) levelUp();
    videoMgr->videoProcess(dt);
    if (warningOn) scrollWarningBars();
    // The focus step comes before the locks, so a pinned view ends the frame at its pin even while
    // a focus scroll is running.
    MoveToEnemyAction();
    applyLocks();
}

void GameNode::levelUp() {
    // The content grows first, so that the new top is within reach when moveToTop asks for it a
    // second later.
    scrollView->setContentSize(engine::Size(Game::SCREEN_SIZE.width, battlefieldHeight()));
    layerManager->EnableCatByLv();
    // While this flag is set KilledBoss returns at once, so the next monster's death would not
    // count if it stayed true.
    layerManager->bossKilled = false;
    game().enemyOnScreen = false;
    layerManager->AddBossByLv(game().bossLevel);
    scrollView->runAction(engine::Sequence::create(
        engine::DelayTime::create(1), engine::CallFunc::create(lifeline.guard([this] { afterLevelUp(); }))));
}

void GameNode::afterLevelUp() {
    // The picture is taken before the move starts, so it shows the view where the player left it.
    captureAndSdImg();
    moveToTop();
    if (tutorialStatus() == TutorialStatus::WaitCannonKill) saveTutorialStatus(TutorialStatus::FirstKill);
    layerManager->resumeAllCharAI();
    game().dialogOpen = false;
}

void GameNode::captureAndSdImg() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    auto* capture = engine::RenderTexture::create(static_cast<int>(Game::SCREEN_SIZE.width),
                                                  static_cast<int>(Game::SCREEN_SIZE.height));
    // Without a render texture or a running scene nothing is pushed and killBossShown keeps its
    // value; afterLevelUp still carries on with its other steps.
    if (!capture || !running) return;
    capture->begin();
    capture->drawNode(running);
    capture->end();
    game().killBossShown = true;
    owner_.pushVictoryScreen(capture->getTexture());
}

// Of the four tutorial steps that stop dragging, WaitShootDown also pins the view to the top and
// WaitBuildBase to the bottom; the other two leave the offset alone. If the hero is working during
// WaitBuildBase, the bottom wins because it is set last.
void GameNode::applyLocks() {
    if (layerManager->spUnitManager->checkUsingSpUnit()) {
        scrollView->setTouchEnabled(false);
        scrollView->setContentOffset(scrollView->minContainerOffset());
    }
    int status = tutorialStatus();
    if (status == TutorialStatus::WaitCannonKill || status == TutorialStatus::WaitBuildBase ||
        status == TutorialStatus::WaitRepair || status == TutorialStatus::WaitShootDown)
        scrollView->setTouchEnabled(false);
    if (status == TutorialStatus::WaitShootDown)
        scrollView->setContentOffset(scrollView->minContainerOffset());
    if (status == TutorialStatus::WaitBuildBase) scrollView->setContentOffset(Vec2::ZERO);
}

// --- touches and offsets ------------------------------------------------------------------------

bool GameNode::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The battlefield's answer is dropped: the video god hears the touch even when the monster has
    // taken it.
    layerManager->onTouchBegan(touch, event, GetOffsetY());
    videoMgr->onTouchBegan(touch, event, GetOffsetY());
    return true;
}

void GameNode::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    layerManager->onTouchMoved(touch, event, GetOffsetY());
    videoMgr->onTouchMoved(touch, event, GetOffsetY());
}

void GameNode::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    layerManager->onTouchEnded(touch, event, GetOffsetY());
    videoMgr->onTouchEnded(touch, event, GetOffsetY());
}

void GameNode::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    layerManager->onTouchCancelled(touch, event, GetOffsetY());
    videoMgr->onTouchCancelled(touch, event, GetOffsetY());
}

bool GameNode::checkUsingSpUnit() const {
    return layerManager->spUnitManager->checkUsingSpUnit();
}

bool GameNode::isTutorialFinished() const {
    return owner_.isTutorialFinished();
}

float GameNode::GetOffsetY() const {
    return scrollView->getContentOffset().y;
}

float GameNode::GetMinOffsetY() const {
    return scrollView->minContainerOffset().y;
}

void GameNode::setTouchEnable(bool on) {
    // The scroll view's switch stands for both. When it already has the wanted value, the
    // battlefield's menus are left as they are.
    if (scrollView->isTouchEnabled() == on) return;
    scrollView->setTouchEnabled(on);
    layerManager->setTouchEnable(on);
}

// --- moves --------------------------------------------------------------------------------------

void GameNode::moveTo(Vec2 offset) {
    // A request made during a running move is dropped, not queued. The flag falls again in
    // isPressMoveBtnCallback, 0.5 s after the start.
    if (moving || layerManager->spUnitManager->checkUsingSpUnit()) return;
    moving = true;
    scrollView->setContentOffset(offset, true);
    scrollView->runAction(engine::Sequence::create(
        engine::DelayTime::create(kMoveLock),
        engine::CallFunc::create(lifeline.guard([this] { isPressMoveBtnCallback(nullptr); }))));
}

void GameNode::moveToTop() {
    moveTo(scrollView->minContainerOffset());
}

void GameNode::moveToBottom() {
    moveTo(Vec2::ZERO);
}

// A height on the battlefield, which the callers negate to get an offset: a point at y 900
// corresponds to offset -900.
float GameNode::focusTarget() const {
    return layerManager->bossAI->myEnemyPoint().y;
}

void GameNode::movetoEmemy() {
    if (layerManager->spUnitManager->checkUsingSpUnit()) return;
    float y = GetOffsetY();
    float target = focusTarget();
    // The first step is 6 x 5 = 30 points, and each later frame adds 5 more: 30, 35, 40.
    focusSpeed = 6;
    // At offset -200 with the target at 900, -200 > -900 gives direction 1, towards the top.
    focusDirection = y > -target ? 1 : 2;
}

void GameNode::MoveToEnemyAction() {
    if (focusDirection != 0) {
        if (!layerManager->bossAI->isFireEnemy()) {
            // The fireball was shot down or has landed: nothing is left to follow.
            focusDirection = 0;
        } else {
            float before = GetOffsetY();
            float step = static_cast<float>(focusSpeed * 5);
            // The last step may pass the target, since it is not shortened: from -880 towards -900
            // with a step of 50 the scroll ends at -930.
            scrollView->setContentOffset(Vec2(0, focusDirection == 1 ? before - step : before + step));
            float now = GetOffsetY();
            float target = -focusTarget();
            bool reached = focusDirection == 1 ? now <= target : now > target;
            // Held at an end of the battlefield, the view can come no nearer to the target.
            if (reached || now == before) focusDirection = 0;
        }
    }
    // The factor grows on idle frames too; movetoEmemy sets it back to 6 before a new scroll.
    if (focusSpeed < kMaxFocusSpeed) ++focusSpeed;
}

// --- warning bars -------------------------------------------------------------------------------

void GameNode::addWarningEffect() {
    // A repeated call replaces the earlier bars instead of adding a second set over them.
    for (auto* bars : {&rightBars, &leftBars}) {
        for (auto& bar : *bars)
            rootNode->removeChild(bar.get(), true);
        bars->clear();
    }
    // A fraction adds one more pair. Were the screen 960 high, 865 / 195 + 1 = 5.4 would give six
    // pairs.
    float pairs = (Game::SCREEN_SIZE.height - kTopBarHeight) / 195 + 1;
    for (int i = 0; static_cast<float>(i) < pairs; ++i) {
        auto* right = engine::Sprite::create("effects/warning_screen_bar.png");
        float h = right->getContentSize().height;
        // The first bar's centre lies half a bar below the screen's bottom edge, which leaves a
        // spare bar to scroll into view.
        float y = static_cast<float>(i) * h - h * 0.5f;
        right->setPosition(Game::SCREEN_CENTER.x + 245, y);
        auto* left = engine::Sprite::create("effects/warning_screen_bar.png");
        left->setRotation(180);
        left->setPosition(Game::SCREEN_CENTER.x - 245, y);
        for (engine::Sprite* bar : {right, left}) {
            rootNode->addChild(bar, kZBattleViewWarningBars);
            bar->setOpacity(255);
            bar->setVisible(false);
        }
        rightBars.emplace_back(right);
        leftBars.emplace_back(left);
    }
    warningOn = false;
}

void GameNode::setWarningEnable(bool on) {
    // Repeating the same value must not restart the fade, or the bars would hardly get past its
    // beginning.
    if (on == warningOn) return;
    for (auto* bars : {&rightBars, &leftBars}) {
        for (auto& bar : *bars) {
            bar->setVisible(on);
            // Switching off leaves the opacity where the fade stopped; the next fade starts from
            // that value.
            if (bar->getNumberOfRunningActions() > 0) bar->stopAllActions();
            if (on)
                bar->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::FadeTo::create(1, 0), engine::FadeTo::create(1, 255))));
        }
    }
    warningOn = on;
}

void GameNode::scrollWarningBars() {
    if (!rightBars.empty()) {
        float n = static_cast<float>(rightBars.size());
        for (auto& bar : rightBars) {
            float h = bar->getContentSize().height;
            bar->setPositionY(bar->getPositionY() + 3);
            // The right column climbs. With six bars 200 high, a bar whose centre passes 1100
            // starts again at -97.
            if (bar->getPositionY() - h * 0.5f > (n - 1) * h) bar->setPositionY(3 - h * 0.5f);
        }
    }
    if (!leftBars.empty()) {
        float n = static_cast<float>(leftBars.size());
        for (auto& bar : leftBars) {
            float h = bar->getContentSize().height;
            bar->setPositionY(bar->getPositionY() - 3);
            // The left column mirrors this downwards: with the same bars, a centre below -100 goes
            // to 1097.
            if (bar->getPositionY() - h * 0.5f < -h) bar->setPositionY((n - 1) * h + h * 0.5f - 3);
        }
    }
}

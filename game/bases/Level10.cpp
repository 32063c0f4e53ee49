/*
 * Builds the top wall with its halves open and closes them once row 9 has a base: at once when the
 * scene is built, with an animation after a purchase. wallClosed keeps the closing from running
 * twice.
 */
#include "game/bases/Level10.h"

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/bases/RowWall.h"
#include "game/bases/ZOrders.h"

namespace {

// Puts the kept nodes back into the form the wall functions take; Level10 keeps no wall sprite,
// hence the nullptr.
RowWall wallOf(const Level10& top) {
    return {top.leftWallNode, top.rightWallNode, top.railNode, nullptr, 0};
}

}  // namespace

void Level10::init(engine::Layer* battleLayer, int n) {
    RowWall wall = buildRowWall(n, "BG/wall10.png");
    leftWallNode = wall.leftWallNode;
    rightWallNode = wall.rightWallNode;
    railNode = wall.railNode;
    openRowWall(wall);

    wallRoot = engine::Node::create();
    wallRoot->addChild(railNode, 0);
    wallRoot->addChild(leftWallNode, 0);
    wallRoot->addChild(rightWallNode, 0);
    wallClosed = false;
    battleLayer->addChild(wallRoot, kZBattleRowWalls);

    // Entry 9 is row 9. A base from before this scene closes the wall without the animation.
    if (Game::getInstance()->baseLevel[9] >= 1) {
        closeRowWallAtOnce(wall);
        wallClosed = true;
    }
}

void Level10::setVisableByEnableLevel(int stage) {
    wallRoot->setVisible(stage > 9);
}

void Level10::BuildForward() {
    if (Game::getInstance()->baseLevel[9] <= 0 || wallClosed) return;
    closeRowWallAnimated(wallOf(*this));
    wallClosed = true;
}

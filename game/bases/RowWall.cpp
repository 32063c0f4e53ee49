/*
 * Builds the two-part wall in front of a row and moves it between open and closed. The sprites are
 * placed in screen coordinates inside three container nodes, so the closed wall is simply all
 * three at their rest position and scale, and opening or closing touches only the containers. The
 * caller attaches the nodes; openRowWall sets the starting state from which closeRowWallAnimated
 * is seen to move.
 */
#include "game/bases/RowWall.h"

#include "engine/actions/Actions.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/platform/CommonFunction.h"

using engine::Vec2;

namespace {

// One round takes 1.3 s: 0.3 s fading out, an instant return to full light, then 1 s of holding
// it.
void blinkForever(engine::Sprite* light) {
    light->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeOut::create(0.3f), engine::FadeIn::create(0), engine::DelayTime::create(1))));
}

engine::Sprite* placed(const std::string& file, float x, float y, engine::Node* parent) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(x, y);
    parent->addChild(sprite, 0);
    return sprite;
}

}  // namespace

RowWall buildRowWall(int n, const std::string& wallPicture) {
    const float width = Game::SCREEN_SIZE.width;
    const float centreX = Game::SCREEN_CENTER.x;
    const bool tablet = CommonFunction::getInstance()->isTablet();
    engine::Sprite* leftShadow = engine::Sprite::create("BG/wall_shadow.png");
    const engine::Size shadow = leftShadow->getContentSize();
    // The shadow's lower edge lies at 450 + (n - 1) x 250. For n = 3 and a shadow 100 high the
    // centre is 500 + 500 = 1000.
    const float shadowY = (450 + shadow.height / 2) + static_cast<float>((n - 1) * 250);
    RowWall wall;
    wall.shadowY = shadowY;
    wall.leftWallNode = engine::Node::create();
    wall.rightWallNode = engine::Node::create();
    wall.railNode = engine::Node::create();

    // The outer edge lies 75 beyond the screen's left side; the right half mirrors this with its
    // 75 beyond the width.
    leftShadow->setPosition(shadow.width / 2 - 75, shadowY);
    wall.leftWallNode->addChild(leftShadow, 0);
    placed("BG/wall_shadow.png", width - shadow.width / 2 + 75, shadowY, wall.rightWallNode);

    engine::Sprite* rail = engine::Sprite::create("BG/wall_rail.png");
    rail->setPosition(centreX - (tablet ? 20.0f : 0.0f),
                      shadowY + shadow.height / 2 + rail->getContentSize().height / 2);
    if (tablet) rail->setScaleX(1.4f);
    wall.railNode->setAnchorPoint({0, 0.5f});
    wall.railNode->addChild(rail, 0);

    wall.wallSprite = engine::Sprite::create(wallPicture);
    const engine::Size piece = wall.wallSprite->getContentSize();
    // The wall piece stands on the shadow's top edge, at the same height as the rail's lower edge.
    // The right piece reuses this y so that the halves line up.
    const float wallY = shadowY + shadow.height / 2 + piece.height / 2;
    wall.wallSprite->setPosition(piece.width / 2 - 75, wallY);
    wall.leftWallNode->addChild(wall.wallSprite, 0);

    engine::Sprite* rightPiece = engine::Sprite::create("BG/wall_right.png");
    rightPiece->setPosition(width - rightPiece->getContentSize().width / 2 + 75, wallY);
    wall.rightWallNode->addChild(rightPiece, 0);

    engine::Sprite* leftLight = engine::Sprite::create("BG/wall_light.png");
    const float lightHeight = leftLight->getContentSize().height;
    // The light is centred on the piece's inner edge, and its top stands 12 above the top of the
    // piece.
    leftLight->setPosition(wall.wallSprite->getPositionX() + piece.width / 2,
                           wallY + piece.height / 2 - lightHeight / 2 + 12);
    wall.leftWallNode->addChild(leftLight, 0);
    // The right light takes the left piece's size: the two halves mirror each other.
    engine::Sprite* rightLight =
        placed("BG/wall_light.png", rightPiece->getPositionX() - piece.width / 2,
               rightPiece->getPositionY() + piece.height / 2 - lightHeight / 2 + 12, wall.rightWallNode);
    blinkForever(leftLight);
    blinkForever(rightLight);
    return wall;
}

void openRowWall(const RowWall& wall) {
    // Only x is squashed, so the rail keeps its height and grows back sideways.
    wall.railNode->setScaleX(0);
    wall.leftWallNode->setPosition(-Game::SCREEN_CENTER.x, 0);
    wall.rightWallNode->setPosition(Game::SCREEN_CENTER.x, 0);
}

void closeRowWallAtOnce(const RowWall& wall) {
    wall.leftWallNode->setPosition(Vec2::ZERO);
    wall.rightWallNode->setPosition(Vec2::ZERO);
    wall.railNode->setScale(1);
}

void closeRowWallAnimated(const RowWall& wall) {
    wall.leftWallNode->runAction(engine::EaseInOut::create(engine::MoveTo::create(1, Vec2::ZERO), 3));
    wall.rightWallNode->runAction(engine::EaseInOut::create(engine::MoveTo::create(1, Vec2::ZERO), 3));
    // The wait of 0.5 s plus the growth of 0.5 s ends together with the 1 s slide of the halves.
    wall.railNode->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.5f, 1)));
}

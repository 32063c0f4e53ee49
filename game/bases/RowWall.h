#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The wall a forward-base row and the top wall stand behind: two halves, each with its shadow,
// wall piece and blinking light, and a rail between them. Category n sets the height: each
// category stands 250 above the one below it.
struct RowWall {
    engine::Node* leftWallNode = nullptr;
    engine::Node* rightWallNode = nullptr;
    engine::Node* railNode = nullptr;
    // The category's own wall piece, in the left half; its y is the category's reference height.
    engine::Sprite* wallSprite = nullptr;
    // The height of the shadows under the wall.
    float shadowY = 0;
};

// New nodes, not yet on any parent; the wall stands closed.
RowWall buildRowWall(int n, const std::string& wallPicture);

// The halves pushed out by the screen centre's x to each side and the rail squashed to nothing.
void openRowWall(const RowWall& wall);
void closeRowWallAtOnce(const RowWall& wall);
// Both halves slide home over 1 s; the rail grows back during the second half of it.
void closeRowWallAnimated(const RowWall& wall);

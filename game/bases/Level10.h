#pragma once

namespace engine {
class Layer;
class Node;
}  // namespace engine

// The top wall, category 10: the battlefield's last wall, one row height above row 9. A wall
// like a row's, with nothing else: no bases, panel, damage or attack power. It shows from stage 10
// on, and its halves close for good once row 9 has a base. Its nodes belong to the battle layer;
// the pointers here do not own them. Main thread only.
class Level10 {
public:
    // Once per battle scene, after the nine rows, with n = 10.
    void init(engine::Layer* battleLayer, int n);
    void setVisableByEnableLevel(int stage);
    // After every purchase for a row: row 9's first base closes the wall over 1 s.
    void BuildForward();
    // The top wall has no input; the battlefield's owner switches every row's input together.
    void setTouchEnable(bool enabled) {}

    engine::Node* rightWallNode = nullptr;
    engine::Node* leftWallNode = nullptr;
    engine::Node* railNode = nullptr;
    bool wallClosed = false;
    engine::Node* wallRoot = nullptr;
};

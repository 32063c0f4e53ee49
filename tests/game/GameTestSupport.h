#pragma once

#include "game/app/Game.h"
#include "tests/game/DriverFixture.h"

namespace game_test {

// A game test from app/ up: the driver's fixture with the game-state record at hand.
class GameFixture : public DriverFixture {
protected:
    static Game& game() { return *Game::getInstance(); }
};

}  // namespace game_test

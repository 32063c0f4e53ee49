#pragma once

#include "tests/game/GameTestSupport.h"
#include "tests/game/JvmDriverFixture.h"

namespace game_test {

// A game test from app/ up in the suite's JVM (OnJvm, tests/game/JvmDriverFixture.h).
class JvmGameFixture : public OnJvm<GameFixture> {};

}  // namespace game_test

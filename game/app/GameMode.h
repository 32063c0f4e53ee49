#pragma once

#include <cstdint>

// The build's mode. Nothing in the game behaves differently by it; the application sets Debug at
// launch. Values outside the five are Unknown.
enum class GameMode : int32_t { Cheat = 0, Debug = 1, DebugAndCheat = 2, Hint = 3, Release = 4 };

constexpr const char* gameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Cheat:
            return "Cheat";
        case GameMode::Debug:
            return "Debug";
        case GameMode::DebugAndCheat:
            return "Debug & Cheat";
        case GameMode::Hint:
            return "Hint";
        case GameMode::Release:
            return "Release";
    }
    return "Unknown";
}

#pragma once

// The language rule of the whole game: the engine's current language equal to Japanese selects the
// Japanese texts and pictures; every other language gets English.
bool isJapaneseDevice();

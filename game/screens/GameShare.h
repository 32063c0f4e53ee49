#pragma once

#include <cstdint>
#include <string>

// Opens the device's share sheet with the game's share text: the app's name as title, the soldiers
// lost so far (plain digits) before the share description, the game's link, and `image`. The main
// scene and the victory screen share the same way, with their own image. Without the casualties the
// text is the description alone.
void shareGame(const std::string& image, bool withCasualties = true);
// The same with these casualties in place of the soldiers lost so far.
void shareGameWithCasualties(const std::string& image, int64_t casualties);
// The same share text and image handed to the share sheet, which stays closed.
void setGameShareInfo(const std::string& image, bool withCasualties = true);

#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/text/Label.h"

// The text colours the game's panels and dialogs share: pale for headings and figures, blue for
// running text.
inline constexpr engine::Color3B kPanelHeadingColour{210, 248, 255};
inline constexpr engine::Color3B kPanelTextColour{119, 166, 208};

// A dialog's line of text: a TTF label with the text at the top of its box, placed and coloured.
engine::Label* createTextLabel(const std::string& text, const std::string& font, float size, engine::Size box,
                               engine::TextHAlignment alignment, engine::Vec2 position,
                               const engine::Color3B& colour);

/*
 * Builds a label in one call: text, font, box and alignment go to the engine's factory, then
 * position and colour are set on the result.
 */
#include "game/ui/TextLabel.h"

engine::Label* createTextLabel(const std::string& text, const std::string& font, float size, engine::Size box,
                               engine::TextHAlignment alignment, engine::Vec2 position,
                               const engine::Color3B& colour) {
    engine::Label* label =
        engine::Label::createWithTTF(text, font, size, box, alignment, engine::TextVAlignment::TOP);
    label->setPosition(position);
    label->setColor(colour);
    return label;
}

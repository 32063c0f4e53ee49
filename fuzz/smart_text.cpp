// The colour-tagged text of the widget kit: the tags read out of the text, then the ranges coloured
// by name.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/ui/SmartText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    SmartText* text = SmartText::create("", "fonts/Neoterique.ttf", 24);
    text->setString(std::string(fuzz::bytes(data, size)));
    for (const SmartText::ColorRange& range : text->getColorRanges())
        text->setTextColor(range.name, {255, 0, 0});
    text->setTextColor("", {0, 255, 0});
    text->resetTextColor();
    engine::AutoreleasePool::instance().drain();
    return 0;
}

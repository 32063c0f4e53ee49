#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Scene.h"

namespace engine {
class Label;
class Ref;
class Sprite;
}  // namespace engine

// The opening story: on the first start five pictures and five two-line pages over their own
// music for 45 s, with a skip button; at the end, or on skip, "OPENING_PLAYED" is stored and the
// story fades to the main scene. On every later start it shows nothing for 3 s and fades to the
// main scene.
//
// Each page's two lines fade in, hold and fade out on fixed timings; the first line's fade-out
// turns the page (NextCallback), and the last page's first line ends the story (SkipBtnCallback).
class OpeningScene : public engine::Layer {
public:
    static constexpr int kPages = 5;

    // A scene holding a new opening.
    static engine::Scene* scene();

    bool init() override;
    void setDesc();
    void createTxtLabel();
    void NextCallback(engine::Ref* sender);
    // Leaves the story once, however often it is asked.
    void SkipBtnCallback(engine::Ref* sender);
    virtual void gotoMain();

    engine::Sprite* pictures[kPages] = {};
    engine::Label* firstLineLabel = nullptr;
    engine::Label* secondLineLabel = nullptr;
    int32_t pageIndex = 0;
    std::string firstLines[kPages];
    std::string secondLines[kPages];
    bool skipped = false;
    int32_t fontSize = 32;

private:
    engine::Label* lineLabel() const;
    void runFirstLine(float delay, bool lastPage);
    void runSecondLine(float delay);
};

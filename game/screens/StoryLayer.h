#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Scene.h"

namespace engine {
class FiniteTimeAction;
class Label;
class Ref;
class Sprite;
}  // namespace engine

// The page mechanism of the opening and the ending: five pictures behind five two-line pages with
// a skip button. Each page's two lines fade in, hold and fade out on fixed timings; the first
// line's fade-out turns the page (NextCallback), and the last page's first line ends the story
// (SkipBtnCallback), as the skip button does.
class StoryLayer : public engine::Layer {
public:
    static constexpr int kPages = 5;
    // Each page's first and second line.
    using PageLines = const char* const[kPages][2];

    void createTxtLabel();
    void NextCallback(engine::Ref* sender);
    // Leaves the story once, however often it is asked.
    void SkipBtnCallback(engine::Ref* sender);
    virtual void gotoMain() = 0;

    engine::Sprite* pictures[kPages] = {};
    engine::Label* firstLineLabel = nullptr;
    engine::Label* secondLineLabel = nullptr;
    int32_t pageIndex = 0;
    std::string firstLines[kPages];
    std::string secondLines[kPages];
    bool skipped = false;
    int32_t fontSize = 32;

protected:
    // The last page's lines start this many seconds earlier than the other pages' do.
    explicit StoryLayer(float lastPageLead) : lastPageLead_(lastPageLead) {}

    // The lines of the device's language, and the text size that suits its script.
    void setLines(const PageLines& english, const PageLines& japanese);
    // Picture k (0-based), hidden at the screen centre until its timeline shows it.
    void addPicture(int k, const std::string& file, engine::FiniteTimeAction* timeline);
    // The first page's lines and the skip button, once the pictures stand.
    void startPages();
    // After gotoMain, when the story is left.
    virtual void afterLeaving() {}
    // The pictures and labels were removed: nothing may reach them any more.
    void forgetNodes();

private:
    engine::Label* lineLabel() const;
    void runFirstLine(float delay, bool lastPage);
    void runSecondLine(float delay);

    float lastPageLead_;
};

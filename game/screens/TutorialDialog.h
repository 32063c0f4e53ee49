#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Label;
class Menu;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// The tutorial's assistant: a portrait on the bottom edge, a speech frame whose four lines are
// uncovered one after the other, and a help picture in the middle of the screen. The main scene's
// tutorial driver opens a group's first page with show; the player taps through the group, and its
// last step, a wait step, stores itself as the tutorial status and fades the dialog out for the
// player or the battle to do what it asked. A tap while a page is still uncovering shows it whole;
// the next one turns the page.
//
// A plain object the main scene makes once with init and keeps as long as itself; the scene adds
// rootNode to itself. Main thread only.
class TutorialDialog {
public:
    static constexpr int kLines = 4;
    // Steps 0..22 have texts (empty where a step has no page); 23 is the last wait step.
    static constexpr int kTextSteps = 23;

    TutorialDialog() = default;
    // The scene may keep rootNode: everything below it stops, as the tap button and the end of the
    // fade-out call back into this object.
    ~TutorialDialog();
    TutorialDialog(const TutorialDialog&) = delete;
    TutorialDialog& operator=(const TutorialDialog&) = delete;

    // Builds the nodes for the screen's shape and the device's language, rootNode hidden.
    void init();
    // showing stays true until the fade-out of the group's wait step has ended.
    void show(int32_t step);
    // Presents the step: an opening page, a page that continues the one before, a wait step, or
    // nothing for a step without either (20, and anything outside 0..23).
    void ChangeTutorial(int32_t step);
    void NextBtnCallback(engine::Ref* sender);
    // Nothing of the page is moving (the help picture aside).
    bool checkActionFinish() const;
    // Fades everything out in 0.9 s, then hides rootNode and clears showing.
    void hide();
    // Four new empty text lines in place of the page's.
    void createTxtLabel();
    // The texts and their size for the device's language.
    void DescInfo();

    engine::RefPtr<engine::Node> rootNode;
    bool showing = false;
    int32_t step = -1;
    engine::Sprite* covers[kLines] = {};
    engine::Sprite* portrait = nullptr;
    engine::Sprite* dialogFrame = nullptr;
    engine::Sprite* helpPicture = nullptr;
    engine::Label* textLines[kLines] = {};
    std::string texts[kTextSteps][kLines];
    engine::Menu* tapMenu = nullptr;
    int32_t fontSize = 0;
    std::string imageSuffix;

private:
    void presentPage(int32_t page);
    void runWaitStep(int32_t wait);
    void completeReveal();
};

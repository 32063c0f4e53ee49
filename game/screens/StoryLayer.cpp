/*
 * Runs a story as a chain of timed label actions rather than a per-frame update. A subclass calls
 * setLines and addPicture before startPages, which needs the texts, the font size and the size of
 * picture 0. From there the end of each first line calls NextCallback, which replaces both labels
 * and starts the next pair, until the last page calls SkipBtnCallback. The pictures do not follow
 * pageIndex: each runs its own timeline from the moment it is added.
 */
#include "game/screens/StoryLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/common/Device.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::Sequence;
using engine::Vec2;

namespace {

constexpr engine::Color3B kLineColour{213, 242, 246};
constexpr float kFirstLineDelay = 1.8f;
constexpr float kSecondLineDelay = 3.3f;

}  // namespace

void StoryLayer::setLines(const PageLines& english, const PageLines& japanese) {
    const bool isJapanese = isJapaneseDevice();
    const PageLines& lines = isJapanese ? japanese : english;
    for (int page = 0; page < kPages; ++page) {
        firstLines[page] = lines[page][0];
        secondLines[page] = lines[page][1];
    }
    fontSize = isJapanese ? 22 : 32;
}

void StoryLayer::addPicture(int k, const std::string& file, engine::FiniteTimeAction* timeline) {
    auto* picture = engine::Sprite::create(file);
    picture->setPosition(Game::SCREEN_CENTER);
    picture->setOpacity(0);
    addChild(picture, 0);
    picture->runAction(timeline);
    pictures[k] = picture;
}

void StoryLayer::startPages() {
    createTxtLabel();
    firstLineLabel->setString(firstLines[0]);
    secondLineLabel->setString(secondLines[0]);

    std::string skipImage = Game::getInstance()->changeImageByLanguage("UI/btn_skip");
    auto* skip = engine::MenuItemImage::create(skipImage, skipImage,
                                               [this](engine::Ref* sender) { SkipBtnCallback(sender); });
    const float pictureWidth = pictures[0] ? pictures[0]->getContentSize().width : 0;
    // Lines the button's right edge up with the picture's right edge.
    skip->setPosition(Game::SCREEN_CENTER.x + pictureWidth / 2 - skip->getContentSize().width / 2,
                      Game::SCREEN_SIZE.height - 20 - skip->getContentSize().height);
    skip->setOpacity(0);
    skip->runAction(FadeIn::create(0.2f));
    auto* menu = engine::Menu::create(skip);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 0);
}

engine::Label* StoryLayer::lineLabel() const {
    // A one-character text, so the lines stand one character's height apart whatever they say.
    engine::Label* label =
        isJapaneseDevice()
            ? engine::Label::createWithSystemFont("た", "Arial", static_cast<float>(fontSize))
            : engine::Label::createWithTTF("A", Game::getInstance()->textFont, static_cast<float>(fontSize));
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setColor(kLineColour);
    label->setOpacity(0);
    return label;
}

void StoryLayer::createTxtLabel() {
    for (engine::Label* old : {firstLineLabel, secondLineLabel})
        if (old) removeChild(old, true);
    const engine::Size picture = pictures[0] ? pictures[0]->getContentSize() : engine::Size::ZERO;

    firstLineLabel = lineLabel();
    firstLineLabel->setWidthToKeep(picture.width);
    // The label's height is still that of the single sample character, since the callers set the
    // real text only after createTxtLabel returns.
    firstLineLabel->setPosition(
        Game::SCREEN_CENTER.x - picture.width / 2,
        Game::SCREEN_CENTER.y - picture.height / 2 - firstLineLabel->getContentSize().height);
    addChild(firstLineLabel, 1);
    runFirstLine(kFirstLineDelay, false);

    secondLineLabel = lineLabel();
    secondLineLabel->setWidthToKeep(picture.width);
    secondLineLabel->setPosition(firstLineLabel->getPositionX(),
                                 firstLineLabel->getPositionY() - secondLineLabel->getContentSize().height);
    addChild(secondLineLabel, 1);
    runSecondLine(kSecondLineDelay);
}

void StoryLayer::runFirstLine(float delay, bool lastPage) {
    auto* then = CallFunc::create([this, lastPage] {
        if (lastPage) {
            SkipBtnCallback(nullptr);
        } else {
            NextCallback(nullptr);
        }
    });
    firstLineLabel->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(1.5f),
                                               DelayTime::create(4.5f), FadeOut::create(1.5f), then));
}

void StoryLayer::runSecondLine(float delay) {
    secondLineLabel->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(1.5f),
                                                DelayTime::create(3), FadeOut::create(1.5f)));
}

void StoryLayer::NextCallback(engine::Ref*) {
    if (skipped || pageIndex + 1 >= kPages) return;
    ++pageIndex;
    createTxtLabel();
    // createTxtLabel has just started the ordinary timings. They must go, or each label would run
    // two sequences at once, and on the last page one of them would end in NextCallback instead of
    // leaving the story.
    firstLineLabel->stopAllActions();
    secondLineLabel->stopAllActions();
    firstLineLabel->setString(firstLines[pageIndex]);
    secondLineLabel->setString(secondLines[pageIndex]);
    const bool lastPage = pageIndex == kPages - 1;
    // Taken off both delays, so the two lines still end together: a lead of 1 gives delays of 0.8
    // and 2.3 and an end at 8.3 s.
    const float lead = lastPage ? lastPageLead_ : 0;
    runFirstLine(kFirstLineDelay - lead, lastPage);
    runSecondLine(kSecondLineDelay - lead);
}

void StoryLayer::SkipBtnCallback(engine::Ref*) {
    if (skipped) return;
    // Set before gotoMain, so a further tap or the last line's callback arriving while the story
    // is being left returns at once.
    skipped = true;
    gotoMain();
    afterLeaving();
}

// Clears the pointers only; removing the nodes is the caller's part. A label pointer left behind
// would make createTxtLabel try to remove a label that is gone.
void StoryLayer::forgetNodes() {
    for (engine::Sprite*& picture : pictures)
        picture = nullptr;
    firstLineLabel = nullptr;
    secondLineLabel = nullptr;
}

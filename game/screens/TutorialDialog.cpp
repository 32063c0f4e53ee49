/*
 * Drives a numbered tutorial from one table, in which a step is either a page of assistant text or
 * a wait that hides the dialog. show or a tap leads to ChangeTutorial, which looks the step up and
 * hands it to presentPage or runWaitStep. A page is revealed by actions on the portrait, frame,
 * text lines and covers; a tap either completes them or moves on to step + 1. A run of pages ends
 * at a wait step, after which taps do nothing until another step is set. init must run first, as
 * the other methods use the nodes it builds.
 */
#include "game/screens/TutorialDialog.h"

#include <span>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/common/Device.h"
#include "game/screens/ZOrders.h"
#include "game/services/StoredValues.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

namespace {

// Opening fades the portrait and speech frame in, Continuation changes the text while they stay in
// view, Wait saves progress and hides, and None does nothing.
enum class Kind { None, Opening, Continuation, Wait };
// What a page does with the help picture.
enum class Help { Hidden, Unchanged, InPlace, PopIn };

// Pages read the fields up to showsRoot, wait steps only the three flags after it.
struct Step {
    Kind kind;
    int portrait = 0;  // assistant0N
    Help help = Help::Unchanged;
    int helpPicture = 0;  // helpNN; 0 keeps the picture it has
    bool showsRoot = false;
    // Wait steps: the finger hint starts afresh, the battle runs again, the first base's gift.
    bool clearsSubStep = false;
    bool releasesGame = false;
    bool grantsGift = false;
};

// An opening page starts a run with the root hidden, so it always shows the root itself; a
// continuation normally finds it visible.
constexpr Step opening(int portrait, Help help, int helpPicture = 0) {
    return {Kind::Opening, portrait, help, helpPicture, true};
}
constexpr Step continuation(int portrait, Help help, int helpPicture = 0, bool showsRoot = false) {
    return {Kind::Continuation, portrait, help, helpPicture, showsRoot};
}
constexpr Step wait(bool clearsSubStep, bool releasesGame, bool grantsGift = false) {
    return {Kind::Wait, 0, Help::Unchanged, 0, false, clearsSubStep, releasesGame, grantsGift};
}

constexpr int kSteps = 24;
// A row's position is its step number. That number goes to saveTutorialStatus and is repeated in
// both text tables, so inserting or moving a row changes the meaning of the numbers after it. Taps
// run through consecutive pages up to a wait: 3, 4 and 5 are read in one go and 6 hides the
// dialog.
constexpr Step kStepTable[kSteps] = {
    opening(3, Help::Hidden),                // 0
    continuation(1, Help::Unchanged),        // 1
    wait(false, false),                      // 2: the battle stays held while the player watches
    opening(3, Help::Hidden),                // 3
    continuation(2, Help::PopIn),            // 4: the picture it was built with
    continuation(2, Help::InPlace, 2),       // 5
    wait(false, true),                       // 6
    opening(3, Help::PopIn, 3),              // 7
    wait(true, true, true),                  // 8
    opening(2, Help::Unchanged),             // 9: still faded out by the last hide
    continuation(6, Help::PopIn, 4),         // 10
    wait(false, false),                      // 11
    opening(5, Help::PopIn, 5),              // 12
    wait(true, false),                       // 13
    opening(2, Help::PopIn, 6),              // 14
    wait(true, false),                       // 15
    opening(2, Help::PopIn, 7),              // 16
    continuation(6, Help::InPlace, 8),       // 17
    continuation(3, Help::Hidden),           // 18
    wait(false, true),                       // 19
    {Kind::None},                            // 20
    opening(5, Help::Hidden),                // 21
    continuation(4, Help::Hidden, 0, true),  // 22: the epilogue's second page may come alone
    wait(false, true),                       // 23
};

// The points of the first base's gift, in tenths.
constexpr long long kGift = 2000;
constexpr float kFadeOutTime = 0.3f;
constexpr engine::Color3B kTextColour{46, 53, 56};
constexpr float kLineWidth = 420;
constexpr float kLineHeight = 26;
constexpr float kLineSpacing = 30;

struct PageTexts {
    int step;
    const char* lines[TutorialDialog::kLines];
};

// Each opening and continuation step of kStepTable needs an entry here, or its page appears
// without text. Each string fills one label of fixed width, so the line breaks are part of the
// data and a longer wording has to be split again.
constexpr PageTexts kEnglishTexts[] = {
    {0,
     {"Welcome to the warzone, commader!", "I am your assistant and will guide you to",
      "command over the war against the monsters.", ""}},
    {1,
     {"The mother base will automatically send", "troops to attack the monster. ", "Just wait and see.", ""}},
    {3,
     {"Haha! See how they exploded? It's fun! ", "One soldier is weak, so we need trillions", "of them! ",
      "We will recruit more soldiers later."}},
    {4,
     {"Now, let me introduce our secret weapon:", "The Mega Cannon! ",
      "It can deal great damage to the monster!", ""}},
    {5,
     {"It is also essential to use the Mega Cannon", "to give the final blow to kill the monster,",
      "or it will have time to recover!", ""}},
    {7,
     {"Congratulations on defeating the first monster!", "Since we have gained some ground,",
      "why not build a new forward base?", ""}},
    {9,
     {"Building forward bases can increase our", "attack power, which means we can push ",
      "more soldiers towards the frontline to ", "explode! More fun!"}},
    {10,
     {"The monster will regenerate over time! If our", "attack power is too low, we will never",
      "defeat the monster!", ""}},
    {12,
     {"Watch out! The monster is attacking our ", "forward base! We are losing attack power! ",
      "Hurry and repair the base!", ""}},
    {14, {"It is attacking again! ", "Let's use anti-air missiles to counter the", "bomb!", ""}},
    {16,
     {"Here's one more tip. As a commander,", "you are an important figure among the",
      "soldiers! Try to stay here as long as", "possible and overwatch the war!"}},
    {17,
     {"If you must leave, you should also make", "sure you have enough stock of Auto",
      "Defense Missiles, or the monster will", "destroy our base!"}},
    {18, {"That's all!", "Wish you luck and defeat all monsters to", "save humanity!", ""}},
    {21,
     {"Oh no! Darodo had started to self replicate!", "All previous forms of Darodo are", "re-appearing!",
      ""}},
    {22,
     {"But don't lose hope! We are the", "Orvendales. If we keep fighting, we will", "eventually win!", ""}},
};
// Has the same steps as the English table. DescInfo files each entry by its step number, so the
// order of entries does not matter.
constexpr PageTexts kJapaneseTexts[] = {
    {0,
     {"戦場へようこそ、司令官！", "私があなたのアシスタントとして、モンスター",
      "との戦い方と防衛軍の指揮について", "説明させて頂きますね。"}},
    {1,
     {"マザーベースからは勇敢なる我らが防衛軍兵士", "達が、随時出撃します。",
      "しばらく様子を見てみましょう。", ""}},
    {3,
     {"アハハハ！出撃した兵士が次々爆散して", "ますね！このように兵士一人の力はとても弱い",
      "ので、大量に出撃させなければいけません。", "その方法は後で説明しますね。"}},
    {4,
     {"先に、我らがオルヴェンデール隊の秘密兵器、", "[メガ・キャノン]をご紹介します！",
      "これを使えば、モンスターに大ダメージを", "与えることができます！"}},
    {5,
     {"また、モンスターにトドメを刺す時にも、", "[メガ・キャノン]の発射が必要です！",
      "一気にトドメを刺さなければ、相手に回復", "のための時間を与えてしまうことになります。"}},
    {7,
     {"おめでとうございます！無事にモンスターを", "撃滅できました！奴らから陣地を奪い返した",
      "ことですし、ここで新たな前線基地を建設して", "みましょう。"}},
    {9,
     {"前線基地を建設すれば、より多くの兵士を", "戦いに送り込めます！ どんどん死ん…",
      "いえ、戦ってもらいましょう！", "ワクワクしますね！"}},
    {10,
     {"モンスターは、時間経過で少しずつ体力を", "回復します。つまり、我々の戦力がモンスター",
      "の回復力を下回っている場合、モンスター", "を永遠に倒すことができません。"}},
    {12,
     {"あっ！前線基地が攻撃されています！", "前線基地が被害を受けると、戦力がダウン",
      "します！急いで基地を修復して下さい！", ""}},
    {14,
     {"もう一度攻撃してきました！", "でも今度は思い通りにはさせません！",
      "対空防衛ミサイルを使用して迎撃しま", "しょう！"}},
    {16,
     {"最後に1つ。司令官、つまりあなたが戦場で", "指揮をとれば、防衛軍兵士達の闘志も大き",
      "く向上します。あなたが長く戦場に留まって", "いれば、それだけ戦いは有利になります！"}},
    {17,
     {"もし戦場を離れる場合は、必ず自動防衛", "ミサイルを配備しておいて下さい。",
      "でなければ、あなたの不在中に基地が", "全滅の危機に陥るかもしれません。"}},
    {18,
     {"説明は以上になります！", "全てのモンスターを打ち倒し、人類を救い",
      "平和を守り抜きましょう！！あなたと勇敢", "なる防衛軍兵士にご武運を！"}},
    {21,
     {"なんてことでしょう…！razは自分を", "クローニングして、増殖を始めていたよ",
      "うです！razがこれまでに変化した", "あらゆる姿で現れています！"}},
    {22,
     {"しかし我々は希望を失うことは", "ありません！我々はオルヴェンデール隊です！",
      "戦い続ける限り、最終的に勝利するのは", "我々です！"}},
};

// Gives null outside the table, which callers must check: step + 1 after the last row is 24.
const Step* stepOf(int32_t step) {
    if (step < 0 || step >= kSteps) return nullptr;
    return &kStepTable[step];
}

std::string portraitFile(int portrait) {
    return engine::formatString("UI/assistant/assistant%02d.png", portrait);
}

}  // namespace

// hide ends in a callback that captures this, and another holder may keep rootNode alive; the
// cleanup stops that callback before it can reach a destroyed object.
TutorialDialog::~TutorialDialog() {
    // Without a director no frame runs, and asking for one would make a new one.
    if (rootNode && engine::Director::hasInstance()) rootNode->cleanup();
}

void TutorialDialog::init() {
    rootNode = engine::Node::create();
    imageSuffix = isJapaneseDevice() ? "_jp" : "";
    // Must come before createTxtLabel, which uses the font size chosen here.
    DescInfo();

    // The dark background is itself the button, so a tap anywhere on it advances the tutorial.
    auto* tapButton = engine::MenuItemImage::create("UI/bg_blackout.png", "UI/bg_blackout.png",
                                                    [this](engine::Ref* sender) { NextBtnCallback(sender); });
    tapButton->setPosition(Game::SCREEN_CENTER);
    tapMenu = engine::Menu::create(tapButton);
    tapMenu->setPosition(Vec2::ZERO);
    rootNode->addChild(tapMenu, 0);

    // Screens less tall than 16:9 have room to the sides and less above: the assistant moves
    // right, the help picture up.
    const bool shortScreen = Game::getInstance()->checkScreenSize();
    const float right = shortScreen ? 50 : 0;
    const float up = shortScreen ? 80 : 0;

    portrait = engine::Sprite::create(portraitFile(1));
    const engine::Size figure = portrait->getContentSize();
    // Puts the left edge 30 to the right of the screen centre and the bottom edge on the bottom of
    // the screen.
    portrait->setPosition(Game::SCREEN_CENTER.x + figure.width / 2 + 30 + right, figure.height / 2);
    rootNode->addChild(portrait, kZTutorialPortrait);

    dialogFrame = engine::Sprite::create("UI/assistant/assistant_dialog.png");
    dialogFrame->setPosition(dialogFrame->getContentSize().width / 2 + 30 + right, figure.height / 2 - 20);
    rootNode->addChild(dialogFrame, kZTutorialSpeechFrame);

    // Starts with picture 01, which step 4 pops in without naming a file.
    helpPicture =
        engine::Sprite::create(engine::formatString("UI/assistant/help01%s.png", imageSuffix.c_str()));
    helpPicture->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_CENTER.y + up);
    rootNode->addChild(helpPicture, 10);

    // Takes its positions from the portrait and the frame, and the covers below take theirs from
    // the lines it makes, so the order is fixed.
    createTxtLabel();
    for (int i = 0; i < kLines; ++i) {
        covers[i] = engine::Sprite::create("UI/assistant/txtbar.png");
        // Anchored at its right end, so shrinking it uncovers the line from the left.
        covers[i]->setAnchorPoint(Vec2(1, 0.5f));
        // With the right end as anchor, this puts the cover's left end 10 before the start of the
        // text.
        covers[i]->setPosition(textLines[i]->getPositionX() + covers[i]->getContentSize().width - 10,
                               textLines[i]->getPositionY());
        rootNode->addChild(covers[i], kZTutorialTextCovers);
    }
    rootNode->setVisible(false);
}

void TutorialDialog::DescInfo() {
    const bool japanese = isJapaneseDevice();
    // Steps without an entry, the waits among them, must end up with empty lines. Clearing first
    // also lets DescInfo run again without leaving old text behind.
    for (auto& lines : texts)
        for (std::string& line : lines)
            line.clear();
    for (const PageTexts& page :
         japanese ? std::span<const PageTexts>(kJapaneseTexts) : std::span<const PageTexts>(kEnglishTexts))
        for (int i = 0; i < kLines; ++i)
            texts[page.step][i] = page.lines[i];
    fontSize = japanese ? 17 : 24;
}

// Runs for every page as well as from init, so the new labels carry no leftover fade from the
// previous page or from hide.
void TutorialDialog::createTxtLabel() {
    // The glyph pages belong to the font face that every label shares, so an old line takes
    // nothing of its own with it.
    for (engine::Label* line : textLines)
        if (line) line->removeFromParentAndCleanup(true);
    const float x = dialogFrame->getPositionX() - dialogFrame->getContentSize().width / 2 + 20;
    // The frame's centre is 20 below half the portrait's height, so the first line lies 56 above
    // that centre and the others at 26, -4 and -34 relative to it.
    const float top = portrait->getContentSize().height / 2 + 36;
    const std::string& font = Game::getInstance()->textFont;
    for (int i = 0; i < kLines; ++i) {
        engine::Label* line = engine::Label::createWithTTF(
            "", font, static_cast<float>(fontSize), engine::Size(kLineWidth, kLineHeight),
            engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        line->setColor(kTextColour);
        line->setAnchorPoint(Vec2(0, 0.5f));
        line->setPosition(x, top - kLineSpacing * static_cast<float>(i));
        rootNode->addChild(line, kZTutorialText);
        textLines[i] = line;
    }
}

void TutorialDialog::show(int32_t page) {
    step = page;
    // Stays true until the fade-out in hide has ended, not merely until a wait step begins.
    showing = true;
    ChangeTutorial(page);
}

void TutorialDialog::ChangeTutorial(int32_t page) {
    // Set even for a number without a table row, so step may hold a value that stepOf rejects.
    step = page;
    const Step* what = stepOf(page);
    if (!what) {
        engine::log("tutorial: there is no step %d; nothing shown", page);
        return;
    }
    switch (what->kind) {
        case Kind::Opening:
        case Kind::Continuation:
            presentPage(page);
            break;
        case Kind::Wait:
            runWaitStep(page);
            break;
        case Kind::None:
            break;
    }
}

void TutorialDialog::presentPage(int32_t page) {
    const Step& what = kStepTable[page];
    const bool openingPage = what.kind == Kind::Opening;
    portrait->setTexture(portraitFile(what.portrait));
    if (openingPage) {
        portrait->setOpacity(0);
        dialogFrame->setOpacity(0);
        portrait->runAction(FadeIn::create(0.5f));
        dialogFrame->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(0.5f)));
    }
    createTxtLabel();
    // An opening page waits for the frame to fade in before its first cover does; each cover then
    // shrinks in 2 s, one line after the other.
    const float lead = openingPage ? 1.0f : 0.0f;
    for (int i = 0; i < kLines; ++i) {
        textLines[i]->setString(texts[page][i]);
        textLines[i]->setOpacity(0);
        covers[i]->setOpacity(0);
        covers[i]->setScaleX(1);
        // The text appears in one go at lead + 0.5 s, the moment its cover has become opaque, so
        // it is not seen before the cover uncovers it.
        textLines[i]->runAction(Sequence::create(DelayTime::create(lead + 0.5f), FadeIn::create(0)));
        // Cover i starts shrinking at lead + 0.5 + 2i seconds. On an opening page the fourth one
        // shrinks from 7.5 to 9.5 s, the last action of the page; on a continuation it ends 1 s
        // earlier.
        covers[i]->runAction(Sequence::create(DelayTime::create(lead), FadeIn::create(0.5f),
                                              DelayTime::create(2.0f * static_cast<float>(i)),
                                              ScaleTo::create(2, 0, 1)));
    }
    if (what.helpPicture > 0)
        helpPicture->setTexture(
            engine::formatString("UI/assistant/help%02d%s.png", what.helpPicture, imageSuffix.c_str()));
    switch (what.help) {
        case Help::Hidden:
            helpPicture->setVisible(false);
            break;
        case Help::PopIn:
            // Grows from zero height to full in 0.2 s. The opacity is set back because hide fades
            // the picture to 0.
            helpPicture->setScaleY(0);
            helpPicture->setOpacity(255);
            helpPicture->runAction(ScaleTo::create(0.2f, 1, 1));
            helpPicture->setVisible(true);
            break;
        // Neither case touches scale, opacity or visibility; InPlace differs only in the new
        // texture set above.
        case Help::Unchanged:
        case Help::InPlace:
            break;
    }
    if (what.showsRoot) rootNode->setVisible(true);
}

void TutorialDialog::runWaitStep(int32_t wait) {
    const Step& what = kStepTable[wait];
    Game& game = *Game::getInstance();
    if (what.clearsSubStep) game.tutorialSubStep = 0;
    saveTutorialStatus(wait);
    // Steps 2, 11, 13 and 15 leave the flag as it is, so hiding the dialog does not by itself let
    // the battle run.
    if (what.releasesGame) game.dialogOpen = false;
    if (what.grantsGift) {
        // The amount is in tenths, so 2000 adds 200 points; the scores are saved straight after.
        game.addCoin(kGift);
        game.saveScores();
    }
    hide();
}

void TutorialDialog::NextBtnCallback(engine::Ref*) {
    const Step* what = stepOf(step);
    // While a wait step fades out, the button is still there, and a tap must not run on to step +
    // 1.
    if (what && what->kind == Kind::Wait) return;
    // A tap during the reveal only completes it; the next one turns the page.
    if (checkActionFinish()) {
        ChangeTutorial(step + 1);
    } else {
        completeReveal();
    }
}

// The help picture is not asked: its pop-in takes 0.2 s, while the covers run for at least 8.5 s.
// The covers of empty lines count as well.
bool TutorialDialog::checkActionFinish() const {
    auto still = [](const engine::Node* node) { return node->getNumberOfRunningActions() == 0; };
    if (!still(portrait) || !still(dialogFrame)) return false;
    for (int i = 0; i < kLines; ++i)
        if (!still(textLines[i]) || !still(covers[i])) return false;
    return true;
}

// Jumps to the state the actions would have reached: text opaque, covers shrunk to nothing. The
// actions are stopped first, since a running fade or scale would overwrite these values in the
// next frame.
void TutorialDialog::completeReveal() {
    engine::Node* const pictures[] = {helpPicture, portrait, dialogFrame};
    for (engine::Node* node : pictures)
        node->stopAllActions();
    for (int i = 0; i < kLines; ++i) {
        textLines[i]->stopAllActions();
        covers[i]->stopAllActions();
        textLines[i]->setOpacity(255);
        covers[i]->setOpacity(255);
        covers[i]->setScaleX(0);
    }
    portrait->setOpacity(255);
    dialogFrame->setOpacity(255);
    // Finishes a pop-in that was stopped halfway. The opacity is left alone, so a picture that
    // hide has faded out, as on step 9, does not reappear.
    helpPicture->setScaleY(1);
}

// Fades in three waves: text, covers and help picture are gone after 0.3 s, the frame after 0.6 s
// and the portrait after 0.9 s. Only then is the root hidden and showing cleared. The nodes stay
// at opacity 0, so the next page has to raise them again, as an opening page does for the portrait
// and the frame.
void TutorialDialog::hide() {
    // The portrait goes last, and its fade-out ends the hide.
    auto* ended = CallFunc::create([this] {
        rootNode->setVisible(false);
        showing = false;
    });
    portrait->runAction(Sequence::create(DelayTime::create(0.6f), FadeOut::create(kFadeOutTime), ended));
    dialogFrame->runAction(Sequence::create(DelayTime::create(0.3f), FadeOut::create(kFadeOutTime)));
    for (int i = 0; i < kLines; ++i) {
        textLines[i]->runAction(FadeOut::create(kFadeOutTime));
        covers[i]->runAction(FadeOut::create(kFadeOutTime));
    }
    helpPicture->runAction(FadeOut::create(kFadeOutTime));
}

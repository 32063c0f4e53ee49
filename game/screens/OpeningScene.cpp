#include "game/screens/OpeningScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/Transition.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/common/Device.h"
#include "game/screens/MainSceneFactory.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::Sequence;
using engine::Vec2;

namespace {

constexpr const char* kPlayedKey = "OPENING_PLAYED";
constexpr engine::Color3B kLineColour{213, 242, 246};

constexpr const char* kEnglishLines[OpeningScene::kPages][2] = {
    {"In Year 20xx.", "A girl made contact with an unknown creature: Darodo."},
    {"Upon contact, Darodo started to evolve into different forms.",
     "Eventually, its power became overwhelming."},
    {"Many cities were destroyed.", "Humanity's existence was at stake."},
    {"But we won't give up.", "We are going fight back."},
    {"One man is powerless, but one trillion will make different!", "We are the united force of the Earth!"},
};

constexpr const char* kJapaneseLines[OpeningScene::kPages][2] = {
    {"西暦20XX年…", "一人の少女が未知の生物：『raz』と接触した。"},
    {"『raz』はその接触を機に、様々な姿へ進化を始めた。", "やがてその力は人類を圧倒するほどになっていった。"},
    {"多くの都市が破壊され、人類は大きな打撃を受けた。", "人類の存在そのものが脅かされようとしていた。"},
    {"しかし、我々は決して諦めず抗い続けた。", "そして今、ついに反撃の時が来たのだ。"},
    {"人類一人の力は弱い。だが1億、1兆が集まれば話は違う！",
     "我々は団結し戦う！オルヴェンデール隊『OrvendaleCorps』！"},
};

// Picture k (0-based) fades in after this many seconds; the last one comes early, under page 4.
float pictureDelay(int k) {
    return k < 4 ? 0.3f + 9.3f * static_cast<float>(k) : 36.0f;
}

}  // namespace

engine::Scene* OpeningScene::scene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<OpeningScene>()) scene->addChild(layer);
    return scene;
}

bool OpeningScene::init() {
    if (!Layer::init()) return false;
    if (DataManager::getInstance()->loadData(kPlayedKey, false)) {
        runAction(Sequence::create(DelayTime::create(3), CallFunc::create([this] { gotoMain(); })));
        return true;
    }
    AudioManager::getInstance()->playBgm("sounds/BGM/OP3.mp3", true);
    setDesc();
    for (int k = 0; k < kPages; ++k) {
        auto* picture = engine::Sprite::create(engine::formatString("Opening/0%d.jpg", k + 1));
        picture->setPosition(Game::SCREEN_CENTER);
        picture->setOpacity(0);
        addChild(picture, 0);
        picture->runAction(Sequence::create(DelayTime::create(pictureDelay(k)), FadeIn::create(1.5f),
                                            DelayTime::create(6), FadeOut::create(1.5f)));
        pictures[k] = picture;
    }
    createTxtLabel();
    firstLineLabel->setString(firstLines[0]);
    secondLineLabel->setString(secondLines[0]);

    std::string skipImage = Game::getInstance()->changeImageByLanguage("UI/btn_skip");
    auto* skip = engine::MenuItemImage::create(skipImage, skipImage,
                                               [this](engine::Ref* sender) { SkipBtnCallback(sender); });
    skip->setPosition(
        Game::SCREEN_CENTER.x + pictures[0]->getContentSize().width / 2 - skip->getContentSize().width / 2,
        Game::SCREEN_SIZE.height - 20 - skip->getContentSize().height);
    skip->setOpacity(0);
    skip->runAction(FadeIn::create(0.2f));
    auto* menu = engine::Menu::create(skip);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 0);
    return true;
}

void OpeningScene::setDesc() {
    bool japanese = isJapaneseDevice();
    const auto& lines = japanese ? kJapaneseLines : kEnglishLines;
    for (int page = 0; page < kPages; ++page) {
        firstLines[page] = lines[page][0];
        secondLines[page] = lines[page][1];
    }
    fontSize = japanese ? 22 : 32;
}

engine::Label* OpeningScene::lineLabel() const {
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

void OpeningScene::createTxtLabel() {
    for (engine::Label* old : {firstLineLabel, secondLineLabel})
        if (old) removeChild(old, true);
    const engine::Size picture = pictures[0] ? pictures[0]->getContentSize() : engine::Size::ZERO;

    firstLineLabel = lineLabel();
    firstLineLabel->setPosition(
        Game::SCREEN_CENTER.x - picture.width / 2,
        Game::SCREEN_CENTER.y - picture.height / 2 - firstLineLabel->getContentSize().height);
    addChild(firstLineLabel, 1);
    runFirstLine(1.8f, false);

    secondLineLabel = lineLabel();
    secondLineLabel->setPosition(firstLineLabel->getPositionX(),
                                 firstLineLabel->getPositionY() - secondLineLabel->getContentSize().height);
    addChild(secondLineLabel, 1);
    runSecondLine(3.3f);
}

void OpeningScene::runFirstLine(float delay, bool lastPage) {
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

void OpeningScene::runSecondLine(float delay) {
    secondLineLabel->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(1.5f),
                                                DelayTime::create(3), FadeOut::create(1.5f)));
}

void OpeningScene::NextCallback(engine::Ref*) {
    if (pageIndex + 1 >= kPages) return;
    ++pageIndex;
    createTxtLabel();
    firstLineLabel->stopAllActions();
    secondLineLabel->stopAllActions();
    firstLineLabel->setString(firstLines[pageIndex]);
    secondLineLabel->setString(secondLines[pageIndex]);
    if (pageIndex < kPages - 1) {
        runFirstLine(1.8f, false);
        runSecondLine(3.3f);
    } else {
        runFirstLine(0.3f, true);
        runSecondLine(1.8f);
    }
}

void OpeningScene::SkipBtnCallback(engine::Ref*) {
    if (skipped) return;
    skipped = true;
    gotoMain();
    DataManager::getInstance()->saveData(kPlayedKey, true);
    AudioManager::getInstance()->stopBgm(-1);
}

void OpeningScene::gotoMain() {
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, makeMainScene()));
}

/*
 * Supplies the story's lines, pictures and music and leaves the turning of pages to StoryLayer.
 * The stored flag decides the path in init: when set, one timed action leads straight to gotoMain;
 * otherwise music, lines and pictures are set up before startPages. afterLeaving stores the flag,
 * so a story cut off before that plays again on the next start.
 */
#include "game/screens/OpeningScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "game/screens/MainSceneFactory.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::Sequence;

namespace {

constexpr const char* kPlayedKey = "OPENING_PLAYED";

constexpr StoryLayer::PageLines kEnglishLines = {
    {"In Year 20xx.", "A girl made contact with an unknown creature: Darodo."},
    {"Upon contact, Darodo started to evolve into different forms.",
     "Eventually, its power became overwhelming."},
    {"Many cities were destroyed.", "Humanity's existence was at stake."},
    {"But we won't give up.", "We are going fight back."},
    {"One man is powerless, but one trillion will make different!", "We are the united force of the Earth!"},
};

constexpr StoryLayer::PageLines kJapaneseLines = {
    {"西暦20XX年…", "一人の少女が未知の生物：『raz』と接触した。"},
    {"『raz』はその接触を機に、様々な姿へ進化を始めた。", "やがてその力は人類を圧倒するほどになっていった。"},
    {"多くの都市が破壊され、人類は大きな打撃を受けた。", "人類の存在そのものが脅かされようとしていた。"},
    {"しかし、我々は決して諦めず抗い続けた。", "そして今、ついに反撃の時が来たのだ。"},
    {"人類一人の力は弱い。だが1億、1兆が集まれば話は違う！",
     "我々は団結し戦う！オルヴェンデール隊『OrvendaleCorps』！"},
};

// Picture k (0-based) fades in after this many seconds; the last one comes early, under page 4.
float pictureDelay(int k) {
    // Pictures 0 to 3 start at 0.3, 9.6, 18.9 and 28.2 s. Each lasts 1.5 + 6 + 1.5 = 9 s, so the
    // next starts 0.3 s after it has gone. Picture 4 would be due at 37.5 s but starts at 36.0,
    // while picture 3 is still fading out until 37.2.
    return k < 4 ? 0.3f + 9.3f * static_cast<float>(k) : 36.0f;
}

}  // namespace

engine::Scene* OpeningScene::scene() {
    auto* scene = engine::Scene::create();
    // If the layer cannot be made, the scene is returned empty.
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
    for (int k = 0; k < kPages; ++k)
        addPicture(k, engine::formatString("Opening/0%d.jpg", k + 1),
                   Sequence::create(DelayTime::create(pictureDelay(k)), FadeIn::create(1.5f),
                                    DelayTime::create(6), FadeOut::create(1.5f)));
    startPages();
    return true;
}

void OpeningScene::setDesc() {
    setLines(kEnglishLines, kJapaneseLines);
}

void OpeningScene::afterLeaving() {
    DataManager::getInstance()->saveData(kPlayedKey, true);
    AudioManager::getInstance()->stopBgm(-1);
}

void OpeningScene::gotoMain() {
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, makeMainScene()));
}

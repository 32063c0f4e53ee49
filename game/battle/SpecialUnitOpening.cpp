/*
 * Plays a full-screen cut-in from five pictures stacked at the screen centre, each with its own
 * action sequence started in the same call. The sequences do not wait for one another: their
 * delays, counted from that shared start, line them up, so changing one duration means checking
 * the others. The hero picture's sequence ends at 3.3 s and tidies up for all of them by emptying
 * the root.
 */
#include "game/battle/SpecialUnitOpening.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/common/FrameAnimation.h"
#include "game/services/AudioManager.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {

// The picture starts at opacity 0, so the caller must run an action that reveals it.
engine::Sprite* addPicture(engine::Node* root, const std::string& file, int z, float scale) {
    auto* sprite = engine::Sprite::create(file);
    sprite->setPosition(Game::SCREEN_CENTER);
    sprite->setOpacity(0);
    sprite->setScale(scale);
    root->addChild(sprite, z);
    return sprite;
}

engine::FiniteTimeAction* showNow(engine::Node* node) {
    return CallFunc::create([node] { node->setOpacity(255); });
}

engine::FiniteTimeAction* growTo(float scale) {
    return engine::EaseExponentialInOut::create(engine::ScaleTo::create(1.5f, scale));
}

}  // namespace

engine::Node* SpecialUnitOpening::init() {
    rootNode = engine::Node::create();
    return rootNode.get();
}

void SpecialUnitOpening::startOpening(int type) {
    superHero(type);
    // Lowered again by the last callback of the hero picture's sequence.
    Game::getInstance()->heroOpeningShown = true;
}

void SpecialUnitOpening::superHero(int type) {
    if (type != 0) return;
    AudioManager* audio = AudioManager::getInstance();
    audio->stopAll();
    engine::Node* root = rootNode.get();

    addPicture(root, "UI/bg_blackout.png", 0, 1)->runAction(engine::FadeIn::create(0.5f));

    engine::Sprite* cutIn = addPicture(root, "Super Hero/SH_cutin01.png", 1, 1);
    std::vector<std::string> frames;
    for (int i = 1; i <= 4; ++i)
        frames.push_back("Super Hero/SH_cutin0" + std::to_string(i) + ".png");
    // Appears at 0.5 s, when the blackout is complete, finishes its frames at 0.9 s and is hidden
    // at 1.9 s, behind the white-out.
    cutIn->runAction(Sequence::create(DelayTime::create(0.5f), showNow(cutIn),
                                      engine::Animate::create(animationOf(frames, 0.1f, false)),
                                      CallFunc::create([] { playSfxOnce("sounds/SFX/hero_transform.mp3"); }),
                                      DelayTime::create(1), engine::Hide::create()));

    engine::Sprite* whiteOut = addPicture(root, "UI/bg_white_out.png", 3, 1);
    // White rises from 1.5 s, is full from 2.0 to 2.2 s and gone at 2.7 s. The two pictures that
    // appear at 1.8 s lie above it.
    whiteOut->runAction(Sequence::create(DelayTime::create(1.5f), engine::FadeIn::create(0.5f),
                                         DelayTime::create(0.2f), engine::FadeOut::create(0.5f)));

    engine::Sprite* hit = addPicture(root, "Super Hero/SH_hit_effect01.png", 4, 0.1f);
    hit->runAction(Sequence::create(DelayTime::create(1.8f), showNow(hit), growTo(2.0f)));

    engine::Sprite* hero = addPicture(root, "Super Hero/SH_cutin05.png", 5, 0.1f);
    hero->runAction(Sequence::create(DelayTime::create(1.8f), showNow(hero), CallFunc::create([audio] {
                                         audio->stopBgm(audio->getBgmId());
                                         playSfxOnce("sounds/SFX/hero_appear.mp3");
                                     }),
                                     growTo(0.8f), CallFunc::create([audio, root] {
                                         audio->stopBgm(audio->getBgmId());
                                         audio->playBgm("sounds/BGM/super_hero_loop.mp3", true);
                                         // The root stays for the next cut-in. This sequence's own
                                         // sprite is among the children removed, so nothing after
                                         // this may use it.
                                         root->removeAllChildrenWithCleanup(true);
                                         Game::getInstance()->heroOpeningShown = false;
                                     })));
    // Set at once, so it can be read right after the start; it outlasts the pictures by 0.5 s.
    openingUseTime = kOpeningTime;
}

// The mega cannon's cut-in before the first shot of an opening: it holds the shot back until it
// ends, and sets the shake of that shot for when the base has opened.

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Sprite.h"
#include "game/app/Game.h"
#include "game/battle/TitleScene.h"
#include "game/common/FrameAnimation.h"
#include "game/services/AudioManager.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::Sequence;

namespace {

// The two %d are the tens and units digits of the frame number, so frame 7 reads keys0007 and
// frame 19 reads keys0019.
constexpr const char* kKeyFrames = "effects/cannon_cut_in/Key_zip_in_animation/cannon_cutin_keys00%d%d.png";

}  // namespace

// Runs once per request, from the per-frame update. Three sequences play side by side, but only
// the key's ends the cut-in: its callback drops the request and hides the layer. The title's steps
// take 1.6 seconds and the main picture's 1.7, so a change to one timing has to be weighed against
// the others.
void TitleScene::Fire() {
    playSfxOnce("sounds/SFX/cannon_ready_cutin.mp3");
    cutInLayer->setVisible(true);
    for (engine::Sprite* sprite : {cutInKey, cutInTitle, cutInMain})
        sprite->setOpacity(0);

    std::vector<std::string> frames;
    for (int i = 1; i <= 19; ++i)
        frames.push_back(engine::formatString(kKeyFrames, i / 10, i % 10));
    Game& game = *Game::getInstance();
    // Read once here: a change of cannonOpenTime during the cut-in no longer moves the shake.
    const float openTime = game.cannonOpenTime;

    // The first key frame must already be set, as it is what shows during the fade-in and the 0.1
    // second pause before the animation.
    cutInKey->setTexture(engine::formatString(kKeyFrames, 0, 1));
    cutInKey->runAction(Sequence::create(FadeIn::create(0.3f), DelayTime::create(0.1f),
                                         engine::Animate::create(animationOf(frames, 0.05f, false)),
                                         FadeOut::create(0.3f), CallFunc::create(lifeline.guard([this] {
                                             // Both flags fall together. With only cutInStarted
                                             // cleared, the next update would start the cut-in
                                             // again; with only cannonCutIn cleared, later
                                             // requests would be ignored.
                                             Game::getInstance()->cannonCutIn = false;
                                             cutInStarted = false;
                                             cutInLayer->setVisible(false);
                                         })),
                                         DelayTime::create(openTime + 0.6f), CallFunc::create([] {
                                             Game& g = *Game::getInstance();
                                             // shakeTheView counts this down. Base level 0 or 1
                                             // shakes for 0.2 seconds, higher levels for 1.2.
                                             g.shakeTime = g.baseLevel[0] <= 1 ? 0.2f : 1.2f;
                                         })));

    cutInTitle->setTexture("effects/cannon_cut_in/lock_title.png");
    cutInTitle->runAction(Sequence::create(
        FadeIn::create(0.3f), DelayTime::create(0.1f), CallFunc::create(lifeline.guard([this] {
            cutInTitle->setTexture("effects/cannon_cut_in/ready_title.png");
        })),
        DelayTime::create(0.9f), FadeOut::create(0.3f)));

    // The pictures fit a width of 768: there the scale is 1, on 1536 it is 2.
    const float scale = Game::SCREEN_SIZE.width / 768;
    cutInMain->setTexture("effects/cannon_cut_in/lock_main.png");
    // The texture is swapped while the picture is at a tenth of its size, so the change hardly
    // shows.
    cutInMain->runAction(Sequence::create(
        FadeIn::create(0.3f), engine::ScaleTo::create(0.2f, 0.1f), CallFunc::create(lifeline.guard([this] {
            cutInMain->setTexture("effects/cannon_cut_in/ready_main.png");
        })),
        engine::ScaleTo::create(0.2f, scale), DelayTime::create(0.7f), FadeOut::create(0.3f)));
}

/*
 * Plays the ending as five timed picture sequences laid out in advance, each starting with its own
 * delay, while StoryLayer runs the text pages. init prepares the lines and the music first, then
 * adds the pictures and starts the pages. The change of music hangs on one picture's sequence, so
 * the two stay together. gotoMain tears the layer down and pops the scene.
 */
#include "game/screens/EndingScene.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/common/Device.h"
#include "game/screens/ElapsedTime.h"
#include "game/services/AudioManager.h"

using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::Sequence;

namespace {

constexpr const char* kEndingMusic = "sounds/BGM/ED.mp3";
constexpr const char* kScratchMusic = "sounds/BGM/disc_scratch.mp3";

// Page 0's first line is the war's length (setDesc).
constexpr StoryLayer::PageLines kEnglishLines = {
    {"", "The dawn of humanity had come."},
    {"The last evolution form of Darodo was defeated.", "Many good men died for the safety of the Earth."},
    {"Now facing the start of a good new day...", "Our brave warriors could finally take a rest."},
    {"However, peace didn't last long.", "A new threat had appeared!"},
    {"It looks like Darodo had started self replicating...", "And is returning with more power!"},
};

constexpr StoryLayer::PageLines kJapaneseLines = {
    {"", "世界に再び夜明けが来た。"},
    {"『raz』の最終形態はついに活動を停止した。", "…多くの勇敢な人々の犠牲によって。"},
    {"苦難を乗り越え迎えた、人類の新しい安らかな朝…。", "戦士たちは戦いの終わりを、休息の時を実感した。"},
    {"しかし、その平和は長くは続かなかった。", "人類の前に、新たな脅威が現れたのだ！"},
    {"『raz』は、自らを複製し、増殖を開始していたのだ…", "奴らは戻ってきた。さらなる力を身につけて！"},
};

// Each picture comes 9.3 s after the one before. The third stays until the fourth covers it and
// then vanishes; the fourth is there at once, with the second piece of music.
struct PictureTimes {
    float fadeIn;
    float hold;
    float fadeOut;
};
// An ordinary picture takes 1.5 + 6 + 1.5 = 9 s, leaving 0.3 s before the next. The third starts
// at 18.9 s and lasts until 29.4 s, beyond the fourth's start at 28.2 s, so no gap shows between
// them.
constexpr PictureTimes kPictureTimes[StoryLayer::kPages] = {
    {1.5f, 6, 1.5f}, {1.5f, 6, 1.5f}, {1.5f, 9, 0}, {0, 7.5f, 1.5f}, {1.5f, 6, 1.5f},
};
constexpr int kScratchPicture = 3;

void switchToScratch() {
    AudioManager& audio = *AudioManager::getInstance();
    audio.stopBgm(-1);
    audio.playBgm(kScratchMusic, true);
}

}  // namespace

engine::Scene* EndingScene::scene() {
    auto* scene = engine::Scene::create();
    // If no layer can be made, the scene still comes back, but empty.
    if (auto* layer = engine::createAutoreleased<EndingScene>()) scene->addChild(layer);
    return scene;
}

bool EndingScene::init() {
    if (!Layer::init()) return false;
    Game::getInstance()->endingShown = true;
    AdsManager& ads = *AdsManager::getInstance();
    if (ads.getHasDialogAds()) ads.hideWebViewAds(false);
    setDesc();
    AudioManager& audio = *AudioManager::getInstance();
    audio.stopBgm(-1);
    audio.preloadBgm(kEndingMusic);
    audio.playBgm(kEndingMusic, true);

    for (int k = 0; k < kPages; ++k) {
        const PictureTimes& times = kPictureTimes[k];
        // The opening delay counts from the scene's start: picture 4 waits 0.3 + 37.2 = 37.5 s and
        // is gone at 46.5 s.
        std::vector<engine::FiniteTimeAction*> timeline = {
            DelayTime::create(0.3f + 9.3f * static_cast<float>(k)), FadeIn::create(times.fadeIn)};
        // Sits between the fade-in and the hold. This picture's fade-in takes no time, so the
        // music changes as it appears.
        if (k == kScratchPicture) timeline.push_back(engine::CallFunc::create(switchToScratch));
        timeline.push_back(DelayTime::create(times.hold));
        timeline.push_back(FadeOut::create(times.fadeOut));
        addPicture(k, engine::formatString("Ending/0%d.jpg", k + 1), Sequence::create(timeline));
    }
    startPages();
    return true;
}

void EndingScene::setDesc() {
    setLines(kEnglishLines, kJapaneseLines);
    const ElapsedTime war = elapsedSince(Game::getInstance()->firstStartTime, "the war");
    const int m = war.minutes;
    const int s = war.seconds;
    // Written after setLines so that the table's entry for page 0 cannot replace it. Minutes and
    // seconds are printed digit by digit to keep two places: 3 h 5 min 9 s reads "3 hours 05
    // minutes 09 seconds".
    firstLines[0] =
        isJapaneseDevice()
            ? engine::formatString("%d時間%d%d分%d%d秒の戦いの後…", war.hours, m / 10, m % 10, s / 10, s % 10)
            : engine::formatString("After the war of %d hours %d%d minutes %d%d seconds...", war.hours,
                                   m / 10, m % 10, s / 10, s % 10);
}

void EndingScene::gotoMain() {
    AudioManager::getInstance()->stopBgm(-1);
    removeAllChildrenWithCleanup(true);
    // Follows the removal at once, because pointers to the removed nodes must not be used again.
    forgetNodes();
    // Only a request: no battle music is started here, and the flag is set before the pop so the
    // scene below can find it.
    Game::getInstance()->resumeBattleBgm = true;
    engine::Director::getInstance()->popScene();
}

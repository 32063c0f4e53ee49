#include "tests/game/main/SoakRoutine.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "desktop/JavaHost.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/app/Game.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/battle/BossAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/MainLayer.h"
#include "game/battle/TitleScene.h"
#include "game/main/GameApp.h"
#include "game/screens/KillBossScene.h"
#include "game/screens/TutorialDialog.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/video/videoDialog.h"
#include "game/video/videoManager.h"
#include "game/video/videoMen.h"
#include "tests/game/main/FirstButton.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
// The sanitizer runtime's own count; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace soak {

std::size_t heapInUse() {
#ifdef SOAK_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60;
constexpr long kSecond = 60;
// The simulated networks load an ad in 20 ms and play it for 300 ms of real time.
const std::vector<std::string> kJavaOptions = {"-Dcom.zentravio.gameengine.adLoadMillis=20",
                                               "-Dcom.zentravio.gameengine.adShowMillis=300"};
// A monster has this long to fall to the battle before the soak lands the blow that brings its kill
// chance: a fresh player's bases would need weeks to drain the later monsters' HP.
constexpr long kFightFrames = 8 * kSecond;
// The victory screen's panel slides in for about two seconds before its close button is pressed.
constexpr long kVictoryFrames = 2 * kSecond + 30;
// Nodes and heap are sampled this long after the battle is back, once the kill's effects are gone.
constexpr long kSettleFrames = 3 * kSecond;
constexpr double kMeanTapSeconds = 1.5;
constexpr double kMeanDepartureSeconds = 60;
constexpr double kShortestAway = 5;
constexpr double kLongestAway = 8 * 3600;

Game& game() {
    return *Game::getInstance();
}

template <typename T>
T* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<T*>(scene->getChildren()[0]);
}

Vec2 worldOf(const engine::Node* node) {
    return node->convertToWorldSpaceAR(Vec2::ZERO);
}

bool onScreen(Vec2 point) {
    return point.x >= 0 && point.x < 640 && point.y >= 0 && point.y < 960;
}

double leastSquaresSlope(const std::vector<Sample>& samples, int fromMonster,
                         const std::function<double(const Sample&)>& value) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples) {
        if (s.monster < fromMonster) continue;
        const double x = s.monster;
        const double y = value(s);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double spread = n * sxx - sx * sx;
    return n < 2 || spread == 0 ? 0 : (n * sxy - sx * sy) / spread;
}

// Every key of the store's database file.
std::vector<std::string> storedKeys() {
    engine::KeyValueStore::getInstance().flush();
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    const std::string path = engine::FileAccess::getWritablePath() + "store.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM kv", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                keys.emplace_back(key ? key : "");
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
}

constexpr const char* kUnanswered = "\x01";

// What the game's loads say about a stored text they cannot read.
int unreadableLines(const engine::testing::LogCapture& log) {
    return log.count("store: ") + log.count("data: ") + log.count("is not a") + log.count("stands in");
}

class Soak {
public:
    Soak(engine::testing::Driver& driver, const Options& options)
        : driver_(driver), options_(options), random_(options.seed) {}

    Report run() {
        report_.javaPart = startJavaHost(kJavaOptions);
        GameApp& app = *GameApp::getInstance();
        app.initSurfaceAttributes();
        app.applicationDidFinishLaunching();
        scheduleNextTap();
        scheduleNextDeparture();
        while (report_.frames < options_.frames) {
            play();
            frame();
        }
        report_.stage = game().bossLevel;
        report_.score = game().score;
        checkTheStore();
        return report_;
    }

private:
    // --- the clock of the soak -----------------------------------------------------------------

    void frame() {
        driver_.step(1, kFrame);
        ++report_.frames;
    }
    long now() const { return report_.frames; }
    long framesFor(double seconds) { return std::lround(seconds * kSecond); }
    double exponential(double mean) { return std::exponential_distribution<double>(1 / mean)(random_); }

    void tap(Vec2 point) {
        driver_.tap(point);
        ++report_.taps;
    }
    void tapNode(const engine::Node* node) { tap(worldOf(node)); }

    // --- the seeded hand and the departures ----------------------------------------------------

    void scheduleNextTap() { nextTap_ = now() + 1 + framesFor(exponential(kMeanTapSeconds)); }
    void scheduleNextDeparture() {
        nextDeparture_ = now() + 1 + framesFor(exponential(kMeanDepartureSeconds));
    }

    // Half the taps land anywhere, half on one of the buttons in sight, as a player's do: so the
    // dialogs the taps open are closed again, and the battle's purchases are made.
    void randomTap(double onAButton = 0.5) {
        std::vector<Vec2> buttons;
        collectButtons(engine::Director::getInstance()->getRunningScene(), buttons);
        if (!buttons.empty() && std::bernoulli_distribution(onAButton)(random_)) {
            tap(buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random_)]);
            return;
        }
        std::uniform_real_distribution<float> x(0, 640);
        std::uniform_real_distribution<float> y(0, 960);
        tap(Vec2(x(random_), y(random_)));
    }

    // The places of the enabled buttons under the node that are shown and on the screen.
    static void collectButtons(engine::Node* node, std::vector<Vec2>& found) {
        if (!node || !node->isVisible()) return;
        if (auto* menu = dynamic_cast<engine::Menu*>(node); menu && !menu->isEnabled()) return;
        const auto* item = dynamic_cast<engine::MenuItem*>(node);
        const auto* widget = dynamic_cast<engine::ui::Button*>(node);
        if ((item && item->isEnabled()) || (widget && widget->isEnabled())) {
            const Vec2 at = worldOf(node);
            if (onScreen(at)) found.push_back(at);
        }
        for (engine::Node* child : node->getChildren())
            collectButtons(child, found);
    }

    // Away for seconds to hours, spread evenly over the orders of magnitude between.
    void departAndReturn() {
        std::uniform_real_distribution<double> exponent(std::log(kShortestAway), std::log(kLongestAway));
        GameApp& app = *GameApp::getInstance();
        engine::Director::getInstance()->getView()->cancelAllTouches();
        app.applicationDidEnterBackground();
        engine::Clock::advance(std::exp(exponent(random_)));
        app.applicationWillEnterForeground();
        ++report_.departures;
    }

    // --- the player --------------------------------------------------------------------------

    // One look at the screen per frame; at most one purposeful touch.
    void play() {
        TitleScene* main = runningLayer<TitleScene>();
        const bool inTutorial = main && !main->isTutorialFinished();
        if (!inTutorial) {
            if (now() >= nextTap_) {
                randomTap();
                scheduleNextTap();
            }
            if (main && !main->loading && now() >= nextDeparture_) {
                departAndReturn();
                scheduleNextDeparture();
            }
        }
        if (now() < nextAct_) return;
        if (auto* victory = runningLayer<KillBossScene>()) {
            leaveVictoryScreen(*victory);
        } else if (main && !main->loading) {
            if (inTutorial) {
                tutorial(*main);
            } else {
                battle(*main);
            }
        }
    }

    void waitFrames(long frames) { nextAct_ = now() + frames; }

    void leaveVictoryScreen(KillBossScene& victory) {
        if (victoryShownAt_ < 0) {
            victoryShownAt_ = now();
            ++report_.kills;
            sampleDue_ = true;
        }
        if (now() - victoryShownAt_ < kVictoryFrames) return;
        tapNode(victory.closeButton);
        waitFrames(kSecond);
    }

    // The tutorial's steps, each done when the screen asks for it.
    void tutorial(TitleScene& main) {
        LayerManager& field = *main.gameNode->layerManager;
        Game& g = game();
        if (main.tutorialDialog->showing) {
            tap(Game::SCREEN_CENTER);
            waitFrames(kSecond / 2);
            return;
        }
        switch (tutorialStatus()) {
            case TutorialStatus::WaitCannonKill:
                chargeTheCannon(field);
                break;
            case TutorialStatus::WaitBuildBase:
                if (!g.basePopupShown && g.fingerShown && g.tutorialSubStep == 2) {
                    tapNode(field.row(1)->toggleButton);
                    waitFrames(kSecond / 2);
                } else if (!g.basePopupShown && g.tutorialSubStep == 4) {
                    tapNode(scenario_test::firstButtonUnder(field.row(1)->menuBatch));
                    waitFrames(kSecond);
                } else {
                    buyInTheBaseDialog(field);
                }
                break;
            case TutorialStatus::WaitRepair:
                if (!g.basePopupShown && g.fingerShown && g.tutorialSubStep == 2) {
                    tapNode(field.row(1)->damagedBanner);
                    waitFrames(kSecond);
                } else {
                    buyInTheBaseDialog(field);
                }
                break;
            case TutorialStatus::WaitShootDown:
                if (field.bossAI->fireballs[0] && field.bossAI->fireballInFlight[0]) {
                    if (fireballSeenAt_ < 0) fireballSeenAt_ = now();
                    if (now() - fireballSeenAt_ >= kSecond / 2) tapNode(field.bossAI->fireballs[0].get());
                }
                break;
            default:
                break;
        }
    }

    void buyInTheBaseDialog(LayerManager& field) {
        if (!game().basePopupShown) return;
        tapNode(field.popUpDialog->purchaseButton);
        waitFrames(kSecond / 2);
    }

    // A tap on the mother base while the cannon takes one; twenty fill its gauge.
    void chargeTheCannon(LayerManager& field) {
        engine::MenuItem* cannon = field.mainLayer->cannonButton;
        if (game().dialogOpen || !cannon->isEnabled()) return;
        tapNode(cannon);
        waitFrames(2);
    }

    // Past the tutorial: the video god when he comes, the cannon at every kill chance, and the
    // blow that brings the chance when the battle alone would take too long.
    void battle(TitleScene& main) {
        if (victoryShownAt_ >= 0) backFromVictory();
        if (sampleDue_ && now() - backAt_ >= kSettleFrames) sample();
        GameNode& view = *main.gameNode;
        LayerManager& field = *view.layerManager;
        if (watchTheVideo(view)) return;
        BossAI& monster = *field.bossAI;
        if (monster.checkBossDead() || monster.killing) return;
        if (monsterLevel_ != game().bossLevel) {
            monsterLevel_ = game().bossLevel;
            monsterSince_ = now();
        }
        if (monster.NowBossHp() > 0) {
            if (now() - monsterSince_ >= kFightFrames) {
                monster.getAttack(monster.NowBossHp());
                monsterSince_ = now();
            }
            return;
        }
        fireAtTheKillChance(main, field);
    }

    void backFromVictory() {
        victoryShownAt_ = -1;
        backAt_ = now();
    }

    void sample() {
        sampleDue_ = false;
        report_.samples.push_back({game().bossLevel - 1, now(), engine::Node::liveCount(), heapInUse()});
    }

    void fireAtTheKillChance(TitleScene& main, LayerManager& field) {
        // Whatever covers the battle, the player presses its buttons until it has gone.
        if (game().dialogOpen || game().rateDialogShown) {
            randomTap(1);
            waitFrames(kSecond / 3);
            return;
        }
        const Vec2 cannon = worldOf(field.mainLayer->cannonButton);
        if (onScreen(cannon)) {
            chargeTheCannon(field);
        } else if (main.backToBottomButton->isVisible()) {
            tapNode(main.backToBottomButton);
            waitFrames(kSecond);
        } else {
            dragUpwards();
        }
    }

    // A finger drawn up the screen, which scrolls the battlefield towards the mother base.
    void dragUpwards() {
        Vec2 at(320, 200);
        driver_.touchDown(at);
        for (int step = 0; step < 6; ++step) {
            at.y += 100;
            frame();
            driver_.touchMove(at);
        }
        driver_.touchUp(at);
        waitFrames(kSecond);
    }

    // True while the video's flow has the player's attention.
    bool watchTheVideo(GameNode& view) {
        videoMen& god = *view.videoMgr->men;
        videoDialog& dialog = *view.videoMgr->dialog;
        if (!dialog.shown) {
            if (god.state == 2 && !game().dialogOpen) {
                tapNode(god.holder.get());
                offerAt_ = now();
                waitFrames(kSecond);
                return true;
            }
            return false;
        }
        if (dialog.resultLabel->isVisible()) {
            if (!paidCounted_) {
                paidCounted_ = true;
                ++report_.videosPaid;
            }
            closeTheDialog(dialog);
            return true;
        }
        paidCounted_ = false;
        if (dialog.closable && now() - offerAt_ >= kSecond) {
            tapNode(dialog.viewButton);
            waitForTheNetwork(dialog);
        }
        return true;
    }

    // The god's zoom runs on game time; then the Java part takes its real time, so frames run only
    // as its reports come in, as a phone's would while the video covers the game.
    void waitForTheNetwork(videoDialog& dialog) {
        for (long frames = 0; frames < 3 * kSecond && dialog.godSprite->getNumberOfRunningActions() > 0;
             ++frames)
            frame();
        const long before = driver_.director()->getTotalFrames();
        driver_.stepUntil([&dialog] { return dialog.resultLabel->isVisible() || !dialog.shown; });
        report_.frames += static_cast<long>(driver_.director()->getTotalFrames() - before);
    }

    void closeTheDialog(videoDialog& dialog) {
        const engine::Size size = dialog.panel->getContentSize();
        tap(worldOf(dialog.panel) + Vec2(size.width / 2, size.height / 2));
        waitFrames(kSecond);
    }

    // --- the end's checks --------------------------------------------------------------------

    void problem(const std::string& what) { report_.problems.push_back(what); }

    // Every stored value read back through the game's own loads, then the app closed and opened
    // again: it comes back to the stage and the points it left with.
    void checkTheStore() {
        GameApp& app = *GameApp::getInstance();
        app.applicationDidEnterBackground();
        const int stage = game().bossLevel;
        const int64_t score = game().score;
        {
            engine::testing::LogCapture log;
            DataManager& data = *DataManager::getInstance();
            const std::vector<std::string> keys = storedKeys();
            if (keys.empty()) problem("the store's file lists no values");
            for (const std::string& key : keys) {
                const std::string text = data.loadData(key, kUnanswered);
                if (text == kUnanswered) problem("the store lists " + key + " but does not answer it");
                const bool numeric =
                    !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-');
                if (numeric && loadStoredCounter(key, 0, INT64_MIN) == INT64_MIN)
                    problem(key + " holds the unreadable number " + text);
            }
            if (unreadableLines(log) > 0) problem("reading the store logged: " + log.lines().front());
        }

        engine::testing::LogCapture log;
        driver_.relaunch(engine::Clock::now());
        GameApp::getInstance()->applicationDidFinishLaunching();
        if (game().bossLevel != stage)
            problem("the relaunch fights monster " + std::to_string(game().bossLevel) + ", not " +
                    std::to_string(stage));
        if (game().score != score)
            problem("the relaunch holds " + std::to_string(game().score) + " tenths, not " +
                    std::to_string(score));
        for (long frames = 0;
             frames < 20 * kSecond && !(TitleScene::getInstance() && !TitleScene::getInstance()->loading);
             ++frames)
            driver_.step(1, kFrame);
        if (!TitleScene::getInstance()) problem("the relaunch never reached the battle");
        if (unreadableLines(log) > 0) problem("the relaunch logged: " + log.lines().front());
    }

    engine::testing::Driver& driver_;
    Options options_;
    std::mt19937 random_;
    Report report_;
    long nextTap_ = 0;
    long nextDeparture_ = 0;
    long nextAct_ = 0;
    long victoryShownAt_ = -1;
    long backAt_ = 0;
    bool sampleDue_ = false;
    long fireballSeenAt_ = -1;
    int monsterLevel_ = 0;
    long monsterSince_ = 0;
    long offerAt_ = 0;
    bool paidCounted_ = false;
};

}  // namespace

double nodesPerMonster(const std::vector<Sample>& samples, int fromMonster) {
    return leastSquaresSlope(samples, fromMonster,
                             [](const Sample& s) { return static_cast<double>(s.nodes); });
}

double heapBytesPerMonster(const std::vector<Sample>& samples, int fromMonster) {
    return leastSquaresSlope(samples, fromMonster,
                             [](const Sample& s) { return static_cast<double>(s.heapBytes); });
}

Report run(engine::testing::Driver& driver, const Options& options) {
    return Soak(driver, options).run();
}

}  // namespace soak

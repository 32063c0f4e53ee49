// Every screen of the game, in English and in Japanese, as a player sees it on fixed frames: no
// label runs past the screen's edge or the box it is laid out in, none is half hidden under a
// picture, and no two overlap unless the layout means them to. Each screen's picture is written
// to build/screens/<language>/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/image/Image.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SurfaceHeadless.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/battle/BossAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/MainLayer.h"
#include "game/battle/TitleScene.h"
#include "game/screens/EndingScene.h"
#include "game/screens/KillBossScene.h"
#include "game/screens/OpeningScene.h"
#include "game/screens/OptionDialog.h"
#include "game/screens/RecordDialog.h"
#include "game/screens/TutorialDialog.h"
#include "game/services/StoredValues.h"
#include "game/video/videoDialog.h"
#include "game/video/videoManager.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/main/LayoutCheck.h"

// The GL driver inside a sanitized build needs what the render suites have.
#include "tests/game/GlUnderSanitizer.cpp"

namespace {

using layout_test::Exemption;

// The mother base panel's missile lines, in English and in Japanese.
constexpr const char* kMissileLines =
    "Automatically counter the attack from|モンスターからの攻撃を自動的に迎撃し、|各施設への被害を防ぎます。";

// What the battle's tables lay over each other.
const std::vector<Exemption> kBattle = {
    {kMissileLines, "0|/10|UI/btn_add\\.png",
     "the mother base's table sets the missile count, its slash and its plus on the missile text's own "
     "lines, 140 to 240 px right of where the lines start: with any face the lines run under them"},
    {"/10", "UI/btn_add\\.png", "the table ends the slash 10 px into the plus"},
    {"[0-9]+", "UI/btn_add\\.png", "the tables end the missile count and a row's base count into their plus"},
    {"UI/btn_super_hero(_off)?\\.png", "",
     "the table stands the hero button 10 px past the screen's left edge"},
    {".*", "Super Hero/SH_.*\\.png",
     "the hero flies to the monster and strikes it in front of the battlefield"},
    {"-[0-9,]+", "-[0-9,]+|Boss/.*",
     "each hit's damage floats 40 px down from the monster's HP bar onto the monster, which is drawn over "
     "it, "
     "and the next hit's starts where it started"},
    {"[0-9][0-9]:[0-9][0-9]", "UI/btn_super_hero(_off)?\\.png",
     "the recharge time stands on its strip 10 px above the hero button's bottom edge (5 lower in "
     "Japanese), across the edge"},
};

// The folder does two jobs: it names the directory under build/screens and it is the suffix of the
// test's name, so it must be unique and keep to letters, digits and underscores, as GoogleTest
// requires of parameter names.
struct Language {
    engine::LanguageType type;
    const char* folder;
};

// A test brings the game to a moment by stepping fixed frames, then hands that moment to
// expectReadable under a picture name. The waits are part of the test: a change to an animation's
// length can move a check off the moment it is meant for.
class LayoutTest : public game_test::GameFixture, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        engine::testing::DriverOptions options;
        options.language = GetParam().type;
        start(options);
        game().initData();
        // Declared before the surface is tried and alive until SetUp returns, so what a failed
        // attempt logs lands in this capture.
        engine::testing::LogCapture quiet;
        // Where no surface can be made, renderer_ stays null: the pictures are skipped, but the
        // layout is still checked, since that needs the nodes and not the pixels.
        if (auto surface = engine::HeadlessSurface::create(640, 960)) {
            auto renderer = engine::GLRenderer::create(std::move(surface));
            // The plain pointer is taken before the move, which leaves the local one empty. The
            // director owns the renderer from then on.
            renderer_ = renderer.get();
            driver().director()->setRenderer(std::move(renderer));
        }
    }

    // The screen as it stands: its picture written (where GL is), its faults reported.
    void expectReadable(const std::string& name, engine::Node* root = nullptr,
                        const std::vector<Exemption>& exemptions = {}) {
        // A fatal assertion in this helper returns from the helper alone; the test that called it
        // goes on to its next screen.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        if (renderer_) {
            // A frame is stepped with the renderer in place before its pixels are read. It happens
            // only where GL is, so there a screen is checked one frame later than without it.
            step();
            engine::Image frame;
            const std::filesystem::path folder =
                std::filesystem::path(IDLE_BINARY_DIR) / "screens" / GetParam().folder;
            std::filesystem::create_directories(folder);
            // The name becomes the file's name, so two checks of one language that share a name
            // overwrite each other's picture.
            const std::string path = (folder / (name + ".png")).string();
            ASSERT_TRUE(renderer_->readPixels(640, 960, frame)) << path;
            // What the window shows: a clear colour without alpha is black there.
            for (std::size_t i = 3; i < frame.pixels.size(); i += 4)
                frame.pixels[i] = 255;
            // Not fatal, unlike the read above: when the picture can't be written, the layout is
            // still checked.
            EXPECT_TRUE(engine::writePng(path, frame)) << path;
        }
        layout_test::Looker looker;
        // The whole scene is looked at even when a root is given, because a picture outside that
        // root may still cover a label inside it.
        const layout_test::Seen seen = looker.look(scene);
        engine::Node* checkedRoot = root ? root : scene;
        // Takes the root itself and whatever hangs below it. With a dialog's root, the labels of
        // the battle behind the dialog raise no faults, though its pictures still count as covers.
        const auto checked = [checkedRoot](const engine::Node* node) {
            return node == checkedRoot || layout_test::isAncestor(checkedRoot, node);
        };
        // The rectangle is the screen in the same 640 by 960 units as the surface. The faults are
        // added without stopping, so one run lists them together.
        for (const std::string& fault : layout_test::faultsOf(seen, checked, {0, 0, 640, 960}, exemptions))
            ADD_FAILURE() << name << ": " << fault;
    }

    // A saved game at the tutorial status, the monster standing.
    TitleScene& buildMainScene(int status) {
        // The status and the boss's flag are stored before TitleScene::scene() builds the scene,
        // so that the build already finds them.
        setTutorialStatus(status);
        data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", game().bossLevel), false);
        driver().runScene(TitleScene::scene());
        return *TitleScene::getInstance();
    }

    template <typename Condition>
    bool stepUntil(Condition done, double seconds) {
        // The condition is tested before a step is taken, so one that already holds costs no
        // frame. The limit is counted in frames: 10 s gives 600 steps.
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && !done(); --frames)
            step();
        // Asked once more, so that a condition the very last step made true still counts.
        return done();
    }

    // The story's five pages, each once both its lines stand in full (4.8 s to 7.8 s into a page,
    // less the last page's lead).
    void storyPages(const std::string& name, double lastPageLead) {
        // Pages start 9.3 s apart and are looked at 5.5 s in: at 5.5, 14.8, 24.1 and 33.4 s. The
        // last is due at 42.7 s less the lead, so a lead of 1.5 gives 41.2 s.
        const double pageStarts[] = {0, 9.3, 18.6, 27.9, 37.2};
        double now = 0;
        for (int page = 0; page < 5; ++page) {
            const double at = pageStarts[page] + (page == 4 ? 5.5 - lastPageLead : 5.5);
            // Steps the difference from the previous look, not the time from the start. The extra
            // frame expectReadable takes with a renderer isn't counted in `now`; over five pages
            // that drift stays below a tenth of a second.
            stepSeconds(at - now);
            now = at;
            expectReadable(name + "_" + std::to_string(page));
        }
    }

    // Borrowed from the director; null when there is no GL, which is what expectReadable tests.
    engine::GLRenderer* renderer_ = nullptr;
};

TEST_P(LayoutTest, TheOpeningStorysPages) {
    driver().runScene(OpeningScene::scene());
    storyPages("story", 1.5);
}

TEST_P(LayoutTest, TheLoadingScreen) {
    buildMainScene(20);
    // Two seconds in, loading is still under way; the tests of the battle itself wait six.
    stepSeconds(2);
    expectReadable("loading", nullptr, kBattle);
}

// The game's fonts are missing here: each one is reported once, however many labels ask for it.
TEST_P(LayoutTest, EachMissingFontIsReportedOnce) {
    // Must be in place before the scene is built, or reports made while its labels are created
    // would be missed.
    engine::testing::LogCapture logs;
    TitleScene& scene = buildMainScene(20);
    stepSeconds(6);
    scene.recordDialog->show();
    scene.optionDialog->show();
    stepSeconds(1);
    std::set<std::string> faces;
    int reports = 0;
    for (const std::string& line : logs.lines()) {
        // Searching backwards from position 0 can match only at the line's start, so this is a
        // prefix test.
        if (line.rfind("font not found: ", 0) != 0) continue;
        ++reports;
        // The text up to the first semicolon identifies the face, so two reports of one face that
        // differ after it count as one entry in the set.
        faces.insert(line.substr(0, line.find(';')));
    }
    EXPECT_EQ(faces.size(), GetParam().type == engine::LanguageType::JAPANESE ? 2u : 3u);
    // A repeat adds to the reports but not to the set: three faces reported in four lines would
    // fail here.
    EXPECT_EQ(reports, static_cast<int>(faces.size()));
}

TEST_P(LayoutTest, TheBattleWithItsPanelsOpenAndClosed) {
    game().enableLevel = 3;
    TitleScene& scene = buildMainScene(20);
    stepSeconds(6);
    expectReadable("main_battle", nullptr, kBattle);
    LayerManager& field = *scene.gameNode->layerManager;
    field.row(1)->EnableMenubtnCallback(nullptr);
    stepSeconds(1);
    expectReadable("main_row_panel_open", nullptr, kBattle);
    field.mainLayer->EnableMenubtnCallback(nullptr);
    // The same callback that opened the row's panel closes it, so the order of these calls decides
    // which state is pictured.
    field.row(1)->EnableMenubtnCallback(nullptr);
    stepSeconds(1);
    expectReadable("main_panels_closed", nullptr, kBattle);
}

TEST_P(LayoutTest, TheBaseDialogOnEachOfItsPages) {
    TitleScene& scene = buildMainScene(20);
    game().enableLevel = 3;
    stepSeconds(6);
    PopUpDialogForLayer& dialog = *scene.gameNode->layerManager->popUpDialog;
    struct Page {
        const char* name;
        int category;
        std::function<void(Game&)> set;
    };
    // A page sets only what differs from the defaults the loop restores. The loop doesn't restore
    // repairCost, baseLevel or defenseLevel, so they carry over, and a page that depends on one
    // must set it itself.
    const Page pages[] = {
        {"build", 1, [](Game& g) { g.popupItem = 0; }},
        {"repair", 1,
         [](Game& g) {
             g.categoryDisabled[1] = true;
             g.repairCost[1] = 1234;
         }},
        {"upgrade", 1,
         [](Game& g) {
             g.popupItem = 2;
             g.popupItemUnlocked = true;
         }},
        {"upgrade_bought", 1,
         [](Game& g) {
             g.popupItem = 2;
             g.popupItemUnlocked = true;
             g.popupItemBought = true;
         }},
        {"upgrade_locked", 1, [](Game& g) { g.popupItem = 3; }},
        {"level_up_1", 0, [](Game& g) { g.baseLevel[0] = 0; }},
        {"level_up_2", 0, [](Game& g) { g.baseLevel[0] = 1; }},
        {"level_up_3", 0, [](Game& g) { g.baseLevel[0] = 2; }},
        {"missile", 0,
         [](Game& g) {
             g.popupMissileItem = true;
             g.defenseLevel = 3;
         }},
        {"missile_max", 0,
         [](Game& g) {
             g.popupMissileItem = true;
             g.defenseLevel = 10;
         }},
    };
    for (const Page& page : pages) {
        Game& g = game();
        g.popupItem = 0;
        g.popupItemUnlocked = g.popupItemBought = g.popupMissileItem = false;
        g.categoryDisabled[1] = false;
        // Runs after the reset and before show, so the dialog opens on the page's own state and
        // not on the previous page's flags.
        page.set(g);
        dialog.show(page.category);
        stepSeconds(0.7);
        expectReadable(std::string("base_dialog_") + page.name, dialog.rootNode.get());
        dialog.hide();
    }
}

TEST_P(LayoutTest, TheCutInAndTheHerosHitCount) {
    TitleScene& scene = buildMainScene(20);
    stepSeconds(6);
    scene.Fire();
    stepSeconds(0.8);
    expectReadable("cannon_cut_in", scene.cutInLayer);
    stepSeconds(3);

    LayerManager& field = *scene.gameNode->layerManager;
    game().battlePower = 1000;
    field.addSpUnit(0, 3.8f);
    stepSeconds(2);
    expectReadable("hero_cut_in", nullptr, kBattle);
    stepSeconds(3.7);
    BossAI& monster = *field.bossAI;
    // Twelve taps six frames apart take 72 frames, or 1.2 s. The monster's place is asked for
    // again before a tap, so the tap follows the sprite if it moves.
    for (int i = 0; i < 12; ++i) {
        driver().tap(monster.bossSprite->convertToWorldSpaceAR(engine::Vec2::ZERO));
        step(6);
    }
    stepSeconds(0.5);
    expectReadable("hero_hit_count", nullptr, kBattle);
}

// The tutorial's pages as its driver opens them at each status that speaks, with the HUD as the
// status leaves it, each page uncovered by a tap.
TEST_P(LayoutTest, TheTutorialsPages) {
    TitleScene& scene = buildMainScene(TutorialStatus::Welcome);
    stepSeconds(6);
    TutorialDialog& tutorial = *scene.tutorialDialog;
    // An inner list is one talk: its first number is both the status that starts it and the first
    // page expected, and the rest follow by taps.
    const std::vector<std::vector<int>> talks = {{0, 1}, {3, 4, 5}, {7},          {9, 10},
                                                 {12},   {14},      {16, 17, 18}, {21, 22}};
    for (const std::vector<int>& pages : talks) {
        // As the player's action that ends a wait would leave it: the finger's hint done.
        game().fingerShown = false;
        game().tutorialSubStep = 0;
        setTutorialStatus(pages.front());
        // Fatal, because the taps below would otherwise go to a dialog that isn't showing the page
        // they are meant for.
        ASSERT_TRUE(stepUntil([&] { return tutorial.showing && tutorial.step == pages.front(); }, 10))
            << "page " << pages.front();
        for (int page : pages) {
            ASSERT_EQ(tutorial.step, page);
            // The first tap uncovers the page's text for the check; the second, after it, moves
            // on. In the talk {0, 1} the second tap on page 0 must leave the step at 1, which the
            // next round asserts.
            tutorial.NextBtnCallback(nullptr);
            stepSeconds(0.5);
            expectReadable("tutorial_" + std::to_string(page), tutorial.rootNode.get());
            tutorial.NextBtnCallback(nullptr);
        }
        stepSeconds(1.5);
    }
}

TEST_P(LayoutTest, TheVictoryScreen) {
    buildMainScene(20);
    stepSeconds(6);
    game().bossLevel = 2;
    data().saveData("MY_BOSS_TYPE_[1]", 1);
    game().totalCasualties = 1'234'567;
    game().totalScore = 98'765'430;
    game().battlePower = 4321;
    auto* battle = engine::RenderTexture::create(640, 960);
    // The running battle is drawn into a texture that the victory scene receives. This has to come
    // before the push, while the battle is still the running scene.
    battle->begin();
    battle->drawNode(engine::Director::getInstance()->getRunningScene());
    battle->end();
    engine::Director::getInstance()->pushScene(KillBossScene::scene(battle->getTexture(), 0));
    stepSeconds(2.5);
    expectReadable("victory");
}

TEST_P(LayoutTest, TheRecordAndTheEncyclopedia) {
    TitleScene& scene = buildMainScene(20);
    game().enableLevel = 10;
    stepSeconds(6);
    RecordDialog& record = *scene.recordDialog;
    record.show();
    stepSeconds(0.7);
    expectReadable("record", record.rootNode.get());
    // Switches the open dialog from the record to the encyclopedia, so the loop below starts on
    // its first page.
    record.changeBatchBtnCallback(nullptr);
    // The counter only names the pictures; the dialog keeps its own page, moved on by the callback
    // after each check. The step at the top gives the new page a frame first.
    for (int page = 1; page <= RecordDialog::kTypes; ++page) {
        step();
        expectReadable("encyclopedia_" + std::to_string(page), record.rootNode.get());
        record.nextBossBtnCallback(nullptr, true);
    }
}

TEST_P(LayoutTest, TheOptionsAndRateUs) {
    TitleScene& scene = buildMainScene(20);
    stepSeconds(6);
    scene.optionDialog->show();
    stepSeconds(0.7);
    expectReadable("options", scene.optionDialog->rootNode.get());
    // Hidden before the next dialog is asked for, and the wait that follows covers both the one
    // closing and the other opening.
    scene.optionDialog->hide();
    scene.showAppiraterDialog();
    stepSeconds(0.7);
    expectReadable("rate_us", scene.rateDialogRoot);
}

TEST_P(LayoutTest, TheRewardDialog) {
    TitleScene& scene = buildMainScene(20);
    stepSeconds(6);
    game().battlePower = 12'345;
    videoDialog& dialog = *scene.gameNode->videoMgr->dialog;
    dialog.show();
    stepSeconds(1);
    expectReadable("reward_dialog", dialog.rootNode.get());
}

TEST_P(LayoutTest, TheEndingsPages) {
    buildMainScene(20);
    stepSeconds(6);
    engine::Director::getInstance()->pushScene(EndingScene::scene());
    // Gives the pushed scene a frame to become the running one before the story's clock starts at
    // zero.
    step();
    storyPages("ending", 0);
}

// The lambda turns the folder into the test's suffix, as in
// Languages/LayoutTest.TheLoadingScreen/ja, so one language can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest,
                         ::testing::Values(Language{engine::LanguageType::ENGLISH, "en"},
                                           Language{engine::LanguageType::JAPANESE, "ja"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.folder; });

}  // namespace

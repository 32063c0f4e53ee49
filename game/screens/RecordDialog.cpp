/*
 * Fills a two-page panel: one page lists war statistics and the last ten kills, the other is
 * turned through ten monster types. init must run first, because the other methods write into
 * labels and pictures it creates. Statistics flow from Game and the stored texts through
 * updateRecordData into the labels, while every change of monster page ends in
 * nextBossBtnCallback, which redraws from the member `page`. Stored values that can't be used are
 * replaced by a usable one and logged once per opening.
 */
#include "game/screens/RecordDialog.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/common/Device.h"
#include "game/common/Int64Math.h"
#include "game/common/MonsterTables.h"
#include "game/common/NumberText.h"
#include "game/screens/RecordDialogTexts.h"
#include "game/screens/ZOrders.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/ui/TextLabel.h"

using engine::formatString;
using engine::Size;
using engine::Vec2;

namespace {

const engine::Color3B kNoDataRed{237, 30, 25};
constexpr const char* kNoData = "No Data";
constexpr const char* kFirstPortrait = "UI/Monster portrait/monster_portrait01.png";

// Where each type's picture stands on its page, and how large: the pictures differ in size.
struct Placement {
    float x;
    float y;
    float scale;
};
// Entry 0 belongs to type 1, so type 7 stands at (0, 168) at 0.6 of its size. A new type needs its
// own entry: one left out would get scale 0 and not be seen.
constexpr Placement kPictures[RecordDialog::kTypes] = {
    {-40, 140, 1.0f},  {0, 140, 0.9f}, {0, 140, 1.0f}, {0, 130, 1.0f}, {0, 140, 0.8f},
    {-20, 150, 0.75f}, {0, 168, 0.6f}, {0, 140, 0.6f}, {0, 142, 0.6f}, {0, 140, 0.6f},
};

Game& game() {
    return *Game::getInstance();
}

DataManager& data() {
    return *DataManager::getInstance();
}

const RecordDialogTexts& texts() {
    return isJapaneseDevice() ? japaneseRecordDialogTexts() : englishRecordDialogTexts();
}

// The page's own tab, on the window's top edge at the left.
Vec2 tabPlace(const Size& tab, const Size& window) {
    // For a tab of 200 by 60 on a window of 600 by 800 this gives x = 100 - 300 + 30 = -170 and y
    // = 400 - 30 + 8 = 378: the tab starts 30 inside the window's left edge and rises 8 above its
    // top.
    return {tab.width / 2 - window.width / 2 + 30, window.height / 2 - tab.height / 2 + 8};
}

// The other page's tab, right of the first.
Vec2 besideTab(const engine::Node* tab, const Size& other) {
    // Half of each width plus 10 leaves a gap of 10 between the two tabs, even when their pictures
    // differ in width.
    return {tab->getPositionX() + tab->getContentSize().width / 2 + other.width / 2 + 10,
            tab->getPositionY()};
}

// Both looks of a button from one picture.
engine::MenuItemImage* imageButton(const std::string& picture, engine::MenuItem::Callback callback) {
    return engine::MenuItemImage::create(picture, picture, std::move(callback));
}

engine::Menu* menuAtOrigin(const std::vector<engine::MenuItem*>& items) {
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(Vec2::ZERO);
    return menu;
}

// The number the text starts with, stopping at the int64 limits; none when it starts with none.
// Read here rather than through the store's int reading, which would log every frame.
std::optional<int64_t> numberIn(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // An end that has not moved means no digit was read, which tells "abc" or an empty text from a
    // real 0. Text after the number is ignored: "12abc" gives 12.
    if (end == text.c_str()) return std::nullopt;
    return value;
}

// "%d%d" of a value's tens and units, as the record writes its numbers; larger values print all
// their digits.
std::string twoDigits(int32_t value) {
    // 7 gives "07", 42 gives "42" and 123 gives "12" and "3", so "123". The value must be 0 or
    // more; a negative one would put its sign in the middle, as in "0-5".
    return formatString("%d%d", value / 10, value % 10);
}

}  // namespace

// Other holders may keep the tree alive, and its button callbacks capture this object, so the tree
// is cleaned up before the object goes.
RecordDialog::~RecordDialog() {
    // Without a director no frame runs, and asking for one would make a new one.
    if (rootNode && engine::Director::hasInstance()) rootNode->cleanup();
}

std::string RecordDialog::GetStringByComment(int64_t value) {
    return groupedNumberText(value);
}

void RecordDialog::init() {
    frame_.buildDimmed();
    rootNode = frame_.rootNode;
    panel = frame_.window;

    // The record page comes first, because the monster page takes its layout from recordWindow.
    initRecordPage();
    initMonsterPage();
    panel->addChild(recordPage, 0);
    panel->addChild(monsterPage, 0);

    const Size window = recordWindow->getContentSize();
    engine::MenuItemImage* close =
        DialogFrame::createCloseButton([this](engine::Ref* sender) { cancelBtnCallback(sender); });
    close->setPosition(window.width / 2 - 5, window.height / 2);
    const Game& g = game();
    auto* share = engine::MenuItemImage::create(g.changeImageByLanguage("UI/btn_share_result"),
                                                g.changeImageByLanguage("UI/btn_share_result_press"),
                                                [this](engine::Ref* sender) { twitterBtnCallback(sender); });
    // The button's lower edge ends 16 below the window's lower edge, whatever the heights of the
    // two.
    share->setPosition(0, share->getContentSize().height / 2 - window.height / 2 - 16);
    // This menu hangs on the panel and not on a page, so sharing and closing stay available when
    // the pages change.
    menu = menuAtOrigin({share, close});
    panel->addChild(menu, kZDialogMenu);
}

// Must run before the page's labels are built: they take the captions and font sizes as they are
// then, and the captions are not written again later.
void RecordDialog::setRecordContent() {
    const RecordDialogTexts& language = texts();
    for (int i = 0; i < kRecordRows; ++i)
        recordCaptions[i] = language.recordCaptions[i];
    recordFontSize = language.recordFontSize;
    killFontSize = language.killFontSize;
}

// Gathers the texts and numbers of all types into arrays indexed by type - 1. Both the first build
// of the page and nextBossBtnCallback read them at page - 1, so the order of the types must be the
// same in every source table.
void RecordDialog::setMonsterContent() {
    const RecordDialogTexts& language = texts();
    for (int r = 0; r < kMonsterRows; ++r)
        monsterCaptions[r] = language.monsterCaptions[r];
    for (int t = 0; t < kTypes; ++t) {
        monsterNames[t] = language.monsterNames[t];
        for (int k = 0; k < kDescriptionLines; ++k)
            monsterDescriptions[t][k] = language.monsterDescriptions[t][k];
        monsterHp[t] = monster_tables::hpByLevel[t];
        healRates[t] = monster_tables::regenByLevel[t];
    }
    monsterFontSize = language.monsterFontSize;
}

void RecordDialog::initRecordPage() {
    setRecordContent();
    const Game& g = game();
    recordPage = engine::Node::create();
    recordWindow = engine::Sprite::create(g.changeImageByLanguage("UI/menu_play_record"));
    recordPage->addChild(recordWindow, 0);
    const Size window = recordWindow->getContentSize();

    engine::Sprite* recordTab = engine::Sprite::create(g.changeImageByLanguage("UI/btn_tab_record_on"));
    recordTab->setPosition(tabPlace(recordTab->getContentSize(), window));
    recordPage->addChild(recordTab, 1);
    engine::MenuItemImage* monsterTab =
        imageButton(g.changeImageByLanguage("UI/btn_tab_monster_off"),
                    [this](engine::Ref* sender) { changeBatchBtnCallback(sender); });
    monsterTab->setPosition(besideTab(recordTab, monsterTab->getContentSize()));
    recordPage->addChild(menuAtOrigin({monsterTab}), 1);

    const auto rowSize = static_cast<float>(recordFontSize);
    for (int i = 0; i < kRecordRows; ++i) {
        // The first row lies 110 below the window's top edge and the others follow 26 apart; in a
        // window 800 high they are at 290, 264, 238 and so on.
        const float y = window.height / 2 - 110 - 26 * static_cast<float>(i);
        recordPage->addChild(createTextLabel(recordCaptions[i], g.textFont, rowSize, {420, 26},
                                             engine::TextHAlignment::LEFT, {-60, y}, kPanelTextColour),
                             kZRecordPageContent);
        // Caption and value share a height and a box width, shifted 60 to either side, so one is
        // aligned to the left end of the row and the other to the right. The pointer is kept
        // because the text is still empty here and is rewritten by updateRecordData.
        recordValueLabels[i] = createTextLabel(recordValues[i], g.textFont, rowSize - 2, {420, 26},
                                               engine::TextHAlignment::RIGHT, {60, y}, kPanelTextColour);
        recordPage->addChild(recordValueLabels[i], kZRecordPageContent);
    }

    // Two rows of five portraits, each with the date and the time of its kill beneath; the dates
    // come after the portraits, so they draw over a portrait's lower edge.
    std::vector<engine::MenuItem*> portraits;
    for (int i = 0; i < kKills; ++i) {
        killButtons[i] =
            imageButton(kFirstPortrait, [this, i](engine::Ref* sender) { bossBtnBtnCallback(sender, i); });
        const Size size = killButtons[i]->getContentSize();
        // i % 5 is the column and i / 5 the row. With portraits of 80 by 80, slot 7 is column 2 of
        // row 1: x = 2 * 110 - 213 = 7 and y = -120 - 110 = -230.
        killButtons[i]->setPosition(static_cast<float>(i % 5) * (size.width + 30) - 213,
                                    -120 - static_cast<float>(i / 5) * (size.height + 30));
        portraits.push_back(killButtons[i]);
    }
    recordPage->addChild(menuAtOrigin(portraits), kZRecordPageContent);
    const auto killSize = static_cast<float>(killFontSize);
    for (int i = 0; i < kKills; ++i) {
        const Vec2 at = killButtons[i]->getPosition();
        // The date is centred 10 above the portrait's lower edge, and the time follows 22 lower,
        // the height of one text box.
        const float date = at.y - killButtons[i]->getContentSize().height / 2 + 10;
        killDateLabels[i] =
            createTextLabel("", g.textFont, killSize, {420, 22}, engine::TextHAlignment::CENTER, {at.x, date},
                            kPanelHeadingColour);
        killTimeLabels[i] =
            createTextLabel("", g.textFont, killSize, {420, 22}, engine::TextHAlignment::CENTER,
                            {at.x, date - 22}, kPanelHeadingColour);
        recordPage->addChild(killDateLabels[i], kZRecordPageContent);
        recordPage->addChild(killTimeLabels[i], kZRecordPageContent);
        setKillVisible(i, false);
    }

    // Has to stay last: it writes to all the value labels and kill slots made above, and shows the
    // slots that have a kill.
    updateRecordData();
}

void RecordDialog::initMonsterPage() {
    setMonsterContent();
    const Game& g = game();
    monsterPage = engine::Node::create();
    monsterWindow = engine::Sprite::create("UI/menu_monster_info.png");
    monsterPage->addChild(monsterWindow, 0);
    // The record's window lays out both pages, so the tabs stay in place when the page changes.
    const Size window = recordWindow->getContentSize();

    engine::MenuItemImage* recordTab =
        imageButton(g.changeImageByLanguage("UI/btn_tab_record_off"),
                    [this](engine::Ref* sender) { changeBatchBtnCallback(sender); });
    recordTab->setPosition(tabPlace(recordTab->getContentSize(), window));
    auto* next =
        engine::MenuItemImage::create("UI/btn_next_page.png", "UI/btn_next_page_press.png",
                                      [this](engine::Ref* sender) { nextBossBtnCallback(sender, true); });
    const Size arrow = next->getContentSize();
    // The two arrows mirror each other about the middle. With a window 600 wide and an arrow 50
    // wide, this one is at x = 300 - 25 - 10 = 265 and the other at -265.
    next->setPosition(window.width / 2 - arrow.width / 2 - 10, window.height / 2 - 220);
    auto* previous =
        engine::MenuItemImage::create("UI/btn_next_page.png", "UI/btn_next_page_press.png",
                                      [this](engine::Ref* sender) { nextBossBtnCallback(sender, false); });
    // Both arrows use the same picture; the negative scale turns this one to point the other way.
    previous->setScaleX(-1);
    previous->setPosition(arrow.width / 2 - window.width / 2 + 10, window.height / 2 - 220);
    monsterPage->addChild(menuAtOrigin({previous, next, recordTab}), 1);
    engine::Sprite* monsterTab = engine::Sprite::create(g.changeImageByLanguage("UI/btn_tab_monster_on"));
    monsterTab->setPosition(besideTab(recordTab, monsterTab->getContentSize()));
    monsterPage->addChild(monsterTab, 1);

    // t counts from 1 as the file names do, from monster01 to monster10, while the arrays start at
    // 0. All pictures are made here once; turning a page only changes which one is visible.
    for (int t = 1; t <= kTypes; ++t) {
        const Placement& place = kPictures[t - 1];
        engine::Sprite* picture =
            engine::Sprite::create(formatString("Boss/monster%d%d_idle01.png", t / 10, t % 10));
        picture->setPosition(place.x, place.y);
        picture->setScale(place.scale);
        picture->setVisible(t == 1);
        monsterPage->addChild(picture, kZRecordPageContent);
        monsterPictures[t - 1] = picture;
    }
    noRecordPicture = engine::Sprite::create("UI/menu_monster_info_no_record.png");
    noRecordPicture->setPosition(0, 140);
    noRecordPicture->setVisible(false);
    monsterPage->addChild(noRecordPicture, kZRecordPageContent);

    // After the pictures, so that a large monster does not hide its name.
    nameLabel =
        createTextLabel(monsterNames[page - 1], g.titleFont, 32, {420, 32}, engine::TextHAlignment::LEFT,
                        {-60, window.height / 2 - 80}, kPanelTextColour);
    monsterPage->addChild(nameLabel, kZRecordPageContent);

    const auto textSize = static_cast<float>(monsterFontSize);
    // page already serves as an index here, so it must be within 1..kTypes before init. Page 3
    // reads "#003" and takes entry 2 of each table, page 10 reads "#010". The order of number, hit
    // points and heal rate is fixed: nextBossBtnCallback addresses these labels by position.
    const std::string values[kMonsterRows] = {formatString("#0%s", twoDigits(page).c_str()),
                                              GetStringByComment(monsterHp[page - 1]),
                                              GetStringByComment(healRates[page - 1])};
    for (int r = 0; r < kMonsterRows; ++r) {
        const float y = -80 - 30 * static_cast<float>(r);
        monsterPage->addChild(createTextLabel(monsterCaptions[r], g.textFont, textSize, {420, 28},
                                              engine::TextHAlignment::LEFT, {-60, y}, kPanelHeadingColour),
                              kZRecordPageContent);
        monsterValueLabels[r] = createTextLabel(values[r], g.textFont, textSize, {420, 30},
                                                engine::TextHAlignment::RIGHT, {60, y}, kPanelHeadingColour);
        monsterPage->addChild(monsterValueLabels[r], kZRecordPageContent);
    }
    for (int k = 0; k < kDescriptionLines; ++k) {
        descriptionLabels[k] = createTextLabel(monsterDescriptions[page - 1][k], g.textFont, textSize,
                                               {540, 28}, engine::TextHAlignment::LEFT,
                                               {0, -180 - 30 * static_cast<float>(k)}, kPanelTextColour);
        monsterPage->addChild(descriptionLabels[k], kZRecordPageContent);
    }
    // One page is hidden from the start, since changeBatchBtnCallback looks only at the record
    // page to decide which of the two to show.
    monsterPage->setVisible(false);
}

void RecordDialog::show() {
    closed = false;
    // Emptied so that each opening may log a bad value again, though only once while it stays
    // open.
    reported_.clear();
    game().dialogOpen = true;
    frame_.open();
    AdsManager& ads = *AdsManager::getInstance();
    ads.hideWebViewAds(false);

    // Back one and on one: the page last seen, drawn afresh for what the player has met since.
    page = page - 1 > 0 ? page - 1 : kTypes;
    // From page 4 the line above goes to 3 and this turn returns to 4; from page 1 it goes to 10,
    // and the turn wraps round to 1.
    nextBossBtnCallback(nullptr, true);

    // The accepted range ends one below the int32 limit, so adding 1 can't overflow.
    const int32_t count =
        loadStoredInRange("INTERSTITIAL_COUNT", 0, 0, std::numeric_limits<int32_t>::max() - 1) + 1;
    engine::log("checkInter record appCount:%d", count);
    data().saveData("INTERSTITIAL_COUNT", count);
    // The count is stored across openings, so the 4th, 8th and 12th ask for the advertisement,
    // even if the game was restarted in between.
    if (count % 4 == 0) ads.showInterstitial(false, false);
}

void RecordDialog::hide() {
    game().dialogOpen = false;
    frame_.close();
}

void RecordDialog::update() {
    updateRecordData();
}

// Reads everything afresh and rewrites all value labels and kill slots. As it may run every frame,
// bad values must be logged through reportOnce and not directly.
void RecordDialog::updateRecordData() {
    const Game& g = game();
    recordValues[0] = GetStringByComment(g.totalCasualties);
    // Scores are kept at ten times the number shown, and the division drops the rest: 1239 counts
    // as 123 here.
    recordValues[1] = GetStringByComment(g.totalScore / 10);
    if (g.totalScore == std::numeric_limits<int64_t>::max()) {
        // The total has stopped counting, so the difference no longer says what was spent.
        recordValues[2] = "0";
    } else {
        // What was spent is the total ever earned less what is left: a total of 5000 and a score
        // of 1200 give 3800, shown as 380. A score above the total would give a negative number,
        // so it is reported and shown as 0.
        int64_t spent = subtractSaturating(g.totalScore, g.score);
        if (spent < 0) {
            reportOnce("spent",
                       formatString("record: the score %lld is above the total %lld; 0 PTS spent shows",
                                    static_cast<long long>(g.score), static_cast<long long>(g.totalScore)));
            spent = 0;
        }
        recordValues[2] = GetStringByComment(spent / 10);
    }
    recordValues[3] = GetStringByComment(g.totalCannonAttack);
    recordValues[4] = GetStringByComment(storedCount("TOTAL_CANNON_ATTACK_ADD_COIN") / 10);
    recordValues[5] = GetStringByComment(storedCount("TOTAL_BOSS_ATTACK_COURT"));
    // Two stored counters make up this row; the saturating sum stops at the int64 limit instead of
    // wrapping to a negative number.
    recordValues[6] = GetStringByComment(addSaturating(storedCount("TOTAL_KILL_ENEMY_COURT"),
                                                       storedCount("TOTAL_AUTO_DEFEMSE_MISSILES_COURT")));
    recordValues[7] = warTime();
    recordValues[8] = data().loadData("SAVE_START_GAME_TIME", "");
    for (int i = 0; i < kRecordRows; ++i)
        recordValueLabels[i]->setString(recordValues[i]);

    // The last ten kills, the latest at index 0.
    const int32_t level = g.bossLevel;
    // bossLevel is one past the last monster killed. At level 14 the loop runs over monsters 4 to
    // 13, which fill slots 9 down to 0; at level 3 it runs over 1 and 2, which fill slots 1 and 0.
    const int32_t first = level > kKills ? level - kKills : 1;
    for (int32_t monster = first; monster < level; ++monster)
        showKill(level - 1 - monster, monster);
    // Hides the slots without a kill: at level 3 those from 2 on. The test keeps the start at 0
    // when the level is 0 or less, where the difference would be a negative index.
    for (int32_t i = level > first ? level - first : 0; i < kKills; ++i)
        setKillVisible(i, false);
}

int64_t RecordDialog::storedCount(const char* key) {
    // A key with nothing stored reads as "0", so a new player gets 0 without a log line; only a
    // text that doesn't start with a number is reported.
    if (const std::optional<int64_t> count = numberIn(data().loadData(key, "0"))) return *count;
    reportOnce(key, formatString("record: the text stored under %s is not a number; it counts 0", key));
    return 0;
}

std::string RecordDialog::warTime() {
    const int64_t elapsed = subtractSaturating(engine::Clock::now(), game().firstStartTime);
    const int64_t most = std::numeric_limits<int32_t>::max();
    if (elapsed < 0 || elapsed > most)
        reportOnce("war time",
                   formatString("record: the first start is %lld s from now, outside 0..%lld; the war "
                                "time shows the nearest",
                                static_cast<long long>(elapsed), static_cast<long long>(most)));
    // The limit lets the rest work in int32. 90061 s gives 25 hours, 1501 - 1500 = 1 minute and 1
    // second, so "25:01:01". Hours are not folded into days and can have more than two digits.
    const auto seconds = static_cast<int32_t>(std::clamp<int64_t>(elapsed, 0, most));
    const int32_t hours = seconds / 3600;
    const int32_t minutes = seconds / 60 - 60 * hours;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" +
           twoDigits(seconds - 60 * minutes - 3600 * hours);
}

// The result is within 1..kTypes in every case, which showKill needs for the portrait's file name
// and the button's tag. With nothing stored the monster's own number is tried: monster 3 is type
// 3, while monster 14 is out of range and becomes type 10, with a report.
int32_t RecordDialog::killedType(int32_t monster) {
    const std::string key = indexedKey("MY_BOSS_TYPE", monster);
    const std::optional<int64_t> type = numberIn(data().loadData(key, std::to_string(monster)));
    if (type && *type >= 1 && *type <= kTypes) return static_cast<int32_t>(*type);
    // A replicated monster's number is no type either; the nearest type stands in for it.
    const int32_t standIn = std::clamp(monster, 1, kTypes);
    reportOnce(
        key, formatString("record: %s holds no monster type 1..%d; the portrait of monster %d shows type %d",
                          key.c_str(), kTypes, monster, standIn));
    return standIn;
}

void RecordDialog::showKill(int32_t index, int32_t monster) {
    const int32_t type = killedType(monster);
    const std::string portrait =
        formatString("UI/Monster portrait/monster_portrait%s.png", twoDigits(type).c_str());
    engine::MenuItemImage* button = killButtons[index];
    button->setNormalImage(engine::Sprite::create(portrait));
    button->setSelectedImage(engine::Sprite::create(portrait));
    // The tag carries the type to bossBtnBtnCallback. It is set along with the pictures because a
    // slot moves on to another monster after each new kill.
    button->setTag(type);
    // The date and time are stored by monster number, not by type, and stay blank when nothing is
    // stored.
    killDateLabels[index]->setString(
        data().loadData(formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_DAYS", monster), ""));
    killTimeLabels[index]->setString(
        data().loadData(formatString("SAVE_BOSS_DEAD_GAME_TIME_%d_SECOND", monster), ""));
    setKillVisible(index, true);
}

void RecordDialog::setKillVisible(int32_t index, bool visible) {
    killButtons[index]->setVisible(visible);
    killDateLabels[index]->setVisible(visible);
    killTimeLabels[index]->setVisible(visible);
}

void RecordDialog::reportOnce(const std::string& what, const std::string& line) {
    // insert tells whether `what` is new in the set, so a second report under the same name is
    // dropped, even if its line differs. The line goes through "%s" so that a percent sign in it
    // is not read as a format.
    if (reported_.insert(what).second) engine::log("%s", line.c_str());
}

void RecordDialog::cancelBtnCallback(engine::Ref*) {
    AdsManager::getInstance()->hideWebViewIcon();
    // closed and recordShown change only in this callback; hide by itself leaves both as they
    // were.
    frame_.shrinkAndClose([this] {
        closed = true;
        game().recordShown = false;
        hide();
    });
}

void RecordDialog::twitterBtnCallback(engine::Ref*) {
    shareRequest = true;
}

void RecordDialog::changeBatchBtnCallback(engine::Ref*) {
    // Read once before either page changes, so the two pages always end up opposite. The monster
    // page is not redrawn and shows the type it was last turned to.
    const bool toMonsters = recordPage->isVisible();
    recordPage->setVisible(!toMonsters);
    monsterPage->setVisible(toMonsters);
}

void RecordDialog::nextBossBtnCallback(engine::Ref*, bool forward) {
    // Wide enough that no page number can overflow on the way.
    const int64_t turned = static_cast<int64_t>(page) + (forward ? 1 : -1);
    // Wraps at both ends: 10 forward gives 11 and becomes 1, 1 back gives 0 and becomes 10.
    // Whatever page held before, it is a valid type number from here on, which the array accesses
    // below rely on.
    page = turned > kTypes ? 1 : turned <= 0 ? kTypes : static_cast<int32_t>(turned);
    monsterValueLabels[0]->setString(formatString("#0%s", twoDigits(page).c_str()));

    // A page equal to enableLevel counts as seen: at 3, pages 4 to 10 show "No Data" under the
    // placeholder picture. The monster's number above is written either way.
    const bool unseen = page > game().enableLevel;
    noRecordPicture->setVisible(unseen);
    for (int t = 1; t <= kTypes; ++t)
        monsterPictures[t - 1]->setVisible(!unseen && t == page);
    if (unseen) {
        for (engine::Label* label : {nameLabel, monsterValueLabels[1], monsterValueLabels[2]}) {
            label->setString(kNoData);
            label->setColor(kNoDataRed);
        }
        for (engine::Label* line : descriptionLabels)
            line->setString("");
        return;
    }
    // The colours are set again along with the texts, because an unseen page before this one may
    // have left the three labels red.
    nameLabel->setColor(kPanelTextColour);
    nameLabel->setString(monsterNames[page - 1]);
    monsterValueLabels[1]->setColor(kPanelHeadingColour);
    monsterValueLabels[1]->setString(GetStringByComment(monsterHp[page - 1]));
    monsterValueLabels[2]->setColor(kPanelHeadingColour);
    monsterValueLabels[2]->setString(GetStringByComment(healRates[page - 1]));
    for (int k = 0; k < kDescriptionLines; ++k)
        descriptionLabels[k]->setString(monsterDescriptions[page - 1][k]);
}

void RecordDialog::bossBtnBtnCallback(engine::Ref* sender, int) {
    const auto* portrait = dynamic_cast<const engine::Node*>(sender);
    if (!portrait) return;
    // Set one below the wanted type, since the forward turn at the end adds it back: a tag of 5
    // gives 4 and then 5. For type 1 page is 0 for a moment, so nothing may use it as an index
    // before that turn.
    page = portrait->getTag() - 1;
    // The pages are set outright and not toggled, so the monster page comes up whichever of the
    // two was visible.
    recordPage->setVisible(false);
    monsterPage->setVisible(true);
    nextBossBtnCallback(nullptr, true);
}

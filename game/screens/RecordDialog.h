#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "game/screens/DialogFrame.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// The play record and the monster encyclopedia, two pages behind two tabs. The record lists the
// game's totals and the portraits of the last ten kills, most recent first; the encyclopedia has a
// page per monster type, "No Data" for the types the player has not met. A tap on a portrait opens
// its type's page.
//
// A plain object the main scene makes once with init and keeps; the scene adds rootNode to itself,
// opens the dialog from its record button with show and calls update every frame while rootNode is
// visible. The share button only raises shareRequest: the main scene shares. Main thread only.
class RecordDialog {
public:
    static constexpr int kRecordRows = 9;
    static constexpr int kKills = 10;
    static constexpr int kTypes = 10;
    static constexpr int kMonsterRows = 3;
    static constexpr int kDescriptionLines = 4;

    RecordDialog() = default;
    // The scene may keep rootNode: everything below it stops, as the buttons and the end of the
    // close call back into this object.
    ~RecordDialog();
    RecordDialog(const RecordDialog&) = delete;
    RecordDialog& operator=(const RecordDialog&) = delete;

    // Builds both pages for the device's language, rootNode hidden, the record page in front.
    void init();
    // closed false, Game::dialogOpen set, the panel grows in; the encyclopedia stays on the page
    // last seen. Counts "INTERSTITIAL_COUNT"; every fourth opening asks for an interstitial, which
    // never shows while ads are off.
    void show();
    // Game::dialogOpen cleared, rootNode hidden; closed and Game::recordShown stay as they are.
    void hide();
    void update();
    // The record's values and the kill portraits, from Game and the store.
    void updateRecordData();
    // The close button: the panel shrinks away, then the dialog is closed and hidden.
    void cancelBtnCallback(engine::Ref* sender);
    void twitterBtnCallback(engine::Ref* sender);
    // Both tabs: the other page comes to the front.
    void changeBatchBtnCallback(engine::Ref* sender);
    // One encyclopedia page on or back, from 10 round to 1 and from 1 to 10.
    void nextBossBtnCallback(engine::Ref* sender, bool forward);
    // A kill portrait: the encyclopedia at the portrait's type (its tag).
    void bossBtnBtnCallback(engine::Ref* sender, int index);
    void setRecordContent();
    void setMonsterContent();
    void initRecordPage();
    void initMonsterPage();
    // The game's number text, "," between groups of three.
    static std::string GetStringByComment(int64_t value);

    engine::RefPtr<engine::Node> rootNode;
    // Closed and ready to open; false from show until the close has ended.
    bool closed = true;
    // The share button was pressed; the main scene shares and clears it.
    bool shareRequest = false;
    engine::Menu* menu = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* recordPage = nullptr;
    engine::Node* monsterPage = nullptr;
    std::string recordCaptions[kRecordRows];
    std::string recordValues[kRecordRows];
    std::string monsterCaptions[kMonsterRows];
    std::string monsterNames[kTypes];
    std::string monsterDescriptions[kTypes][kDescriptionLines];
    // Shown points per 5 s.
    int64_t healRates[kTypes] = {};
    // Shown points.
    int64_t monsterHp[kTypes] = {};
    // The encyclopedia's page, the monster type 1..10.
    int32_t page = 1;
    engine::Label* recordValueLabels[kRecordRows] = {};
    engine::Label* descriptionLabels[kDescriptionLines] = {};
    // Registration number, HP, heal rate.
    engine::Label* monsterValueLabels[kMonsterRows] = {};
    engine::Label* nameLabel = nullptr;
    engine::Label* killDateLabels[kKills] = {};
    engine::Label* killTimeLabels[kKills] = {};
    engine::Sprite* monsterPictures[kTypes] = {};
    // Its size also places the encyclopedia's tab, page buttons and name.
    engine::Sprite* recordWindow = nullptr;
    engine::Sprite* monsterWindow = nullptr;
    engine::Sprite* noRecordPicture = nullptr;
    engine::MenuItemImage* killButtons[kKills] = {};
    int32_t monsterFontSize = 0;
    int32_t killFontSize = 0;
    int32_t recordFontSize = 0;

private:
    int64_t storedCount(const char* key);
    std::string warTime();
    int32_t killedType(int32_t monster);
    void showKill(int32_t index, int32_t monster);
    void setKillVisible(int32_t index, bool visible);
    // The record is rebuilt every frame while the dialog is open: a damaged value is told once per
    // opening rather than sixty times a second.
    void reportOnce(const std::string& what, const std::string& line);

    DialogFrame frame_;
    std::set<std::string> reported_;
};

/*
 * Builds a four-cell table, answers its questions as data source, and refreshes the numbers in
 * cells that already exist. init takes a snapshot of the finished to-do items and creates the
 * table; cell heights, kinds and pictures are all worked out from that snapshot, so it may change
 * only together with a reload. The status cell leaves its labels in statusLabels, where update
 * writes new values without touching the table. init has to run before show, hide, update or
 * setTouchEnable, which use rootNode or tableView unchecked.
 */
#include "game/screens/RecordNode.h"

#include <ctime>

#include "engine/base/Clock.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/common/NumberText.h"
#include "game/screens/GameShare.h"
#include "game/screens/ZOrders.h"
#include "game/services/DataManager.h"
#include "game/services/LocaleManager.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kCellPicture = "5.fevertime/ef_yel.png";
constexpr const char* kAppCellPicture = "5.fevertime/ef_yel_sp.png";
constexpr const char* kTitleBand = "5.fevertime/ef_ora.png";
constexpr const char* kStartDateKey = "SAVE_START_GAME_TIME";
// Counted from 1 like the status rows, so the start date's label is statusLabels[2].
constexpr int kStartDateRow = 3;
constexpr int kItemsPerRow = 3;
// How far each cell stretches its background picture: the spacer, the status panel, the to-do
// items (by their rows: this is for none) and the app panel.
constexpr float kCellScales[RecordNode::kCells] = {0.5f, 7.5f, 0.9f, 5.0f};

float pictureHeight(const char* file) {
    return engine::Sprite::create(file)->getContentSize().height;
}

}  // namespace

RecordNode::~RecordNode() {
    // No table means init never ran, so there is nothing to detach or stop.
    if (!tableView) return;
    // The table can outlive this object through rootNode and would otherwise go on asking a
    // destroyed data source for cells.
    tableView->setDataSource(nullptr);
    tableView->setDelegate(nullptr);
    // Without a director no frame runs, and asking for one would make a new one.
    if (engine::Director::hasInstance()) rootNode->cleanup();
}

void RecordNode::init() {
    // Comes before the table is made, because cell sizes and kinds are computed from this
    // snapshot.
    takeFinishedItems();
    rootNode = engine::Node::create();
    const Size screen = Game::SCREEN_SIZE;
    tableView = engine::TableView::create(this, Size(screen.width, screen.height - 364));
    tableView->setDelegate(this);
    tableView->setAnchorPoint(Vec2(0.5f, 0.5f));
    tableView->setPosition(0, 302);
    tableView->setDirection(engine::ScrollView::Direction::VERTICAL);
    tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setBounceable(false);
    rootNode->addChild(tableView, 0);
    // Gives show an offset to return to even if no reload ever happens.
    savedOffset = tableView->getContentOffset();
}

void RecordNode::show() {
    tableView->setContentOffset(savedOffset, false);
    rootNode->setVisible(true);
}

void RecordNode::hide() {
    rootNode->setVisible(false);
}

void RecordNode::setTouchEnable(bool enable) {
    if (tableView->isTouchEnabled() != enable) tableView->setTouchEnabled(enable);
}

void RecordNode::update(float) {
    const int64_t* values = Game::getInstance()->myPageValues;
    // Row 3 is left out because it holds the start date, which addStatus sets when it builds the
    // cell.
    const std::pair<int, int64_t> shown[] = {{1, values[2]}, {4, values[1]}, {5, values[0]}};
    for (const auto& [row, value] : shown) {
        // A label is null until the table has built the status cell for the first time.
        if (statusLabels[row - 1]) statusLabels[row - 1]->setString(getStringByComment(value));
    }
    changeRecordImage();
}

void RecordNode::changeRecordImage() {
    Game& game = *Game::getInstance();
    if (!game.myPageReload) return;
    // The snapshot is renewed before the reload, since the table sizes and builds its cells from
    // it. The offset is read after, because a different number of item rows changes the height of
    // the content.
    takeFinishedItems();
    tableView->reloadData();
    savedOffset = tableView->getContentOffset();
    game.myPageReload = false;
}

void RecordNode::LineBtnCallback(engine::Ref*) {
    setGameShareInfo(LocaleManager::getInstance()->getString("IMAGE_SHARE", ""), false);
}

void RecordNode::TwitterBtnCallback(engine::Ref* sender) {
    LineBtnCallback(sender);
}

void RecordNode::FacebookbtnCallback(engine::Ref* sender) {
    LineBtnCallback(sender);
}

// The separator must be a character the status labels can draw: their character map begins at '-',
// and '/' follows it in ASCII, while ',' comes before it.
std::string RecordNode::getStringByComment(int64_t value) {
    return groupedNumberText(value, "/");
}

// Asks for every item in one pass, so the to-do cell's height, kind and pictures agree with each
// other even if an item is finished before the next reload.
void RecordNode::takeFinishedItems() {
    finishedCount_ = 0;
    for (int i = 0; i < todo_items::kCount; ++i) {
        finished_[i] = todo_items::isFinished(i);
        finishedCount_ += finished_[i] ? 1 : 0;
    }
}

// --- the table's cells ----------------------------------------------------------------------------

int RecordNode::numberOfCellsInTableView(engine::TableView*) {
    return kCells;
}

float RecordNode::cellScale(int idx) const {
    if (idx == 2 && finishedCount_ > 0) {
        // Rounds up to whole rows of three: 7 items give 6 / 3 + 1 = 3 rows and a scale of 3 * 2.7
        // + 1.8 = 9.9. With no items the formula would still give one row, so that case takes the
        // 0.9 from kCellScales instead.
        const int rows = (finishedCount_ - 1) / kItemsPerRow + 1;
        return static_cast<float>(rows) * 2.7f + 1.8f;
    }
    return idx >= 0 && idx < kCells ? kCellScales[idx] : 0.0f;
}

Size RecordNode::tableCellSizeForIndex(engine::TableView*, int idx) {
    return {Game::SCREEN_SIZE.width, pictureHeight(kCellPicture) * cellScale(idx)};
}

std::string RecordNode::cellKind(int idx) const {
    if (idx != 2) return engine::formatString("my-page cell %d", idx);
    // A to-do cell shows one set of finished items; after a reload a kept one may show another.
    std::string kind = "my-page to-do ";
    // One digit per item, so finishing a single item already gives a new kind and with it a
    // freshly built cell.
    for (bool finished : finished_)
        kind += finished ? '1' : '0';
    return kind;
}

engine::TableViewCell* RecordNode::tableCellAtIndex(engine::TableView* table, int idx) {
    const std::string kind = cellKind(idx);
    // A kept cell of the same kind already holds the same pictures.
    if (engine::TableViewCell* kept = table->dequeueCell(kind)) return kept;
    engine::TableViewCell* cell = engine::TableViewCell::create(kind);
    const float centreX = Game::SCREEN_CENTER.x;
    auto* background = engine::Sprite::create(idx == 3 ? kAppCellPicture : kCellPicture);
    background->setScaleY(cellScale(idx));
    const float height = background->getContentSize().height * cellScale(idx);
    background->setPosition(centreX, height / 2);
    cell->addChild(background, 0);
    if (idx == 1) addStatus(cell, height);
    if (idx == 2) addFinishedItems(cell, height);
    if (idx == 3) addTitle(cell, height, "4.mypage/obj_titile_samehere_app.png", 1);
    return cell;
}

float RecordNode::addTitle(engine::Node* cell, float height, const char* title, int titleZ) {
    auto* band = engine::Sprite::create(kTitleBand);
    band->setScaleY(0.5f);
    // The band is drawn at half its height, so its centre lies a quarter of the full height below
    // the cell's top edge: a band 80 high covers 40 and sits 20 down.
    const float y = height - band->getContentSize().height / 4;
    band->setPosition(Game::SCREEN_CENTER.x, y);
    cell->addChild(band);
    auto* picture = engine::Sprite::create(title);
    picture->setPosition(Game::SCREEN_CENTER.x, y);
    cell->addChild(picture, titleZ);
    return y;
}

void RecordNode::addStatus(engine::Node* cell, float height) {
    const float centreX = Game::SCREEN_CENTER.x;
    addTitle(cell, height, "4.mypage/obj_titile_states.png", 0);
    auto* frame = engine::Sprite::create("4.mypage/obj_frame_states.png");
    frame->setPosition(centreX, 225);
    cell->addChild(frame);
    for (int row = 1; row <= kStatusRows; ++row) {
        const float y = 360.0f - 38.0f * static_cast<float>(row - 1);
        auto* caption = engine::Sprite::create(engine::formatString("4.mypage/obj_tx_%d.png", row));
        caption->setAnchorPoint(Vec2(0, 0.5f));
        caption->setPosition(centreX - 235, y);
        cell->addChild(caption);
        engine::Label* label = engine::Label::createWithCharMap("4.mypage/tx_states.png", 14, 20, '-');
        label->setString("0");
        // Anchored at the right edge, so longer numbers grow to the left and their ends stay
        // aligned.
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(centreX + (row == kStartDateRow ? 245 : 215), y);
        cell->addChild(label);
        statusLabels[row - 1] = label;
    }
    statusLabels[kStartDateRow - 1]->setString(startDate());

    // Each button's callback captures this, which is why the destructor has to stop the tree under
    // rootNode.
    auto button = [this](const char* picture, void (RecordNode::*handler)(engine::Ref*), float x) {
        auto* item = engine::MenuItemImage::create(
            picture, picture, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        item->setPosition(x, 110);
        return item;
    };
    auto* menu = engine::Menu::create(
        button("4.mypage/btn_share_twitter.png", &RecordNode::TwitterBtnCallback, centreX - 150),
        button("4.mypage/btn_share_facebook.png", &RecordNode::FacebookbtnCallback, centreX),
        button("4.mypage/btn_share_line.png", &RecordNode::LineBtnCallback, centreX + 150));
    menu->setPosition(0, 0);
    cell->addChild(menu, kZMyPageShareMenu);
}

void RecordNode::addFinishedItems(engine::Node* cell, float height) {
    const float titleY = addTitle(cell, height, "4.mypage/obj_titile_todolist_finish.png", 1);
    int placed = 0;
    for (int item = 1; item <= todo_items::kCount; ++item) {
        if (!finished_[item - 1]) continue;
        auto* picture =
            engine::Sprite::create(engine::formatString("3.todolist/obj_todo_image_%d.png", item));
        // placed counts only the finished items, so unfinished ones leave no gaps in the grid. The
        // fifth picture has placed 4: row 1, column 1, horizontally at the screen centre.
        const float row = static_cast<float>(placed / kItemsPerRow);
        const float column = static_cast<float>(placed % kItemsPerRow);
        picture->setPosition(Game::SCREEN_CENTER.x - 180 + 180 * column,
                             titleY - 150 - row * (picture->getContentSize().height + 10));
        cell->addChild(picture, 1);
        ++placed;
    }
}

// The first call that finds nothing stored saves the present time; later calls return that text
// unchanged.
std::string RecordNode::startDate() {
    DataManager& data = *DataManager::getInstance();
    std::string stored = data.loadData(kStartDateKey, "");
    if (!stored.empty()) return stored;
    const std::tm now = engine::Clock::localTime(engine::Clock::now());
    const int month = now.tm_mon + 1;
    // Each two-digit field is printed as tens and units to keep its leading zero: tm_mon 2 is
    // month 3 and becomes 0 and 3. The separators '-', ';' and '.' are not before '-' in ASCII,
    // where the label's character map begins.
    stored = engine::formatString("%d-%d%d-%d%d;%d%d.%d%d.%d%d", now.tm_year + 1900, month / 10, month % 10,
                                  now.tm_mday / 10, now.tm_mday % 10, now.tm_hour / 10, now.tm_hour % 10,
                                  now.tm_min / 10, now.tm_min % 10, now.tm_sec / 10, now.tm_sec % 10);
    data.saveData(kStartDateKey, stored);
    return stored;
}

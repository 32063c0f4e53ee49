#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scrollview/TableView.h"
#include "engine/text/Label.h"
#include "game/screens/TodoItems.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The my-page: a vertical table of four cells: a spacer, the status panel (five values, the
// start date among them, and three share buttons), the pictures of the finished to-do items, and
// the app panel. No scene builds one: a holder calls init, adds rootNode to its scene and calls
// update every frame. The to-do cell shows the items finished when the table last loaded; raising
// Game::myPageReload loads it again. Main thread only.
class RecordNode : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kCells = 4;
    static constexpr int kStatusRows = 5;

    RecordNode() = default;
    // The holder may keep rootNode: everything below it stops, as the buttons and the table call
    // back into this object.
    ~RecordNode() override;
    RecordNode(const RecordNode&) = delete;
    RecordNode& operator=(const RecordNode&) = delete;

    void init();
    // Back at the offset of the last load, and visible.
    void show();
    void hide();
    void setTouchEnable(bool enable);
    // Status rows 1, 4 and 5 show Game::myPageValues[2], [1] and [0]; then a pending reload.
    void update(float dt);
    // When Game::myPageReload is raised: the table loads again, its offset is kept for show, and
    // the request is cleared.
    void changeRecordImage();
    // All three hand the game's share text and image to the share sheet, which stays closed.
    void LineBtnCallback(engine::Ref* sender);
    void TwitterBtnCallback(engine::Ref* sender);
    void FacebookbtnCallback(engine::Ref* sender);
    // The digits with "/" between groups of three: 1234567 gives "1/234/567".
    static std::string getStringByComment(int64_t value);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    engine::RefPtr<engine::Node> rootNode;
    engine::Vec2 savedOffset;
    engine::TableView* tableView = nullptr;
    // Held: the status cell may be out of sight, or made anew, when update writes to them.
    engine::RefPtr<engine::Label> statusLabels[kStatusRows];

private:
    // The finished to-do items as the table last loaded them.
    void takeFinishedItems();
    std::string cellKind(int idx) const;
    // How far the cell's background stretches its picture.
    float cellScale(int idx) const;
    // The orange band along the top of a panel with its title on it; gives the title's height.
    static float addTitle(engine::Node* cell, float height, const char* title, int titleZ);
    void addStatus(engine::Node* cell, float height);
    void addFinishedItems(engine::Node* cell, float height);
    static std::string startDate();

    bool finished_[todo_items::kCount] = {};
    int finishedCount_ = 0;
};

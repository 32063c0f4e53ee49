#pragma once

#include <memory>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/scrollview/TableView.h"
#include "game/screens/RecordNode.h"
#include "game/screens/TodoItems.h"
#include "game/services/StoredValues.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {

// The my-page on a scene of its own, built once the game has loaded an empty store (so the first
// launch's start date is stored). The table shows the first cells at its top, y 898.
template <typename Fixture>
class MyPageFixture : public Fixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        Fixture::start(options);
        this->game().initData();
        restart();
    }
    void stop() override {
        page_.reset();
        Fixture::stop();
    }

    // Exactly these to-do items (1..26) finished in the store.
    static void setFinished(const std::vector<int>& items) {
        for (int index = 0; index < todo_items::kCount; ++index) {
            bool finished = std::find(items.begin(), items.end(), index + 1) != items.end();
            Fixture::data().saveData(indexedKey("TODO_ITEM_FINISHED", index), finished);
        }
    }
    // A new page on a new scene, one frame on.
    void restart() {
        page_.reset();
        auto* scene = engine::Scene::create();
        this->driver().runScene(scene);
        page_ = std::make_unique<RecordNode>();
        page_->init();
        scene->addChild(page_->rootNode.get());
        this->step();
    }
    void destroyPage() { page_.reset(); }

    RecordNode& page() const { return *page_; }
    engine::TableViewCell* cell(int idx) const { return page_->tableView->cellAtIndex(idx); }
    engine::TableViewCell* todoCell() const { return cell(2); }
    // The view's top that far down the content.
    void scrollToDepth(float depth) {
        engine::TableView& table = *page_->tableView;
        table.setContentOffset(engine::Vec2(0, table.minContainerOffset().y + depth));
    }
    void scrollToToDo() { scrollToDepth(32 + 480); }
    // A share button, 0 to 2 from the left, of the status cell in sight.
    engine::Node* shareButton(int k) const {
        for (engine::Node* child : cell(1)->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu->getChildren().at(k);
        return nullptr;
    }
    static engine::Vec2 cornerOnScreen(const engine::Node* node) {
        return node->convertToWorldSpace(engine::Vec2::ZERO);
    }
    static engine::Vec2 centreOnScreen(const engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }

    std::unique_ptr<RecordNode> page_;
};

}  // namespace game_test

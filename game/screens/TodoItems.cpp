/*
 * Reads the finished state of the to-do items from the data store; nothing is cached, so each
 * count asks for all the items again.
 */
#include "game/screens/TodoItems.h"

#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

namespace todo_items {

bool isFinished(int index) {
    if (index < 0 || index >= kCount) return false;
    return DataManager::getInstance()->loadData(indexedKey("TODO_ITEM_FINISHED", index), false);
}

int finishedCount() {
    int count = 0;
    for (int index = 0; index < kCount; ++index)
        count += isFinished(index) ? 1 : 0;
    return count;
}

}  // namespace todo_items

#pragma once

// The to-do list's 26 items. Nothing in the game finishes one yet, so an item is finished when the
// store says so ("TODO_ITEM_FINISHED_[i]", bool, none stored: not finished); the to-do page and
// the my-page's to-do cell both ask here.
namespace todo_items {

constexpr int kCount = 26;

// Index 0..25; outside that range, not finished.
bool isFinished(int index);
// How many of the 26 are finished.
int finishedCount();

}  // namespace todo_items

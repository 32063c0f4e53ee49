#pragma once

#include "engine/core/Menu.h"
#include "engine/core/Node.h"

namespace scenario_test {

// The first item of the first menu under the node: a panel's one button.
inline engine::MenuItem* firstButtonUnder(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            if (menu->getChildrenCount() > 0) return dynamic_cast<engine::MenuItem*>(menu->getChildren()[0]);
        }
        if (engine::MenuItem* found = firstButtonUnder(child)) return found;
    }
    return nullptr;
}

}  // namespace scenario_test

#pragma once

#include <functional>
#include <string>

namespace engine::ui {

class Widget;

// Widgets made by their class name, for code that knows a widget only by the name a layout gives.
// The table is the process's, filled as classes register: it holds no state of play, so it is no
// singleton and outlives the test driver's forgetting them.
namespace ObjectFactory {

using Creator = std::function<Widget*()>;

// Registering a name again replaces its creator.
void registerType(const std::string& name, Creator creator);
// A new autoreleased widget, or null (logged) for a name nobody registered.
Widget* createObject(const std::string& name);

}  // namespace ObjectFactory
}  // namespace engine::ui

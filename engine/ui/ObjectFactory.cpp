/*
 * Maps class names to creator functions and runs the matching one on request, so a name must be
 * registered before it is asked for.
 */
#include "engine/ui/ObjectFactory.h"

#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"

namespace engine::ui::ObjectFactory {
namespace {

std::unordered_map<std::string, Creator>& creators() {
    // Built on first use, so static initialisers in other files can register types.
    static std::unordered_map<std::string, Creator> table;
    return table;
}

}  // namespace

void registerType(const std::string& name, Creator creator) {
    creators()[name] = std::move(creator);
}

Widget* createObject(const std::string& name) {
    auto it = creators().find(name);
    // Calling an empty std::function would throw, so it counts as unregistered.
    if (it == creators().end() || !it->second) {
        log("no widget class is registered as \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second();
}

}  // namespace engine::ui::ObjectFactory

/*
 * Holds one factory pointer for the whole program, so a second registration replaces the first and
 * null brings back the fallback.
 */
#include "game/screens/MainSceneFactory.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"

namespace {

MainSceneFactory g_factory = nullptr;

}  // namespace

void setMainSceneFactory(MainSceneFactory factory) {
    g_factory = factory;
}

engine::Scene* makeMainScene() {
    if (g_factory) return g_factory();
    engine::log("screens: no main scene is registered; an empty scene stands in");
    return engine::Scene::create();
}

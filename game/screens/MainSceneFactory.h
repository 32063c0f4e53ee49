#pragma once

namespace engine {
class Scene;
}  // namespace engine

// The scene the opening story leads to. The main scene sits above the screens, so the application
// object registers how to make it at start; the screens only ask for it.
using MainSceneFactory = engine::Scene* (*)();
void setMainSceneFactory(MainSceneFactory factory);
// A new main scene; without a factory, an empty scene and a log line, so the game never stops on
// a missing scene.
engine::Scene* makeMainScene();

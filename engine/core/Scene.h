#pragma once

#include "engine/core/Node.h"

namespace engine {

// The root of what the director shows. Fills the window; its anchor does not move it.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-window container, usually the content of a scene.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/Renderer.h"

namespace engine::testing {

// Keeps every quad of the last frame, for tests that check what the scene graph hands over.
class RecordingRenderer : public Renderer {
public:
    void beginFrame(const Color4B&, const FrameArea&) override { quads.clear(); }
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
    void endFrame() override {}
    std::vector<Quad> quads;
};

}  // namespace engine::testing

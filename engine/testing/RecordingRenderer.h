#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Renderer.h"

namespace engine::testing {

// Keeps every quad of the last frame and the calls it made, in order, for tests that check what
// the scene graph hands over: "quad" (or the name given to its colour), "mask 0.5" or
// "mask 0.5 inverted", "content", "end".
class RecordingRenderer : public Renderer {
public:
    void beginFrame(const Color4B&, const FrameArea&) override {
        quads.clear();
        calls.clear();
    }
    void drawQuad(const Quad& quad) override {
        quads.push_back(quad);
        calls.push_back(nameOf(quad.color));
    }
    void endFrame() override {}
    void beginClipMask(float threshold, bool inverted) override {
        calls.push_back("mask " + std::to_string(threshold).substr(0, 3) + (inverted ? " inverted" : ""));
    }
    void beginClipContent() override { calls.push_back("content"); }
    void endClip() override { calls.push_back("end"); }

    // Quads of this colour are written down by the name.
    void nameColour(const Color4B& colour, std::string name) {
        colourNames_.emplace_back(colour, std::move(name));
    }

    std::vector<Quad> quads;
    std::vector<std::string> calls;

private:
    std::string nameOf(const Color4B& colour) const {
        for (const auto& [named, name] : colourNames_)
            if (named == colour) return name;
        return "quad";
    }

    std::vector<std::pair<Color4B, std::string>> colourNames_;
};

}  // namespace engine::testing

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SurfaceHeadless.h"
#include "engine/testing/LogCapture.h"

namespace game_test {

// A pixel of a read-back frame at a design point (y up); transparent black off the picture.
inline engine::Color4B pixelAt(const engine::Image& image, float x, float y) {
    const int column = static_cast<int>(x);
    const int row = image.height - 1 - static_cast<int>(y);
    if (column < 0 || column >= image.width || row < 0 || row >= image.height) return {0, 0, 0, 0};
    std::size_t i = (static_cast<std::size_t>(row) * image.width + column) * 4;
    if (i + 3 >= image.pixels.size()) return {0, 0, 0, 0};
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

// Each channel within 3 of the colour: the placeholders' flat fills survive the renderer so.
inline bool near(const engine::Color4B& actual, int r, int g, int b) {
    return std::abs(actual.r - r) <= 3 && std::abs(actual.g - g) <= 3 && std::abs(actual.b - b) <= 3;
}

// A game fixture drawing through the GL renderer on a headless 640 x 960 surface; the test is
// skipped where there is no headless OpenGL ES.
template <typename Fixture>
class Rendered : public Fixture {
protected:
    void SetUp() override {
        engine::testing::LogCapture why;
        auto surface = engine::HeadlessSurface::create(640, 960);
        if (!surface) GTEST_SKIP() << "no headless OpenGL ES here";
        this->start({});
        auto renderer = engine::GLRenderer::create(std::move(surface));
        ASSERT_NE(renderer, nullptr);
        renderer_ = renderer.get();
        this->driver().director()->setRenderer(std::move(renderer));
    }

    // The last frame drawn, also written under the build folder for a person to look at; a test
    // whose frame cannot be read or written fails, and reads only transparent black from it.
    engine::Image capture(const std::string& fileName) {
        engine::Image frame;
        const std::string path = std::string(IDLE_BINARY_DIR) + "/" + fileName;
        EXPECT_TRUE(renderer_->readPixels(640, 960, frame));
        EXPECT_TRUE(engine::writePng(path, frame));
        std::cout << "screenshot: " << path << "\n";
        return frame;
    }

    engine::GLRenderer* renderer_ = nullptr;
};

}  // namespace game_test

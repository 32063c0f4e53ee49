#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "BasesTestSupport.h"
#include "engine/core/Sprite.h"
#include "engine/image/Image.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SurfaceHeadless.h"

namespace {

engine::Color4B pixelAt(const engine::Image& image, float x, float y) {
    std::size_t i = (static_cast<std::size_t>(image.height - 1 - static_cast<int>(y)) * image.width +
                     static_cast<int>(x)) *
                    4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

bool near(const engine::Color4B& actual, int r, int g, int b) {
    return std::abs(actual.r - r) <= 3 && std::abs(actual.g - g) <= 3 && std::abs(actual.b - b) <= 3;
}

// Rows 1 and 2 of the battlefield, drawn headless through the GL renderer:
// row 1 with twelve bases, row 2 burning two seconds after a fireball's hit. The picture is
// written under the build folder for a person to look at.
class BasesScreenshot : public bases_test::BasesTest {
protected:
    void SetUp() override {
        engine::testing::LogCapture why;
        auto surface = engine::HeadlessSurface::create(640, 960);
        if (!surface) GTEST_SKIP() << "no headless OpenGL ES here";
        start({});
        auto renderer = engine::GLRenderer::create(std::move(surface));
        ASSERT_NE(renderer, nullptr);
        renderer_ = renderer.get();
        driver().director()->setRenderer(std::move(renderer));
    }

    engine::GLRenderer* renderer_ = nullptr;
};

TEST_F(BasesScreenshot, ARowWithBasesAndABurningRow) {
    game().enableLevel = 3;
    game().baseLevel[1] = 12;
    game().baseLevel[2] = 5;
    game().score = 500000;
    buildField();
    // Scrolled as the battle view would be to have both rows and the fire above them in view.
    layer()->setPositionY(-300);
    game().categoryDisabled[2] = true;
    stepSeconds(2);

    engine::Image frame;
    ASSERT_TRUE(renderer_->readPixels(640, 960, frame));
    const std::string path = std::string(IDLE_BINARY_DIR) + "/bases_rows.png";
    ASSERT_TRUE(engine::writePng(path, frame));
    std::cout << "screenshot: " << path << "\n";

    auto onScreen = [](engine::Node* node) { return node->convertToWorldSpaceAR(engine::Vec2::ZERO); };
    const engine::Vec2 base = onScreen(row(1).bases[0]);
    EXPECT_TRUE(near(pixelAt(frame, base.x - 18, base.y - 18), 0x8F, 0xA0, 0xB4)) << "row 1's first base";
    const engine::Vec2 banner = onScreen(row(2).damagedBanner);
    EXPECT_TRUE(near(pixelAt(frame, banner.x - 140, banner.y), 0xC0, 0x20, 0x20)) << "row 2's damaged banner";
    EXPECT_EQ(row(2).GetEnableForward(), 0);
}

}  // namespace

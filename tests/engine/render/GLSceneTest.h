#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "PixelTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SurfaceHeadless.h"
#include "engine/testing/Driver.h"

namespace render_test {

// A headless director drawing through the GL renderer into a frame of the given size. Skips the
// test, saying why, where no GL can be had.
class GLSceneTest : public ::testing::Test {
protected:
    void SetUp() override { open({640, 960}); }

    void open(const engine::Size& frame, engine::TexturePacking packing = engine::TexturePacking::Atlas) {
        driver_.reset();
        LogCapture why;
        auto surface =
            engine::HeadlessSurface::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
        if (!surface) {
            GTEST_SKIP() << "no headless OpenGL ES here: " << (why.lines().empty() ? "" : why.lines().back());
        }
        engine::testing::DriverOptions options;
        options.frameSize = frame;
        driver_ = std::make_unique<engine::testing::Driver>(options);
        auto renderer = engine::GLRenderer::create(std::move(surface), packing);
        ASSERT_NE(renderer, nullptr) << (why.lines().empty() ? "" : why.lines().back());
        renderer_ = renderer.get();
        driver_->director()->setRenderer(std::move(renderer));
        driver_->director()->setClearColor(kBlack);
    }

    engine::testing::Driver& driver() { return *driver_; }
    engine::GLRenderer& renderer() { return *renderer_; }

    // Runs `scene` for one frame and reads the whole frame back.
    engine::Image draw(engine::Scene* scene) {
        driver_->runScene(scene);
        return readFrame();
    }
    // One more frame of the running scene.
    engine::Image redraw() {
        driver_->step();
        return readFrame();
    }
    engine::Image readFrame() {
        engine::Image image;
        EXPECT_TRUE(renderer_->readPixels(renderer_->getSurface().getWidth(),
                                          renderer_->getSurface().getHeight(), image));
        return image;
    }

private:
    std::unique_ptr<engine::testing::Driver> driver_;
    engine::GLRenderer* renderer_ = nullptr;
};

}  // namespace render_test

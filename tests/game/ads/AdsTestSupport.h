#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/image/Image.h"
#include "engine/net/HttpClient.h"
#include "game/ads/AdsManager.h"
#include "tests/game/JvmDriverFixture.h"

namespace ads_test {

// An ad facility's test: the recording bridge in the suite's JVM, a running scene, a server on
// 127.0.0.1 whose host is the maker's web domain, and the links the game asked to open.
class AdsFixture : public game_test::JvmDriverFixture {
protected:
    void SetUp() override {
        JvmDriverFixture::SetUp();
        if (IsSkipped()) return;
        setenv("IDLEBATTLE_ADS_WEB_DOMAIN", "127.0.0.1", 1);
        engine::Application::setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::Application::setOpenURLHandler(nullptr);
        unsetenv("IDLEBATTLE_ADS_WEB_DOMAIN");
        JvmDriverFixture::TearDown();
    }
    void start(const engine::testing::DriverOptions& options) override {
        JvmDriverFixture::start(options);
        scene = engine::Scene::create();
        driver().runScene(scene.get());
    }

    static AdsManager& ads() { return *AdsManager::getInstance(); }
    // Frames until every request sent, and every one its answer sent, has been answered.
    bool settle() {
        return driver().stepUntil([] { return engine::HttpClient::getInstance()->inFlight() == 0; });
    }

    // How often the server was asked for the path.
    int asked(const std::string& path) const {
        int count = 0;
        for (const std::string& seen : server.paths())
            count += seen == path ? 1 : 0;
        return count;
    }

    LocalHttpServer server;
    engine::RefPtr<engine::Scene> scene;
    std::vector<std::string> opened;
};

}  // namespace ads_test

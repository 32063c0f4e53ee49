#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/image/Image.h"
#include "engine/testing/LogCapture.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace render_test {

using engine::Color4B;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

using engine::testing::LogCapture;

// Channels within `tolerance`: blending rounds differently from one rasteriser to the next.
inline ::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

// The pixel at (x, y) counted from the bottom-left, of an image stored top row first.
inline Color4B pixelAt(const engine::Image& image, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

// `rows` top first, each a list of colours filling equal-width columns; every row and column
// stretched to `width` x `height`.
inline engine::Image blocks(int width, int height, const std::vector<std::vector<Color4B>>& rows) {
    engine::Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        const auto& row = rows[static_cast<std::size_t>(y * static_cast<int>(rows.size()) / height)];
        for (int x = 0; x < width; ++x) {
            const Color4B& c = row[static_cast<std::size_t>(x * static_cast<int>(row.size()) / width)];
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return image;
}

inline engine::Texture2D* solidTexture(int width, int height, const Color4B& color) {
    return engine::Texture2D::createWithImage(blocks(width, height, {{color}}));
}

// A sprite of one colour filling `rect` (anchored at its bottom-left corner).
inline engine::Sprite* colourRect(const engine::Rect& rect, const Color4B& color) {
    auto* sprite = engine::Sprite::create();
    sprite->setTextureRect({0, 0, rect.size.width, rect.size.height});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(rect.origin);
    sprite->setColor({color.r, color.g, color.b});
    sprite->setOpacity(color.a);
    return sprite;
}

}  // namespace render_test

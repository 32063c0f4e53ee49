#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using engine::testing::LogCapture;

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "image_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename());
        return names;
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> readBytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

// Every pixel differs and alpha runs from clear to opaque, so any channel swap, row flip or
// premultiplication shows up.
Image gradient(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<uint8_t>(x * 40));
            image.pixels.push_back(static_cast<uint8_t>(y * 60));
            image.pixels.push_back(static_cast<uint8_t>(200 - x * 10 - y));
            image.pixels.push_back(static_cast<uint8_t>((x + y * width) * 255 / (width * height - 1)));
        }
    }
    return image;
}

// Flat 8x8 blocks line up with JPEG's own blocks, so the lossy round trip stays close.
Image blocks() {
    const uint8_t colors[4][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {230, 230, 60}};
    Image image{16, 16, {}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t* c = colors[(y / 8) * 2 + x / 8];
            image.pixels.insert(image.pixels.end(), {c[0], c[1], c[2], 128});
        }
    }
    return image;
}

TEST_F(ImageFiles, PngRoundTripIsExactInMemoryAndOnDisk) {
    Image original = gradient(5, 3);
    std::vector<uint8_t> encoded = encodePng(original);
    ASSERT_FALSE(encoded.empty());
    Image decoded;
    ASSERT_TRUE(decodeImage(encoded.data(), encoded.size(), decoded));
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.pixels, original.pixels);

    ASSERT_TRUE(writePng(path("round.png"), original));
    EXPECT_EQ(readBytes("round.png"), encoded);
    Image loaded;
    ASSERT_TRUE(loadImageFile(path("round.png"), loaded));
    EXPECT_EQ(loaded.pixels, original.pixels);
    EXPECT_EQ(entries(), std::vector<std::string>{"round.png"});
}

TEST_F(ImageFiles, JpegRoundTripIsCloseAndOpaque) {
    Image original = blocks();
    ASSERT_TRUE(writeJpeg(path("round.jpg"), original, 95));
    EXPECT_EQ(readBytes("round.jpg"), encodeJpeg(original, 95));
    Image loaded;
    ASSERT_TRUE(loadImageFile(path("round.jpg"), loaded));
    ASSERT_EQ(loaded.width, 16);
    ASSERT_EQ(loaded.height, 16);
    ASSERT_EQ(loaded.pixels.size(), original.pixels.size());
    for (size_t i = 0; i < loaded.pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(loaded.pixels[i + c], original.pixels[i + c], 12) << "byte " << i + c;
        }
        EXPECT_EQ(loaded.pixels[i + 3], 255);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"round.jpg"});
}

TEST_F(ImageFiles, WritesReplaceAnExistingFileWhole) {
    ASSERT_TRUE(writePng(path("same.png"), gradient(8, 8)));
    ASSERT_TRUE(writePng(path("same.png"), gradient(2, 2)));
    int width = 0, height = 0;
    ASSERT_TRUE(readImageSize(path("same.png"), width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(ImageFiles, SizeComesFromTheHeaderAlone) {
    ASSERT_TRUE(writePng(path("full.png"), gradient(7, 5)));
    ASSERT_TRUE(writeJpeg(path("full.jpg"), blocks(), 90));
    struct Case {
        const char* source;
        size_t keep;
        int width, height;
    };
    // Cut off after the PNG's IHDR chunk and after the JPEG's frame header: nothing to decode.
    const Case cases[] = {{"full.png", 33, 7, 5}, {"full.jpg", 200, 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<uint8_t> bytes = readBytes(c.source);
        ASSERT_GT(bytes.size(), c.keep);
        bytes.resize(c.keep);
        writeBytes("header_only", bytes);
        int width = 0, height = 0;
        EXPECT_TRUE(readImageSize(path("header_only"), width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        LogCapture log;
        Image image;
        EXPECT_FALSE(loadImageFile(path("header_only"), image));
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(ImageFiles, BadInputFailsWithOneLogLineAndEmptyResult) {
    std::vector<uint8_t> png = encodePng(gradient(4, 4));
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> corrupted = png;
    for (size_t i = 40; i < corrupted.size() - 12; ++i)
        corrupted[i] ^= 0x5a;
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool sizeReadable;
    };
    const Case cases[] = {
        {"truncated", truncated, true}, {"corrupted", corrupted, true}, {"gif", gif, false},
        {"text", text, false},          {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.name, c.bytes);
        LogCapture log;
        Image fromMemory = gradient(2, 2);
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), fromMemory));
        EXPECT_EQ(fromMemory.width, 0);
        EXPECT_TRUE(fromMemory.pixels.empty());
        Image fromFile = gradient(2, 2);
        EXPECT_FALSE(loadImageFile(path(c.name), fromFile));
        EXPECT_EQ(fromFile.height, 0);
        EXPECT_TRUE(fromFile.pixels.empty());
        int width = -1, height = -1;
        EXPECT_EQ(readImageSize(path(c.name), width, height), c.sizeReadable);
        EXPECT_EQ(log.lines().size(), c.sizeReadable ? 2u : 3u);
    }

    LogCapture log;
    int width = -1, height = -1;
    Image missing = gradient(2, 2);
    EXPECT_FALSE(readImageSize(path("missing.png"), width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(loadImageFile(path("missing.png"), missing));
    EXPECT_TRUE(missing.pixels.empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("missing.png"), std::string::npos);
}

TEST_F(ImageFiles, UnwritableImagesAndPlacesFailWithALogLine) {
    Image mismatched = gradient(3, 3);
    mismatched.pixels.pop_back();
    struct Case {
        const char* name;
        Image image;
        std::string target;
    };
    const Case cases[] = {
        {"no pixels", Image{}, path("a.png")},
        {"short pixels", mismatched, path("b.png")},
        {"missing folder", gradient(2, 2), path("no/such/folder.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(writePng(c.target, c.image));
        EXPECT_FALSE(writeJpeg(c.target, c.image, 80));
        EXPECT_EQ(log.lines().size(), 2u);
    }
    LogCapture log;
    EXPECT_TRUE(encodePng(mismatched).empty());
    EXPECT_TRUE(encodeJpeg(mismatched, 80).empty());
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(entries().empty());
}

}  // namespace

/*
 * Runs the placeholder tool in-process through runTool() and judges it by its exit status, its log
 * and the files it leaves. The fixture gives each of its tests a fresh directory: a test writes
 * manifest.txt there, calls run(), then loads the pictures or reads the log. A LogCapture has to
 * exist before the run whose messages are checked. The last two tests use no fixture and read the
 * artworks directory of the source tree instead.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/testing/LogCapture.h"
#include "tools/placeholders/PlaceholderTool.h"

namespace fs = std::filesystem;

namespace {

using engine::testing::LogCapture;

// Channels are ints so that differences can go negative and the border colour can be computed
// without wrapping.
struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Sums the differences of red, green and blue, from 0 to 765 (black against white). Alpha is left
// out, so tests that care compare it separately.
int distance(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class Placeholders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "placeholders_test_XXXXXX").string();
        // mkdtemp() replaces the six X in place, so it needs the string's own writable buffer; the
        // finished name is then taken over as root_.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the tool runs.
    void writeManifest(const std::string& text) const { std::ofstream(root_ / "manifest.txt") << text; }
    // Takes the arguments by value because it adds the directory as the last one; the tables of
    // cases stay unchanged.
    int run(std::vector<std::string> args) const {
        args.push_back(root_.string());
        return placeholders::runTool(args);
    }
    engine::Image load(const std::string& path) const {
        engine::Image image;
        // Does not stop the test when loading fails, so callers assert the size before they read
        // pixels.
        EXPECT_TRUE(engine::loadImageFile((root_ / path).string(), image)) << path;
        return image;
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), root_));
        }
        return found;
    }

    fs::path root_;
};

TEST_F(Placeholders, APictureNoStyleRuleMatchesHasItsSizeFillBorderAndACentredContrastingLabel) {
    struct Case {
        const char* path;
        int width, height;
        Rgba fill;
        Rgba ink;
        int tolerance;  // JPEG is lossy
    };
    // The ink is the one of black and white that contrasts with the fill: #336699 has a brightness
    // of 92 of 255 and gets white, #E0E0A0 has 216 and gets black.
    const Case cases[] = {
        {"menu/big button.png", 120, 50, {0x33, 0x66, 0x99, 255}, {255, 255, 255, 255}, 0},
        {"images/pale.jpg", 90, 60, {0xE0, 0xE0, 0xA0, 255}, {0, 0, 0, 255}, 12},
        {"UI/tall.png", 20, 70, {0xC0, 0x40, 0x40, 0x80}, {255, 255, 255, 255}, 0},
    };
    writeManifest(
        "menu/big button.png | 120 x 50 | #336699 | OK\n"
        "images/pale.jpg | 90 x 60 | #E0E0A0 | hi\n"
        "UI/tall.png | 20 x 70 | #C0404080 | T\n");
    LogCapture log;
    ASSERT_EQ(run({}), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Image image = load(c.path);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);

        // Three quarters of the fill in whole numbers, with its alpha kept: #336699 (51, 102, 153)
        // gives 38, 76, 114.
        Rgba border{c.fill.r * 3 / 4, c.fill.g * 3 / 4, c.fill.b * 3 / 4, c.fill.a};
        for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, c.height / 2}, {c.width / 2, c.height - 1}}) {
            // The tolerance is per channel and distance() adds up three of them, hence the factor
            // 3.
            EXPECT_LE(distance(pixelAt(image, x, y), border), 3 * c.tolerance) << x << "," << y;
            EXPECT_EQ(pixelAt(image, x, y).a, c.fill.a);
        }

        // The label's ink: whatever inside the border is far from the fill.
        int x0 = c.width, y0 = c.height, x1 = -1, y1 = -1, closest = 1000;
        // Leaves out the one-pixel border, which can look like ink: on the pale picture it is 56 +
        // 56 + 40 = 152 away from the fill, just over the threshold of 150.
        for (int y = 1; y < c.height - 1; ++y) {
            for (int x = 1; x < c.width - 1; ++x) {
                Rgba p = pixelAt(image, x, y);
                if (distance(p, c.fill) < 150) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                // The box takes in softened edge pixels too, so it is the closest pixel that has
                // to show the true ink colour.
                closest = std::min(closest, distance(p, c.ink));
            }
        }
        ASSERT_GE(x1, 0) << "no label drawn";
        EXPECT_LE(closest, 3 * c.tolerance);
        EXPECT_NEAR(x0, c.width - 1 - x1, 1);
        EXPECT_NEAR(y0, c.height - 1 - y1, 1);
        EXPECT_GE(x0, 2);
        EXPECT_GE(y0, 2);

        // Halfway between the left edge and the ink. As x0 is expected to be at least 2, this is
        // column 1 or further in, past the border.
        Rgba middleOfGap = pixelAt(image, x0 / 2, c.height / 2);
        EXPECT_LE(distance(middleOfGap, c.fill), 3 * c.tolerance);
        EXPECT_EQ(middleOfGap.a, c.fill.a);
    }
}

TEST_F(Placeholders, CharmapDrawsEachCharacterInItsOwnCellOnOneBaseline) {
    // Five characters for 64 / 16 by 38 / 19 = 8 cells. The blank at index 1 and the three cells
    // left over must stay clear.
    const std::string chars = "1 7-8";
    writeManifest("fonts/n.png | 64 x 38 | #FFD700 | charmap 16x19 " + chars + "\n");
    LogCapture log;
    ASSERT_EQ(run({}), 0);
    engine::Image image = load("fonts/n.png");
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 38);

    std::vector<int> bottoms;
    std::vector<std::vector<int>> cellAlpha;
    for (int cell = 0; cell < 8; ++cell) {
        SCOPED_TRACE(cell);
        // Cells run along the rows: cell 4, the '8', starts at (0, 19).
        int left = (cell % 4) * 16, top = (cell / 4) * 19;
        int inked = 0, bottom = -1;
        std::vector<int> alpha;
        for (int y = 0; y < 19; ++y) {
            for (int x = 0; x < 16; ++x) {
                Rgba p = pixelAt(image, left + x, top + y);
                // Clear pixels must carry the colour as well, so glyphs differ in alpha alone and
                // scaling the picture cannot draw another colour into their edges.
                EXPECT_EQ(p.r, 0xFF);
                EXPECT_EQ(p.g, 0xD7);
                EXPECT_EQ(p.b, 0x00);
                alpha.push_back(p.a);
                if (p.a == 0) continue;
                ++inked;
                // Rows are visited from top to bottom, so this ends as the lowest inked row, or
                // stays -1 for an empty cell.
                bottom = y;
                EXPECT_TRUE(x >= 1 && x <= 14 && y >= 1 && y <= 17)
                    << "ink at the cell's edge " << x << "," << y;
            }
        }
        bool drawn = cell < static_cast<int>(chars.size()) && chars[cell] != ' ';
        EXPECT_EQ(inked > 0, drawn);
        bottoms.push_back(bottom);
        cellAlpha.push_back(alpha);
    }
    EXPECT_EQ(bottoms[0], bottoms[2]);  // '1' and '7'
    EXPECT_EQ(bottoms[0], bottoms[4]);  // and '8'
    EXPECT_LT(bottoms[3], bottoms[0]);  // '-' sits above the baseline
    EXPECT_NE(cellAlpha[0], cellAlpha[2]);
    EXPECT_NE(cellAlpha[2], cellAlpha[4]);
}

TEST_F(Placeholders, CheckListsEveryPictureThatDiffersFromTheManifest) {
    const std::string manifest =
        "style f.png | plate\n"
        "a.png | 10 x 10 | #102030 | a\n"
        "sub dir/b.png | 10 x 10 | #102030 | b\n"
        "c.jpg | 20 x 20 | #102030 | c\n"
        "d.png | 10 x 10 | #102030 | d\n"
        "e.jpg | 20 x 20 | #102030 | e\n"
        "label.jpg | 40 x 20 | #102030 | ab\n"
        "same.png | 10 x 10 | #102030 | ok\n"
        "f.png | 40 x 20 | #102030 | f\n";
    writeManifest(manifest);
    {
        // The scope ends this capture before the one below begins. The check right after
        // generating must find nothing, JPEGs included, or the differences found later would prove
        // little.
        LogCapture log;
        ASSERT_EQ(run({}), 0);
        EXPECT_EQ(run({"--check"}), 0);
    }

    fs::remove(root_ / "a.png");
    // 10 x 10 pixels of four bytes make the 400. Written as b.png it has the listed size but the
    // wrong format; as c.jpg it has the right format but the wrong size.
    engine::Image small{10, 10, std::vector<uint8_t>(400, 200)};
    ASSERT_TRUE(engine::writeJpeg((root_ / "sub dir/b.png").string(), small, 90));
    ASSERT_TRUE(engine::writeJpeg((root_ / "c.jpg").string(), small, 90));
    std::string changed = manifest;
    // Seven characters are replaced, just the colour in front of the label. For the PNG a single
    // step of blue must be noticed, while the JPEG gets a clearly different colour; the two edits
    // after that change one letter of a label and a style's kind.
    changed.replace(changed.find("#102030 | d"), 7, "#102031");
    changed.replace(changed.find("#102030 | e"), 7, "#405060");
    changed.replace(changed.find("| ab"), 4, "| ac");
    changed.replace(changed.find("| plate"), 7, "| panel");
    writeManifest(changed);

    LogCapture log;
    EXPECT_EQ(run({"--check"}), 1);
    EXPECT_TRUE(log.saw("a.png: missing"));
    EXPECT_TRUE(log.saw("sub dir/b.png: is a JPEG, listed as PNG"));
    EXPECT_TRUE(log.saw("c.jpg: is 10 x 10, listed as 20 x 20"));
    EXPECT_TRUE(log.saw("d.png: pixels differ"));
    EXPECT_TRUE(log.saw("e.jpg: pixels differ"));
    EXPECT_TRUE(log.saw("label.jpg: pixels differ"));
    EXPECT_TRUE(log.saw("f.png: pixels differ")) << "its kind changed";
    EXPECT_FALSE(log.saw("same.png"));
    // Seven pictures were disturbed and only same.png was left alone.
    EXPECT_TRUE(log.saw("7 of 8 pictures differ"));
}

TEST_F(Placeholders, BadManifestOrArgumentsWriteNothing) {
    struct Case {
        const char* name;
        const char* manifest;  // null: no manifest at all
        std::vector<std::string> args;
        int status;
        const char* logged;
    };
    // A faulty or missing manifest gives status 1, a wrong option status 2. In the first case
    // ok.png is valid, yet it must not be written because another line is bad.
    const Case cases[] = {
        {"malformed line",
         "ok.png | 4 x 4 | #000000 | x\nbad.png | 4 by 4 | #000000 | x\n",
         {},
         1,
         "manifest.txt:2: size"},
        {"malformed line on check", "bad.png | 4 x 4 | #00 | x\n", {"--check"}, 1, "manifest.txt:1: colour"},
        {"no manifest", nullptr, {}, 1, "cannot read"},
        {"unknown option", "ok.png | 4 x 4 | #000000 | x\n", {"--force"}, 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the manifest of the previous case, which the one without a manifest would
        // otherwise find. Removing a file that does not exist is no error, so the first round
        // passes too.
        fs::remove(root_ / "manifest.txt");
        if (c.manifest) writeManifest(c.manifest);
        LogCapture log;
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_TRUE(log.saw(c.logged));
        // The manifest itself is the only file allowed, so a single picture written raises the
        // count.
        EXPECT_EQ(files().size(), c.manifest ? 1u : 0u);
    }
}

TEST(CommittedArtworks, MatchTheManifest) {
    EXPECT_EQ(placeholders::runTool({"--check", IDLE_SOURCE_DIR "/artworks"}), 0);
}

TEST(CommittedArtworks, HoldTheImageTheShareSheetIsGiven) {
    for (const char* document : {"localized_en.json", "localized_ja.json"}) {
        std::ifstream in(std::string(IDLE_SOURCE_DIR "/artworks/") + document);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string key = "\"IMAGE_SHARE\": \"";
        std::size_t at = text.find(key);
        // Also catches a document that could not be opened, since its text is then empty.
        ASSERT_NE(at, std::string::npos) << document;
        at += key.size();
        // Takes the value up to its closing quote; the result is a path relative to the artworks
        // directory.
        std::string image = text.substr(at, text.find('"', at) - at);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(IDLE_SOURCE_DIR "/artworks/") + image))
            << image << " named in " << document;
    }
}

}  // namespace

/*
 * Checks PNG and JPEG encoding, decoding and header reading, both in memory and through files.
 * Generated images go through encode and decode and are compared with what went in, damaged or odd
 * byte strings have to be refused, and stored fixtures are compared with known pixels. Tests that
 * write get their own temporary folder from the ImageFiles fixture, while the ImageFixtures tests
 * only read from the source tree. LogCapture counts messages throughout: a failing call is
 * expected to log exactly one line and a successful one none.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, and afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "image_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Lets a test show that a write leaves its target and nothing else in the folder. Directory
    // order is unspecified, so callers compare a single name, a count or emptiness.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename());
        return names;
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        // The stream is flushed and closed when it goes out of scope at the end of this method, so
        // a reader called next sees all the bytes.
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> readBytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

std::string fixture(const std::string& name) {
    // The pieces are joined as adjacent string literals, so the macro has to expand to a literal
    // and not to a variable.
    return IDLE_SOURCE_DIR "/tests/engine/image/fixtures/" + name;
}

std::vector<uint8_t> fixtureBytes(const std::string& name) {
    // A file that cannot be opened gives an empty vector and no error here. It shows up later,
    // when decoding fails.
    std::ifstream in(fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The most address space this process ever held: a reservation counts even if never touched,
// which is how a decoder trusting a declared length shows.
size_t peakAddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmPeak:", 0) == 0) {
            size_t kilobytes = 0;
            // Dropping the seven characters of the label leaves the padding, the number and its
            // unit. Reading a number skips the blanks and stops before the unit, so a value of
            // 2048 becomes 2048 * 1024 = 2097152 bytes.
            std::istringstream(line.substr(7)) >> kilobytes;
            return kilobytes * 1024;
        }
    }
    // Zero means that no figure was found. The caller asserts a value above zero, so that it does
    // not go on to compare zero with zero.
    return 0;
}

// Every pixel differs and alpha runs from clear to opaque, so any channel swap, row flip or
// premultiplication shows up.
Image gradient(int width, int height) {
    // Needs at least two pixels, because the alpha step divides by the pixel count less one.
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Past x = 6 the product no longer fits a byte and wraps: x = 7 gives 280, stored as
            // 24. That does no harm, since the tests need varied values and not a smooth ramp.
            image.pixels.push_back(static_cast<uint8_t>(x * 40));
            image.pixels.push_back(static_cast<uint8_t>(y * 60));
            image.pixels.push_back(static_cast<uint8_t>(200 - x * 10 - y));
            // For 5 by 3 the divisor is 14: the first pixel gets 0, the second 255 / 14 = 18, and
            // the last 14 * 255 / 14 = 255.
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
            // Picks the colour by quadrant. At x = 9, y = 3 the index is 0 * 2 + 1 = 1, the top
            // right colour, and at x = 3, y = 9 it is 1 * 2 + 0 = 2, the bottom left.
            const uint8_t* c = colors[(y / 8) * 2 + x / 8];
            // Alpha is half on purpose: JPEG stores none, so the round trip has to bring back 255
            // and not this 128.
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
    // The file has to hold the same bytes as the in-memory encoding, which also means that
    // encoding one image twice gives identical output.
    EXPECT_EQ(readBytes("round.png"), encoded);
    Image loaded;
    ASSERT_TRUE(loadImageFile(path("round.png"), loaded));
    EXPECT_EQ(loaded.pixels, original.pixels);
    // Only the target may remain, so a write that goes through a helper file must not leave it
    // behind.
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
    // Equal sizes are asserted first, because the loop below indexes both arrays by the same
    // offsets.
    ASSERT_EQ(loaded.pixels.size(), original.pixels.size());
    for (size_t i = 0; i < loaded.pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            // The loss is bounded per channel at 12 steps out of 255, far less than the distance
            // between the block colours, so swapped channels or misplaced blocks would still fail.
            EXPECT_NEAR(loaded.pixels[i + c], original.pixels[i + c], 12) << "byte " << i + c;
        }
        EXPECT_EQ(loaded.pixels[i + 3], 255);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"round.jpg"});
}

TEST_F(ImageFiles, WritesReplaceAnExistingFileWhole) {
    ASSERT_TRUE(writePng(path("same.png"), gradient(8, 8)));
    // The second image is smaller than the first, so the width read back tells which of the two
    // the file holds.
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
        // Makes sure that the resize below shortens the file. Otherwise it would pad with zeros or
        // leave a complete picture that decodes.
        ASSERT_GT(bytes.size(), c.keep);
        bytes.resize(c.keep);
        // Both cases reuse this name, and opening for output truncates what the earlier one wrote.
        // The name has no extension, so the format has to be told from the bytes.
        writeBytes("header_only", bytes);
        int width = 0, height = 0;
        EXPECT_TRUE(readImageSize(path("header_only"), width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Starts capturing after the size was read, so the single line counted below belongs to
        // the failed load.
        LogCapture log;
        Image image;
        EXPECT_FALSE(loadImageFile(path("header_only"), image));
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// The PNG with an ancillary chunk of `length` zero bytes after its header chunk; its CRC is wrong,
// which for an ancillary chunk only costs a warning.
std::vector<uint8_t> withAncillaryChunk(const std::vector<uint8_t>& png, uint32_t length) {
    // The signature and the header chunk take 33 bytes. The header has to stay the first chunk, so
    // the new one goes directly behind it.
    const size_t afterHeader = 33;
    // PNG lengths are big-endian. The caller's 5 << 20 is 5242880, or 0x00500000, written as 0x00,
    // 0x50, 0x00, 0x00.
    std::vector<uint8_t> chunk = {static_cast<uint8_t>(length >> 24),
                                  static_cast<uint8_t>(length >> 16),
                                  static_cast<uint8_t>(length >> 8),
                                  static_cast<uint8_t>(length),
                                  't',
                                  'E',
                                  'X',
                                  't'};
    // The 8 bytes so far are length and type. The resize adds the data and 4 more bytes for the
    // CRC, all zero.
    chunk.resize(chunk.size() + length + 4);
    std::vector<uint8_t> bytes(png.begin(), png.begin() + afterHeader);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.insert(bytes.end(), png.begin() + afterHeader, png.end());
    return bytes;
}

TEST_F(ImageFiles, BadInputFailsWithOneLogLineAndEmptyResult) {
    std::vector<uint8_t> png = encodePng(gradient(4, 4));
    // Half the file still contains the header chunk, so the size can be read although the pixels
    // cannot be decoded.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> corrupted = png;
    // The first 40 bytes stay intact, header chunk included, and so do the last 12, which are the
    // end chunk. The damage lies between them, so the size is still readable and the file still
    // ends properly.
    for (size_t i = 40; i < corrupted.size() - 12; ++i)
        corrupted[i] ^= 0x5a;
    // The scan stops short at the end marker: libjpeg would fill the rest with grey.
    std::vector<uint8_t> jpeg = encodeJpeg(blocks(), 90);
    // Cutting 40 bytes also removes the real end marker, so one is put back. The file then looks
    // finished while its scan data is incomplete.
    std::vector<uint8_t> scanCut(jpeg.begin(), jpeg.end() - 40);
    scanCut.insert(scanCut.end(), {0xFF, 0xD9});
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Whether the header alone still yields a size. It also decides how many lines the case
        // logs.
        bool sizeReadable;
    };
    const Case cases[] = {
        {"truncated", truncated, true},
        {"corrupted", corrupted, true},
        {"chunk over 4 MB", withAncillaryChunk(png, 5 << 20), true},
        {"jpeg scan cut short", scanCut, true},
        {"gif", gif, false},
        {"text", text, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the file name. None has an extension, so a readable size here
        // comes from the content.
        writeBytes(c.name, c.bytes);
        LogCapture log;
        // Starts as a filled image, so the zero size and empty pixels below prove that the failing
        // call cleared it.
        Image fromMemory = gradient(2, 2);
        // In the empty case the size is 0 and the pointer may be null, and the decoder has to
        // refuse that as it does any other bad input.
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), fromMemory));
        EXPECT_EQ(fromMemory.width, 0);
        EXPECT_TRUE(fromMemory.pixels.empty());
        Image fromFile = gradient(2, 2);
        EXPECT_FALSE(loadImageFile(path(c.name), fromFile));
        EXPECT_EQ(fromFile.height, 0);
        EXPECT_TRUE(fromFile.pixels.empty());
        int width = -1, height = -1;
        EXPECT_EQ(readImageSize(path(c.name), width, height), c.sizeReadable);
        // The two failed decodes log one line each. A failed size read adds a third, so the cases
        // without a readable header expect 3.
        EXPECT_EQ(log.lines().size(), c.sizeReadable ? 2u : 3u);
    }

    LogCapture log;
    // Both start at -1, so the zeros expected below must have been written by the failing call.
    int width = -1, height = -1;
    Image missing = gradient(2, 2);
    EXPECT_FALSE(readImageSize(path("missing.png"), width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(loadImageFile(path("missing.png"), missing));
    EXPECT_TRUE(missing.pixels.empty());
    // Asserted, because the next check indexes the first line. That line comes from the size read
    // and has to name the file.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("missing.png"), std::string::npos);
}

TEST_F(ImageFiles, UnwritableImagesAndPlacesFailWithALogLine) {
    Image mismatched = gradient(3, 3);
    // A 3 by 3 image needs 36 bytes and now has 35, so its pixels no longer match its declared
    // size.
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
        // The PNG and the JPEG attempt each fail with one line, whether the image or the place is
        // at fault.
        EXPECT_EQ(log.lines().size(), 2u);
    }
    LogCapture log;
    EXPECT_TRUE(encodePng(mismatched).empty());
    EXPECT_TRUE(encodeJpeg(mismatched, 80).empty());
    EXPECT_EQ(log.lines().size(), 2u);
    // Refused writes must not leave an empty or partial file behind, and the in-memory encoders
    // touch no file at all.
    EXPECT_TRUE(entries().empty());
}

struct GoodFile {
    const char* name;
    int width, height;
    std::vector<uint8_t> pixels;
    int tolerance;  // per channel; JPEG is lossy
};

// Four flat 8x8 blocks, top left, top right, bottom left, bottom right, as the JPEG fixtures hold.
std::vector<uint8_t> blockPixels(const std::vector<std::vector<uint8_t>>& colors) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::vector<uint8_t>& c = colors[static_cast<size_t>((y / 8) * 2 + x / 8)];
            // Alpha is opaque here, unlike in the generated blocks, since these are the pixels
            // expected after decoding.
            pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
        }
    }
    return pixels;
}

TEST(ImageFixtures, EveryKindOfPngAndJpegDecodesToStraightRgbaTopRowFirst) {
    // Expected pixels are four bytes each, red, green, blue and alpha, with the top row first. The
    // grey PNG lists 0 and 85 for its top row and 170 and 255 below, each grey repeated over three
    // channels. The grey and alpha PNG keeps 10, 10, 10 under an alpha of 0, which premultiplied
    // output would have turned to zero.
    const GoodFile files[] = {
        {"png_gray.png", 2, 2, {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}, 0},
        {"png_gray_alpha.png", 2, 1, {10, 10, 10, 0, 200, 200, 200, 128}, 0},
        {"png_palette.png", 3, 1, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255}, 0},
        {"png_rgb.png", 2, 1, {1, 2, 3, 255, 250, 251, 252, 255}, 0},
        {"png_rgba.png", 2, 2, {10, 20, 30, 0, 40, 50, 60, 200, 70, 80, 90, 255, 100, 110, 120, 1}, 0},
        {"png_rgba16.png", 2, 1, {0x12, 0xAB, 0xFF, 0x80, 0x00, 0x01, 0x7F, 0xFF}, 0},
        {"png_rgb_interlaced.png",
         3,
         3,
         {0, 0,   7,   255, 100, 0,   7, 255, 200, 0,   7,   255, 0, 100, 7,   255, 100, 100,
          7, 255, 200, 100, 7,   255, 0, 200, 7,   255, 100, 200, 7, 255, 200, 200, 7,   255},
         0},
        {"jpeg_gray.jpg", 16, 16, blockPixels({{20, 20, 20}, {90, 90, 90}, {160, 160, 160}, {230, 230, 230}}),
         3},
        {"jpeg_rgb.jpg", 16, 16, blockPixels({{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {230, 230, 60}}),
         3},
        // Stored the way Adobe writes CMYK, ink inverted; the bottom left block is half black.
        {"jpeg_cmyk.jpg", 16, 16,
         blockPixels({{200, 40, 40}, {40, 200, 40}, {128, 128, 128}, {230, 230, 60}}), 3},
    };
    for (const GoodFile& file : files) {
        SCOPED_TRACE(file.name);
        LogCapture log;
        int width = 0, height = 0;
        EXPECT_TRUE(readImageSize(fixture(file.name), width, height));
        EXPECT_EQ(width, file.width);
        EXPECT_EQ(height, file.height);
        std::vector<uint8_t> bytes = fixtureBytes(file.name);
        Image fromMemory, fromFile;
        ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), fromMemory));
        ASSERT_TRUE(loadImageFile(fixture(file.name), fromFile));
        // Both ways of decoding have to agree to the byte even for JPEG. The tolerance applies
        // only against the listed pixels.
        EXPECT_EQ(fromFile.pixels, fromMemory.pixels);
        EXPECT_EQ(fromMemory.width, file.width);
        EXPECT_EQ(fromMemory.height, file.height);
        // A wrong size ends the test here, before the loop could index past the decoded pixels.
        ASSERT_EQ(fromMemory.pixels.size(), file.pixels.size());
        for (size_t i = 0; i < file.pixels.size(); ++i)
            EXPECT_NEAR(fromMemory.pixels[i], file.pixels[i], file.tolerance) << "byte " << i;
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(ImageFixtures, PicturesOver8192ASideAreRefused) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // The two PNG files sit on either side of the limit: a side of 8192 is still accepted and 8193
    // is not. The JPEG tests the height as well as the other format.
    const Case cases[] = {
        {"png_8192_wide.png", true}, {"png_8193_wide.png", false}, {"jpeg_8193_tall.jpg", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        int width = -1, height = -1;
        EXPECT_EQ(readImageSize(fixture(c.name), width, height), c.accepted);
        EXPECT_EQ(width, c.accepted ? 8192 : 0);
        std::vector<uint8_t> bytes = fixtureBytes(c.name);
        Image image;
        EXPECT_EQ(decodeImage(bytes.data(), bytes.size(), image), c.accepted);
        // The accepted picture is a single row, so it decodes to 8192 * 4 = 32768 bytes.
        EXPECT_EQ(image.pixels.size(), c.accepted ? 8192u * 4 : 0u);
        // A refused picture logs twice, once for the size read and once for the decode.
        EXPECT_EQ(log.lines().size(), c.accepted ? 0u : 2u);
    }
}

// Files that broke the decoder: each is refused with one line per call and an empty result, and
// without reserving memory for what it merely declares.
TEST(ImageFixtures, DamagedFilesAreRefusedWithOneLogLineEach) {
    struct Case {
        const char* name;
        bool sizeReadable;
    };
    const Case cases[] = {
        {"jpeg_huffman_counts_over_256.jpg", false},  // code counts overflowing the Huffman table
        {"png_idat_of_2_gb.png", true},               // an image-data chunk declaring about 2 GB
        {"png_empty_first_idat.png", true},           // an empty first image-data chunk
        {"jpeg_cut_in_frame_header.jpg", false},      // cut after the width, before the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = fixtureBytes(c.name);
        Image fromMemory = gradient(2, 2), fromFile = gradient(2, 2);
        // Taken after the fixture bytes and the two images are in memory, so what these needed is
        // already in the figure. The peak never falls, so the later subtraction cannot wrap below
        // zero.
        size_t peakBefore = peakAddressSpace();
        ASSERT_GT(peakBefore, 0u);
        LogCapture log;
        int width = -1, height = -1;
        EXPECT_EQ(readImageSize(fixture(c.name), width, height), c.sizeReadable);
        // The two fixtures with a readable size are 224 wide, and a failed read has to replace the
        // -1 with 0.
        EXPECT_EQ(width, c.sizeReadable ? 224 : 0);
        EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), fromMemory));
        EXPECT_FALSE(loadImageFile(fixture(c.name), fromFile));
        EXPECT_TRUE(fromMemory.pixels.empty());
        EXPECT_TRUE(fromFile.pixels.empty());
        EXPECT_EQ(fromFile.width, 0);
        EXPECT_EQ(log.lines().size(), c.sizeReadable ? 2u : 3u);
        // The limit is 64 MB, or 67108864 bytes: ample for refusing these files, but far below the
        // roughly 2 GB that one of them declares.
        EXPECT_LT(peakAddressSpace() - peakBefore, size_t{64} << 20);
    }
}

}  // namespace

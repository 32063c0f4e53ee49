/*
 * Writes the placeholder pictures listed in a manifest, or with --check compares them with the
 * files on disk and changes nothing. runTool reads the arguments and the manifest, then passes the
 * entries to generate or check. Both get their pixels from renderPlaceholder, so a check measures
 * the files against what generating would write now. The result is 0 for success, 1 for a bad
 * manifest or a failed or differing picture, and 2 for bad arguments.
 */
#include "tools/placeholders/PlaceholderTool.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "tools/placeholders/Manifest.h"
#include "tools/placeholders/Placeholder.h"

namespace placeholders {
namespace {

namespace fs = std::filesystem;

// Used both for writing and for the reference in pixelsMatch; with two different values, freshly
// written files could fail the check.
constexpr int kJpegQuality = 90;
// Mean difference per channel, on 0..255, below which a JPEG still matches.
constexpr double kJpegTolerance = 0.25;

const char* typeName(FileType type) {
    return type == FileType::Png ? "PNG" : "JPEG";
}

// Goes by the first bytes, not the extension, so a PNG saved under a .jpg name is noticed. Three
// bytes are enough for the JPEG test; in a file that short head[3] stays 0 and the PNG test fails.
std::optional<FileType> sniffType(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[4] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() < 3) return std::nullopt;
    if (head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') return FileType::Png;
    if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return FileType::Jpeg;
    return std::nullopt;
}

// One bad line makes this false, after all errors are logged, so runTool never works from part of
// a manifest.
bool readManifest(const fs::path& file, Manifest& manifest) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::log("make_placeholders: cannot read %s", file.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    manifest = parseManifest(text.str());
    for (const ManifestError& error : manifest.errors) {
        engine::log("make_placeholders: %s:%d: %s", file.c_str(), error.line, error.message.c_str());
    }
    return manifest.errors.empty();
}

// `actual` must already have the entry's width and height, because its pixels are indexed by the
// reference's size. A PNG must match in every byte, alpha included.
bool pixelsMatch(const Entry& entry, const engine::Image& actual) {
    engine::Image expected = renderPlaceholder(entry);
    if (entry.type == FileType::Png) return actual.pixels == expected.pixels;
    // JPEG is compared with what encoding the expected picture gives now, so only a real change
    // of colour or label counts, not the loss itself or a small change in the encoder.
    std::vector<uint8_t> encoded = engine::encodeJpeg(expected, kJpegQuality);
    engine::Image reference;
    if (!engine::decodeImage(encoded.data(), encoded.size(), reference)) return false;
    double difference = 0;
    for (size_t i = 0; i < reference.pixels.size(); i += 4) {
        // Skips the fourth channel, as JPEG stores no alpha. The bytes are promoted to int before
        // the subtraction, so a negative difference does not wrap.
        for (size_t c = 0; c < 3; ++c)
            difference += std::abs(actual.pixels[i + c] - reference.pixels[i + c]);
    }
    // A 10 x 10 picture has 300 channel values, so a summed difference of up to 75 still passes.
    return difference / (3.0 * entry.width * entry.height) <= kJpegTolerance;
}

// Empty when the file on disk is what the entry describes; otherwise what differs.
std::string difference(const fs::path& root, const Entry& entry) {
    // The tests run from cheap to costly, and each relies on those before it; the size test in
    // particular must come before pixelsMatch. The texts are worded to follow the path in check's
    // log line.
    fs::path file = root / entry.path;
    std::error_code error;
    // With an error code passed in, a file that cannot be examined counts as missing instead of
    // throwing.
    if (!fs::is_regular_file(file, error)) return "missing";
    std::optional<FileType> type = sniffType(file);
    if (!type) return "is neither PNG nor JPEG";
    if (*type != entry.type)
        return std::string("is a ") + typeName(*type) + ", listed as " + typeName(entry.type);
    engine::Image actual;
    if (!engine::loadImageFile(file.string(), actual)) return "cannot be decoded";
    if (actual.width != entry.width || actual.height != entry.height) {
        return "is " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + ", listed as " +
               std::to_string(entry.width) + " x " + std::to_string(entry.height);
    }
    if (!pixelsMatch(entry, actual)) return "pixels differ from its colour, label and kind";
    return {};
}

int check(const fs::path& root, const Manifest& manifest) {
    int differing = 0;
    for (const Entry& entry : manifest.entries) {
        std::string what = difference(root, entry);
        if (what.empty()) continue;
        ++differing;
        engine::log("make_placeholders: %s: %s", entry.path.c_str(), what.c_str());
    }
    if (differing > 0) {
        engine::log(
            "make_placeholders: %d of %zu pictures differ from the manifest; build the placeholders "
            "target to regenerate them",
            differing, manifest.entries.size());
        return 1;
    }
    return 0;
}

// A failed picture is counted and the loop goes on, so one bad folder does not hold back the rest.
// Existing files are rewritten without being compared first.
int generate(const fs::path& root, const Manifest& manifest) {
    int failed = 0;
    for (const Entry& entry : manifest.entries) {
        fs::path file = root / entry.path;
        std::error_code error;
        // A folder that already exists is not an error here.
        fs::create_directories(file.parent_path(), error);
        if (error) {
            engine::log("make_placeholders: cannot create %s: %s", file.parent_path().c_str(),
                        error.message().c_str());
            ++failed;
            continue;
        }
        engine::Image image = renderPlaceholder(entry);
        bool written = entry.type == FileType::Png ? engine::writePng(file.string(), image)
                                                   : engine::writeJpeg(file.string(), image, kJpegQuality);
        if (!written) ++failed;
    }
    if (failed > 0) {
        engine::log("make_placeholders: %d of %zu pictures could not be written", failed,
                    manifest.entries.size());
        return 1;
    }
    engine::log("make_placeholders: wrote %zu pictures under %s", manifest.entries.size(), root.c_str());
    return 0;
}

}  // namespace

int runTool(const std::vector<std::string>& args) {
    bool checkOnly = false;
    std::optional<fs::path> root;
    for (const std::string& arg : args) {
        if (arg == "--check") {
            checkOnly = true;
        } else if (!arg.empty() && arg[0] != '-' && !root) {
            root = arg;
        } else {
            engine::log(
                "make_placeholders: unexpected argument '%s'; usage: make_placeholders [--check] "
                "[ARTWORKS_DIR]",
                arg.c_str());
            return 2;
        }
    }
    fs::path folder = root.value_or("artworks");
    Manifest manifest;
    if (!readManifest(folder / "manifest.txt", manifest)) return 1;
    return checkOnly ? check(folder, manifest) : generate(folder, manifest);
}

}  // namespace placeholders

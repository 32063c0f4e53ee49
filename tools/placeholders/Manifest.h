#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The list of pictures the game loads, as artworks/manifest.txt describes them (its header
// comment documents the line format).
namespace placeholders {

enum class FileType { Png, Jpeg };

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A bitmap-number glyph sheet: `chars` fill cells of cellWidth x cellHeight, left to right,
// top to bottom.
struct Charmap {
    int cellWidth = 0;
    int cellHeight = 0;
    std::string chars;
};

struct Entry {
    int line = 0;
    std::string path;  // relative to the artworks folder, '/'-separated, spaces allowed
    FileType type = FileType::Png;
    int width = 0;
    int height = 0;
    Color color;
    std::string label;
    std::optional<Charmap> charmap;
};

struct ManifestError {
    int line = 0;
    std::string message;
};

struct Manifest {
    std::vector<Entry> entries;
    std::vector<ManifestError> errors;  // one per malformed line; entries holds only good lines
};

Manifest parseManifest(const std::string& text);

}  // namespace placeholders

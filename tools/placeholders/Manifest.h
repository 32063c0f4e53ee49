#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The list of pictures the game loads, as artworks/manifest.txt describes them (its header
// comment documents the line format).
namespace placeholders {

enum class FileType { Png, Jpeg };

// How a picture is drawn, chosen by the manifest's style rules. Flat, the old look, is what a
// picture no rule matches gets.
enum class Kind {
    Flat,
    // Backgrounds and large surfaces: opaque wherever the colour is.
    Fill,
    Surface,
    Stripes,
    Bricks,
    Gradient,
    Bar,
    Hazard,
    // Rounded, so transparent at their corners.
    Panel,
    Sign,
    Plate,
    // Shapes on nothing.
    Text,
    Glow,
    Shadow,
    Ring,
    Beam,
    Monster,
    Soldier,
    Hero,
    Base,
    Fireball,
    Rocket,
    God,
    Assistant,
    Key,
    Finger,
};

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
    Kind kind = Kind::Flat;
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

#pragma once

#include <string>

namespace engine {

// A font file as fontconfig names it: the path and the face inside it (collections hold several).
struct FontLocation {
    std::string path;
    int index = 0;
    bool empty() const { return path.empty(); }
};

// fontconfig's best match for a family ("DejaVu Sans", "Arial", "sans"), optionally for a language
// ("ja"). An unknown family gets the default face; the location is empty only when fontconfig
// knows no fonts at all (logged). Answers are remembered for the process.
FontLocation matchFont(const std::string& family, const std::string& language = "");

}  // namespace engine

#pragma once

#include <string>
#include <vector>

namespace placeholders {

// make_placeholders [--check] [ARTWORKS_DIR]
// Reads ARTWORKS_DIR/manifest.txt (ARTWORKS_DIR defaults to "artworks") and writes every picture
// it lists under ARTWORKS_DIR, or with --check only compares what is there against it. Returns
// the process exit status: 0 when everything was written or matches, 1 otherwise, 2 for bad usage.
int runTool(const std::vector<std::string>& args);

}  // namespace placeholders

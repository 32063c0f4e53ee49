#pragma once

#include "engine/image/Image.h"
#include "tools/placeholders/Manifest.h"

namespace placeholders {

// The picture an entry stands for, exactly and always the same for the same entry.
// A plain entry is a flat fill with a slightly darker one-pixel border and its label centred in
// black or white, whichever reads better. A charmap is transparent with each character drawn in
// the entry's colour, centred in its cell, all at one scale so digits share a baseline.
engine::Image renderPlaceholder(const Entry& entry);

}  // namespace placeholders

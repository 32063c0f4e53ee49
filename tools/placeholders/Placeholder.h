#pragma once

#include "engine/image/Image.h"
#include "tools/placeholders/Manifest.h"

namespace placeholders {

// The picture an entry stands for, exactly and always the same for the same entry, drawn as its
// kind says. A charmap is transparent with each character drawn in the entry's colour.
engine::Image renderPlaceholder(const Entry& entry);

}  // namespace placeholders

#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Of the bound texture, magnifying and minifying alike.
inline void setTextureFilter(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Every texture the renderer makes samples linearly (a batch that lays texels one for one onto pixels
// reads the nearest, which is the same texel) and clamps at its edges; nothing repeats.
inline void setTextureParameters() {
    setTextureFilter(GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine

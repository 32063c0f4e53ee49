/*
 * Compiles and links the two GL programs that quads draw with from one pair of shader sources, a
 * define in front of the fragment source choosing the masking kind. A successful build() comes
 * first, then use() makes the program current, and setThreshold() follows on the masking kind. GL
 * keeps uniform values per program, so each object remembers what it last sent and skips uploads
 * that would change nothing.
 */
#include "engine/render/GLQuadProgram.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Positions scale by u_projection.xy and shift by zw into clip space: with a scale of 2/800 and an
// offset of -1, x = 0 lands on -1 and x = 800 on 1.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

// Both kinds compute the colour alike, so a mask marks exactly where its quads would paint.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
#ifdef MASKING
uniform float u_threshold;
#endif
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
#ifdef MASKING
    if (color.a <= u_threshold) discard;
#endif
    gl_FragColor = color;
}
)";

GLuint compile(GLenum type, const char* prefix, const char* source) {
    GLuint shader = glCreateShader(type);
    // The prefix goes first, so its define is seen before the source's ifdef lines.
    const char* parts[] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log("GL renderer: the %s shader does not compile: %s",
            type == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLQuadProgram::~GLQuadProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GLQuadProgram::build(Kind kind) {
    const char* prefix = kind == Kind::Masking ? "#define MASKING\n" : "";
    GLuint vertexShader = compile(GL_VERTEX_SHADER, "", kVertexShader);
    GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, prefix, kFragmentShader);
    // Both shaders are compiled before either is checked, so one run logs the errors of both; the
    // one that did compile is deleted here.
    if (!vertexShader || !fragmentShader) {
        if (vertexShader) glDeleteShader(vertexShader);
        if (fragmentShader) glDeleteShader(fragmentShader);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader);
    glAttachShader(program_, fragmentShader);
    // Attribute locations take effect only at the next link, so they are bound before it.
    glBindAttribLocation(program_, kPositionAttribute, "a_position");
    glBindAttribLocation(program_, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program_, kColorAttribute, "a_color");
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char message[512] = {};
        glGetProgramInfoLog(program_, sizeof message, nullptr, message);
        log("GL renderer: the shaders do not link: %s", message);
        return false;
    }
    glUseProgram(program_);
    projectionLocation_ = glGetUniformLocation(program_, "u_projection");
    // Stays -1 for the painting kind, whose preprocessed source has no such uniform.
    thresholdLocation_ = glGetUniformLocation(program_, "u_threshold");
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    return true;
}

void GLQuadProgram::use(const float (&projection)[4]) {
    glUseProgram(program_);
    if (projectionSet_ && std::equal(std::begin(projection), std::end(projection), projection_)) return;
    std::copy(std::begin(projection), std::end(projection), projection_);
    projectionSet_ = true;
    glUniform4f(projectionLocation_, projection[0], projection[1], projection[2], projection[3]);
}

// glUniform1f writes to the current program, so use() must have been called on this object last.
void GLQuadProgram::setThreshold(float threshold) {
    if (thresholdSet_ && threshold == threshold_) return;
    threshold_ = threshold;
    thresholdSet_ = true;
    glUniform1f(thresholdLocation_, threshold);
}

}  // namespace engine

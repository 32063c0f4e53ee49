#pragma once

namespace engine {

// A GL program that quads draw with. Painting has no alpha test: a fragment shader that may discard
// costs every fragment (a software rasteriser leaves its fast paths, a GPU its early depth and
// hidden-surface removal), and only a clip mask's quads ever need one. Marking a mask discards
// fragments at or below the threshold. Needs a current GL context for its whole life.
class GLQuadProgram {
public:
    enum class Kind { Painting, Masking };
    // Where the vertex attributes are bound, the same in every program.
    static constexpr unsigned kPositionAttribute = 0;
    static constexpr unsigned kTexCoordAttribute = 1;
    static constexpr unsigned kColorAttribute = 2;

    GLQuadProgram() = default;
    ~GLQuadProgram();
    GLQuadProgram(const GLQuadProgram&) = delete;
    GLQuadProgram& operator=(const GLQuadProgram&) = delete;

    // False, with a log line, when this GL cannot compile or link it.
    bool build(Kind kind);
    // Makes it current with this projection: x and y scale, then x and y offset.
    void use(const float (&projection)[4]);
    // Masking only: fragments at or below this alpha mark nothing.
    void setThreshold(float threshold);

private:
    unsigned program_ = 0;
    int projectionLocation_ = -1;
    int thresholdLocation_ = -1;
    float projection_[4] = {0, 0, 0, 0};
    bool projectionSet_ = false;
    float threshold_ = 0;
    bool thresholdSet_ = false;
};

}  // namespace engine

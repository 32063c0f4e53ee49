#pragma once

#include <optional>
#include <vector>

namespace engine {

// Rectangles packed into one page on shelves: bands across the page, each as high as the rectangle
// that opened it. Bands stack downwards, so a page can start short and grow as it fills. A rectangle goes on
// the lowest-waste shelf with room, so pictures of one height share a band. Freed space goes back to its
// shelf; a shelf left empty merges with its empty neighbours and can be cut again to a new height, so a page
// takes new pictures where old ones were.
class ShelfPacker {
public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit ShelfPacker(int size) : ShelfPacker(size, size) {}
    ShelfPacker(int width, int height);

    // Null when the page has no room for it.
    std::optional<Box> allocate(int width, int height);
    // `box` must be one that allocate gave and not yet released.
    void release(const Box& box);
    // Makes the page taller; the boxes placed stay where they are.
    void grow(int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Span {
        int x = 0, width = 0;
    };
    struct Shelf {
        int y = 0, height = 0;
        std::vector<Span> free;  // by x, never touching
        int boxes = 0;
    };

    std::optional<Box> place(Shelf& shelf, int width, int height);
    static const Span* spanFor(const Shelf& shelf, int width);
    void mergeEmpty(std::size_t index);

    int width_;
    int height_;
    // Top to bottom, covering the page from y 0 down to the last shelf's end.
    std::vector<Shelf> shelves_;
};

}  // namespace engine

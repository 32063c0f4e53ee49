/*
 * Packs rectangles into a page by cutting it into horizontal bands and handing out free width from
 * them. Bands stay sorted by y with no gaps between them; the binary search in release and the
 * search for open space in allocate both depend on that. allocate chooses a band and place carves
 * the box out of it. release puts the width back and passes a band that has lost its last box to
 * mergeEmpty, so no two empty bands stay side by side.
 */
#include "engine/render/ShelfPacker.h"

#include <algorithm>

namespace engine {

ShelfPacker::ShelfPacker(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

void ShelfPacker::grow(int height) {
    height_ = std::max(height_, height);
}

const ShelfPacker::Span* ShelfPacker::spanFor(const Shelf& shelf, int width) {
    for (const Span& span : shelf.free) {
        if (span.width >= width) return &span;
    }
    return nullptr;
}

// The caller must have found a wide enough span with spanFor first, since the result of the search
// is used directly. A span used up completely is erased, so the free list holds no zero-width
// entries.
std::optional<ShelfPacker::Box> ShelfPacker::place(Shelf& shelf, int width, int height) {
    auto span =
        std::find_if(shelf.free.begin(), shelf.free.end(), [&](const Span& s) { return s.width >= width; });
    Box box{span->x, shelf.y, width, height};
    span->x += width;
    span->width -= width;
    if (span->width == 0) shelf.free.erase(span);
    ++shelf.boxes;
    return box;
}

std::optional<ShelfPacker::Box> ShelfPacker::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
    // The index shelves_.size() stands for "none found". Occupied and empty bands are ranked
    // apart, the shortest that fits winning and the upper one on a tie. A picture 20 high goes
    // straight into an occupied band up to 30 high (30 - 20 <= 20 / 2); one of 31 is only the last
    // resort.
    std::size_t used = shelves_.size(), empty = shelves_.size();
    for (std::size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& shelf = shelves_[i];
        if (shelf.height < height || !spanFor(shelf, width)) continue;
        std::size_t& best = shelf.boxes ? used : empty;
        if (best == shelves_.size() || shelf.height < shelves_[best].height) best = i;
    }
    // A band much taller than the picture wastes the strip under it: first a band near its height,
    // then an empty band cut down to it, then a new band, and only then any band with room.
    if (used < shelves_.size() && shelves_[used].height - height <= height / 2)
        return place(shelves_[used], width, height);
    if (empty < shelves_.size()) {
        Shelf& shelf = shelves_[empty];
        if (shelf.height > height) {
            // Cutting an empty band of height 64 at y 100 for a picture 20 high leaves a band at y
            // 100 and an empty one of 44 at y 120. The insert can move the vector's storage, so
            // the band is looked up again by index afterwards.
            Shelf rest{shelf.y + height, shelf.height - height, {{0, width_}}, 0};
            shelf.height = height;
            shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(empty) + 1, rest);
        }
        return place(shelves_[empty], width, height);
    }
    const int bottom = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (bottom + height <= height_) {
        shelves_.push_back(Shelf{bottom, height, {{0, width_}}, 0});
        return place(shelves_.back(), width, height);
    }
    if (used < shelves_.size()) return place(shelves_[used], width, height);
    return std::nullopt;
}

void ShelfPacker::release(const Box& box) {
    auto shelf = std::lower_bound(shelves_.begin(), shelves_.end(), box.y,
                                  [](const Shelf& s, int y) { return s.y < y; });
    if (shelf == shelves_.end() || shelf->y != box.y || shelf->boxes == 0) return;
    auto next = std::lower_bound(shelf->free.begin(), shelf->free.end(), box.x,
                                 [](const Span& s, int x) { return s.x < x; });
    next = shelf->free.insert(next, Span{box.x, box.width});
    // Joins the right neighbour before the left one, because the left merge erases the entry next
    // points at. With free spans 0..10 and 30..50, releasing 10..30 gives 10..50 and then 0..50.
    if (next + 1 != shelf->free.end() && next->x + next->width == (next + 1)->x) {
        next->width += (next + 1)->width;
        shelf->free.erase(next + 1);
    }
    if (next != shelf->free.begin() && (next - 1)->x + (next - 1)->width == next->x) {
        (next - 1)->width += next->width;
        shelf->free.erase(next);
    }
    if (--shelf->boxes == 0) mergeEmpty(static_cast<std::size_t>(shelf - shelves_.begin()));
}

void ShelfPacker::mergeEmpty(std::size_t index) {
    shelves_[index].free = {{0, width_}};
    if (index + 1 < shelves_.size() && shelves_[index + 1].boxes == 0) {
        shelves_[index].height += shelves_[index + 1].height;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }
    // The band below has already been folded in, so its height moves up too. The index follows to
    // the merged band, which the last test then looks at.
    if (index > 0 && shelves_[index - 1].boxes == 0) {
        shelves_[index - 1].height += shelves_[index].height;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(index));
        --index;
    }
    // The last band gives its height back to the open space below the shelves.
    if (index + 1 == shelves_.size()) shelves_.pop_back();
}

}  // namespace engine

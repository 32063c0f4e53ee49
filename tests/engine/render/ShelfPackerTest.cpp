/*
 * Checks how a page is divided into boxes: pictures of like height share a band, boxes stay apart
 * and inside the page, released space can be used again, and a request that does not fit gives an
 * empty optional. The tests keep the boxes allocate returns, because release wants them back.
 * expectApart is the shared check and compares each pair.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/ShelfPacker.h"

using engine::ShelfPacker;

namespace {

// Edges are half-open: a box at x 0 that is 38 wide and a neighbour at x 38 only touch, since 38 <
// 38 is false.
bool overlap(const ShelfPacker::Box& a, const ShelfPacker::Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// An ASSERT leaves only this function, so a caller that must stop too wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void expectApart(const std::vector<ShelfPacker::Box>& boxes, int size) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ShelfPacker::Box& box = boxes[i];
        ASSERT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= size && box.y + box.height <= size);
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            ASSERT_FALSE(overlap(box, boxes[j])) << i << " and " << j;
    }
}

TEST(ShelfPacker, PicturesOfOneHeightShareABand) {
    ShelfPacker packer(1000);
    for (int i = 0; i < 20; ++i) {
        auto box = packer.allocate(38, 54);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->y, 0);
        EXPECT_EQ(box->x, i * 38);
    }
    EXPECT_EQ(packer.allocate(30, 40)->y, 0) << "a little lower still fits the band";
    EXPECT_EQ(packer.allocate(30, 20)->y, 54) << "much lower opens a band of its own";
}

TEST(ShelfPacker, KeepsBoxesApartAndTakesFreedSpaceBack) {
    constexpr int kSize = 512;
    ShelfPacker packer(kSize);
    std::mt19937 random(7);
    std::vector<ShelfPacker::Box> boxes;
    for (int round = 0; round < 5; ++round) {
        // Fill the page, free every other box, and fill again.
        while (auto box = packer.allocate(static_cast<int>(random() % 60) + 1,
                                          static_cast<int>(random() % 60) + 1)) {
            boxes.push_back(*box);
        }
        ASSERT_NO_FATAL_FAILURE(expectApart(boxes, kSize));
        std::vector<ShelfPacker::Box> kept;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (i % 2) {
                packer.release(boxes[i]);
            } else {
                kept.push_back(boxes[i]);
            }
        }
        // The survivors stay allocated, so the next round has to fill the gaps between them.
        boxes = kept;
    }
    for (const ShelfPacker::Box& box : boxes)
        packer.release(box);
    EXPECT_TRUE(packer.allocate(kSize, kSize)) << "an emptied page is whole again";
}

TEST(ShelfPacker, RefusesWhatCannotFit) {
    ShelfPacker packer(100);
    EXPECT_FALSE(packer.allocate(101, 10));
    EXPECT_FALSE(packer.allocate(10, 0));
    EXPECT_TRUE(packer.allocate(100, 60));
    // 60 of the 100 rows are taken: 41 is one too many, 40 fits exactly.
    EXPECT_FALSE(packer.allocate(10, 41));
    EXPECT_TRUE(packer.allocate(10, 40));
}

TEST(ShelfPacker, AGrownPageTakesNewBandsBelowAndKeepsItsBoxes) {
    // The page is 100 wide but only 20 high, so the first box fills it until grow adds rows 20 to
    // 39.
    ShelfPacker packer(100, 20);
    std::optional<ShelfPacker::Box> first = packer.allocate(100, 20);
    ASSERT_TRUE(first);
    EXPECT_FALSE(packer.allocate(10, 10));
    packer.grow(40);
    std::optional<ShelfPacker::Box> below = packer.allocate(30, 20);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->y, 20);
    expectApart({*first, *below}, 100);
    EXPECT_FALSE(packer.allocate(10, 21)) << "no taller than the page";
}

}  // namespace

#pragma once

// What tells the nine forward-base rows apart: their panel texts, layout, spawn offset, depth
// base and repair factor. Everything else about a row is the same for all nine.
struct RowConstants {
    // 1..9, also the row's category and the index into every Game array it reads.
    int row;
    // The panel's own texts; the base dialog names the same bases in its own words.
    const char* englishName;
    const char* englishDescription;
    const char* japaneseName;
    const char* japaneseDescription;
    // x of the outline picture beyond the panel's centre plus its width.
    float outlineOffset;
    // The grid of base pictures: the first column's distance from the centre on the left (a) and
    // right (b) blocks, the column step (s), the first block row's height above the wall (e) and
    // the block row step downwards (t).
    float gridLeft;
    float gridRight;
    float columnStep;
    float firstRowHeight;
    float rowStep;
    float baseScale;
    // How far below a base picture its soldiers start.
    float spawnOffsetY;
    // z of a base picture at height 2500 on stage L is L x 250 + depthBase; 0 keeps the depth the
    // picture was built with.
    int depthBase;
    float repairFactor;
};

// n = 1..9; another n logs and gets the nearest row's.
const RowConstants& rowConstants(int n);

/*
 * Works out how far a box drops for the group blocks above it and how tall a caption line is, from
 * numbers alone. GroupGap counts the blocks above a box while a block still has a match of its own
 * in the round, and reads kGapRows once a match spans several blocks.
 */
#include "tournament/knockout/DrawSheet_Layout.h"

#include "tournament/knockout/DrawSheet_Rules.h"

#include <cmath>
#include <initializer_list>

namespace {

// Gaps of the rounds after the per-block rule: the first box of the round,
// then `step` more for each next box; or one value per box where the steps
// are uneven.
struct GapRow {
    int places;
    int block;
    int round;
    int first;
    int step;
    // When filled, this replaces first and step; boxes beyond its end get the last value.
    std::initializer_list<int> perBox;
};

const GapRow kGapRows[] = {
    {32, 16, 5, 0, 0, {}},
    {64, 32, 6, 0, 0, {}},
    {64, 16, 5, 20, 20, {}}, {64, 16, 6, 40, 0, {}},
    {128, 32, 6, 20, 40, {}}, {128, 32, 7, 20, 0, {}},
    {128, 16, 5, 0, 40, {}}, {128, 16, 6, 20, 80, {}}, {128, 16, 7, 60, 0, {}},
    {256, 32, 6, 20, 20, {}}, {256, 32, 7, 100, 20, {}}, {256, 32, 8, 80, 0, {}},
    {256, 16, 5, 0, 40, {}}, {256, 16, 6, 0, 0, {40, 80, 160, 280}}, {256, 16, 7, 80, 160, {}},
    {256, 16, 8, 160, 0, {}},
    {512, 32, 6, 20, 40, {}}, {512, 32, 7, 40, 80, {}}, {512, 32, 8, 80, 160, {}}, {512, 32, 9, 160, 0, {}},
    {512, 16, 5, 0, 40, {}}, {512, 16, 6, 20, 80, {}}, {512, 16, 7, 60, 160, {}}, {512, 16, 8, 140, 320, {}},
    {512, 16, 9, 300, 0, {}},
    {1024, 32, 6, 0, 40, {}}, {1024, 32, 7, 20, 80, {}}, {1024, 32, 8, 60, 160, {}},
    {1024, 32, 9, 140, 320, {}}, {1024, 32, 10, 300, 0, {}},
    {1024, 16, 5, 0, 40, {}}, {1024, 16, 6, 0, 80, {}}, {1024, 16, 7, 60, 160, {}},
    {1024, 16, 8, 140, 320, {}}, {1024, 16, 9, 300, 640, {}}, {1024, 16, 10, 620, 0, {}},
    {2048, 32, 6, 0, 40, {}}, {2048, 32, 7, -20, 80, {}}, {2048, 32, 8, 1180, 0, {}},
    {2048, 32, 9, 1180, 0, {}}, {2048, 32, 10, 1180, 0, {}}, {2048, 32, 11, 1180, 0, {}},
    {2048, 16, 5, 0, 40, {}}, {2048, 16, 6, 20, 80, {}}, {2048, 16, 7, 60, 160, {}},
    {2048, 16, 8, -180, 320, {}}, {2048, 16, 9, 300, 640, {}}, {2048, 16, 10, 620, 1280, {}},
    {2048, 16, 11, 1260, 0, {}},
};

} // namespace

int GroupGap(int places, int groups, int index) {
    if (places <= 16) return 0;
    const int round = RoundOfMatch(places, index);
    if (round == 0) return 0;
    // A draw of 64 with 4 groups gives 4 > 2 and so blocks of 16; with 2 groups it has blocks of
    // 32.
    const int block = groups > places / 32 ? 16 : 32;
    const int j = index - RoundFirstIndex(places, round);
    // Matches of one block in this round. For blocks of 16, round 1 has 8: boxes 0 to 7 get 0,
    // boxes 8 to 15 get 20, boxes 16 to 23 get 40. From round 5 the shift gives 0 and the table
    // decides.
    const int perBlock = block >> round;
    if (perBlock >= 1) return 20 * (j / perBlock);
    for (const GapRow& row : kGapRows) {
        if (row.places != places || row.block != block || row.round != round) continue;
        if (row.perBox.size() == 0) return row.first + row.step * j;
        const int n = static_cast<int>(row.perBox.size());
        return row.perBox.begin()[j < n ? j : n - 1];
    }
    return 0;
}

int CaptionLineHeight(const QFont& font) {
    // Qt reports -1 for the unit a font was not set in. 8 points are 10.67 pixels, times 1.15 is
    // 12.27, rounded up to 13.
    double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    if (px <= 0) px = 8 * 96.0 / 72.0;
    return static_cast<int>(std::ceil(px * 1.15));
}

/*
 * Checks how a picture with long runs of equal columns or rows is shrunk to one tile per run and
 * then drawn back at full size. bandPieces turns a span of the picture into pieces that pair
 * picture pixels with texture pixels, and the table cases pin that arithmetic down without a
 * surface. The later tests paint real surfaces, let findBands choose the runs and collapseBands
 * cut them, then look up the original pixels through the same pieces.
 */
#include "platform/engine/picture_bands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace castaway::engine {
namespace {

// The span from..to is in picture pixels with the end excluded, and the expected pieces are listed
// in the order they must come back.
struct PiecesCase {
  std::string name;
  int from;
  int to;
  bool tiled;
  std::vector<BandPiece> want;
};

class BandPiecesTest : public ::testing::TestWithParam<PiecesCase> {};

// A side of 200 pixels whose pixels 10 to 149 are one repeated: the
// texture holds 0-9, a tile of 64 of the run at 10-73, then 150-199 at
// 74-123.
TEST_P(BandPiecesTest, SplitsASpanAtTheBand) {
  const PiecesCase& c = GetParam();
  const Band band{10, 150};
  EXPECT_EQ(band.tile(), 64);
  // The run of 140 gives way to its tile: 200 - 140 + 64 = 124.
  EXPECT_EQ(band.kept(200), 124);
  BandPieces pieces;
  const std::size_t n = bandPieces(band, c.from, c.to, c.tiled, pieces);
  // Must stop the test on a mismatch, since the loop indexes the expected list up to n.
  ASSERT_EQ(n, c.want.size());
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i].from, c.want[i].from);
    EXPECT_EQ(pieces[i].to, c.want[i].to);
    EXPECT_EQ(pieces[i].texFrom, c.want[i].texFrom);
    EXPECT_EQ(pieces[i].texTo, c.want[i].texTo);
  }
}

// In tiles, pixel 80 lies 6 into the second tile, which starts at 74, so it reads texture 10 + 6 =
// 16. Stretched, the same span of 20 takes the tile's first 20 pixels, 10 to 30, and the whole run
// of 140 takes all 64.
INSTANTIATE_TEST_SUITE_P(
    Spans, BandPiecesTest,
    ::testing::Values(PiecesCase{"WholeInTiles",
                                 0,
                                 200,
                                 true,
                                 {{0, 10, 0, 10},
                                  {10, 74, 10, 74},
                                  {74, 138, 10, 74},
                                  {138, 150, 10, 22},
                                  {150, 200, 74, 124}}},
                      PiecesCase{"WholeStretched",
                                 0,
                                 200,
                                 false,
                                 {{0, 10, 0, 10}, {10, 150, 10, 74}, {150, 200, 74, 124}}},
                      PiecesCase{"BeforeTheBand", 2, 8, true, {{2, 8, 2, 8}}},
                      PiecesCase{"InsideATile", 80, 100, true, {{80, 100, 16, 36}}},
                      PiecesCase{"InsideStretched", 80, 100, false, {{80, 100, 10, 30}}},
                      PiecesCase{
                          "AcrossATileEdge", 70, 80, true, {{70, 74, 70, 74}, {74, 80, 10, 16}}},
                      PiecesCase{"AfterTheBand", 160, 170, true, {{160, 170, 84, 94}}},
                      PiecesCase{"Empty", 30, 30, true, {}}),
    [](const auto& info) { return info.param.name; });

TEST(PictureBands, ASideWithoutARunIsOnePiece) {
  BandPieces pieces;
  ASSERT_EQ(bandPieces(Band{}, 5, 80, true, pieces), 1u);
  EXPECT_EQ(pieces[0].texFrom, 5);
  EXPECT_EQ(pieces[0].texTo, 80);
  // A run of 2000 is laid in 16 tiles, not 32.
  EXPECT_EQ((Band{0, 2000}.tile()), 125);
  // Tiles of 64 would need 32 pieces; 16 of 125 cover 2000 exactly.
  EXPECT_EQ(bandPieces(Band{0, 2000}, 0, 2000, true, pieces), 16u);
}

// A 32-bit picture filled by `colour(x, y)`.
template <typename Colour>
SurfacePtr paint(int w, int h, Colour colour) {
  SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
  for (int y = 0; y < h; ++y) {
    // The pitch counts bytes, so the row is found on a byte pointer before the cast.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = colour(x, y);
  }
  return s;
}

// Returns the raw 32-bit value, so comparing it with frame() needs a surface in the ARGB layout
// that paint uses.
Uint32 pixel(const SDL_Surface& s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch)[x];
}

// A dialog's frame: a border of 2, a divider at row 20, a mark at (5, 5).
Uint32 frame(int x, int y) {
  // Tested first, so the border also owns both ends of the divider row. The limits fit a 200 x 170
  // picture only.
  if (x < 2 || y < 2 || x >= 198 || y >= 168) return 0xFFA8DADCu;
  if (x == 5 && y == 5) return 0xFFE9C46Au;
  if (y == 20) return 0x59A8DADCu;
  return 0xFF122033u;
}

TEST(PictureBands, AFrameKeepsOneOfEachRunAndComesBackWhole) {
  const SurfacePtr art = paint(200, 170, frame);
  const Bands bands = findBands(art.get(), 100);
  // The mark makes column 5 unique, so the long run starts at 6 and ends where the right border
  // begins.
  EXPECT_EQ(bands.x.from, 6);
  EXPECT_EQ(bands.x.to, 198);
  EXPECT_EQ(bands.y.from, 21);
  EXPECT_EQ(bands.y.to, 168);
  const SurfacePtr kept = collapseBands(art.get(), bands);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->w, 200 - 192 + 64);
  EXPECT_EQ(kept->h, 170 - 147 + 64);
  // Every pixel of the picture is found again through the tiles.
  BandPieces columns;
  BandPieces rows;
  const std::size_t nc = bandPieces(bands.x, 0, 200, true, columns);
  const std::size_t nr = bandPieces(bands.y, 0, 170, true, rows);
  // Works because a tiled piece is as long in the texture as in the picture; a stretched one is
  // not.
  const auto inTexture = [](const BandPiece& p, int at) { return p.texFrom + (at - p.from); };
  int wrong = 0;
  for (std::size_t r = 0; r < nr; ++r) {
    for (int y = rows[r].from; y < rows[r].to; ++y) {
      for (std::size_t c = 0; c < nc; ++c) {
        for (int x = columns[c].from; x < columns[c].to; ++x) {
          wrong += pixel(*kept, inTexture(columns[c], x), inTexture(rows[r], y)) != frame(x, y);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PictureBands, PicturesWithoutLongRunsStayWhole) {
  // A gradient has no two equal columns or rows.
  const SurfacePtr gradient =
      paint(64, 64, [](int x, int y) { return 0xFF000000u | (x << 8) | static_cast<Uint32>(y); });
  // The lowest saving is asked for here, so only the lack of runs can prevent a collapse.
  EXPECT_FALSE(findBands(gradient.get(), 1).collapse());
  // A frame whose runs save less than asked for is kept as it is.
  const SurfacePtr art = paint(200, 170, frame);
  // Asks to save 34000, the whole pixel count, while the collapsed 72 x 87 saves 27736.
  EXPECT_FALSE(findBands(art.get(), 200 * 170).collapse());
  // Only 32-bit pictures are looked at.
  SurfacePtr rgb{SDL_CreateRGBSurfaceWithFormat(0, 50, 50, 24, SDL_PIXELFORMAT_RGB24)};
  // One flat colour makes all rows and columns equal, which leaves the 24-bit format as the reason
  // to refuse.
  SDL_FillRect(rgb.get(), nullptr, 0);
  EXPECT_FALSE(findBands(rgb.get(), 1).collapse());
}

}  // namespace
}  // namespace castaway::engine

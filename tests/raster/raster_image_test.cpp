// GetImage and PutImage: a rectangle copied out and put back with each
// combining rule, at odd and even columns, through the viewport's clipping.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/bgi.h"
#include "platform/raster/raster.h"

namespace {

using raster::kHeight;
using raster::kWidth;

// A screen where every pixel's colour depends on its place.
std::unique_ptr<raster::State> patterned() {
  auto s = std::make_unique<raster::State>();
  raster::reset(*s);
  // Neighbouring pixels differ by 7 across and by 3 down (mod 16), so a copy that slips by one
  // column or one row shows up as wrong colours.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) s->pixels[y][x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
  return s;
}

TEST(RasterImage, SizeIsHeaderAndRowsOfWholeBytes) {
  // A size is 4 header bytes plus, for each row, half the width rounded up, so one pixel and two
  // pixels both take a single byte.
  EXPECT_EQ(raster::imageSize(0, 0, 0, 0), 5u);
  EXPECT_EQ(raster::imageSize(0, 0, 1, 0), 5u);
  EXPECT_EQ(raster::imageSize(0, 0, 2, 1), 4u + 2 * 2);
  EXPECT_EQ(raster::imageSize(572, 392, 0, 0), 4u + 393 * 287);  // corners in either order
  // This is 65536 columns, one more than a two-byte width can count, and the expected size is 0.
  EXPECT_EQ(raster::imageSize(0, 0, 65535, 0), 0u);
}

TEST(RasterImage, GetImagePacksTwoPixelsToAByteHighNibbleFirst) {
  auto s = patterned();
  raster::setViewPort(*s, 10, 20, 100, 100, true);
  // The corners are relative to the viewport: (3, 4) is screen pixel (13, 24), which is where px
  // starts reading below.
  std::vector<uint8_t> b(raster::imageSize(3, 4, 5, 5));
  raster::getImage(*s, 3, 4, 5, 5, b);
  ASSERT_EQ(b.size(), 4u + 2 * 2);
  // The header holds the width and then the height, two bytes each with the low byte first.
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[3], 0);
  for (int r = 0; r < 2; ++r) {
    const auto px = [&](int c) { return s->pixels[24 + r][13 + c]; };
    EXPECT_EQ(b[4 + 2 * r], px(0) << 4 | px(1));
    EXPECT_EQ(b[5 + 2 * r], px(2) << 4);  // the row's last half byte stays 0
  }
}

TEST(RasterImage, CopyPutPutsBackWhatGetImageTookAtAnyColumn) {
  for (int shift : {0, 1, 2, 3}) {
    SCOPED_TRACE(shift);
    auto s = patterned();
    std::vector<uint8_t> b(raster::imageSize(5, 7, 41, 30));
    raster::getImage(*s, 5, 7, 41, 30, b);
    auto d = std::make_unique<raster::State>();
    raster::reset(*d);
    raster::putImage(*d, 100 + shift, 50, b, bgi::CopyPut);
    EXPECT_EQ(d->result, bgi::grOk);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The bitmap is 37 by 24, so it ends at column 100 + 36 and row 50 + 23. Its odd width
        // leaves a spare half byte in each row, which must not be drawn in the next column.
        const bool inside = x >= 100 + shift && x <= 136 + shift && y >= 50 && y <= 73;
        const int want = inside ? s->pixels[y - 50 + 7][x - 100 - shift + 5] : 0;
        ASSERT_EQ(d->pixels[y][x], want) << x << "," << y;
      }
  }
}

TEST(RasterImage, EachPutCombinesAsItsName) {
  struct Case {
    int op;
    int want;  // for a screen pixel 0b1010 and a bitmap pixel 0b0110
  };
  // NotPut inverts the bitmap pixel within its four bits: 0110 becomes 1001, which is 9.
  for (const Case& c : {Case{bgi::CopyPut, 6}, Case{bgi::XorPut, 12}, Case{bgi::OrPut, 14}, Case{bgi::AndPut, 2},
                        Case{bgi::NotPut, 9}}) {
    SCOPED_TRACE(c.op);
    auto s = std::make_unique<raster::State>();
    raster::reset(*s);
    s->pixels[10][10] = 10;
    // A 1x1 bitmap whose pixel, 6, sits in the high nibble. The low nibble is filler; NotPut would
    // turn it into 15, so the black neighbour shows that it is not drawn.
    const std::vector<uint8_t> b = {1, 0, 1, 0, 0x60};
    raster::putImage(*s, 10, 10, b, c.op);
    EXPECT_EQ(s->pixels[10][10], c.want);
    EXPECT_EQ(s->pixels[10][11], 0);
  }
}

TEST(RasterImage, XorPutTwiceLeavesTheScreenAsItWas) {
  auto s = patterned();
  auto before = std::make_unique<raster::State>(*s);
  std::vector<uint8_t> b(raster::imageSize(0, 0, 639, 479));
  raster::getImage(*s, 0, 0, 639, 479, b);
  // The copy goes back three columns right and one row down, so it does not simply cancel the
  // screen to black, and its last columns and row are cut off at the edge.
  raster::putImage(*s, 3, 1, b, bgi::XorPut);
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) changed += s->pixels[y][x] != before->pixels[y][x];
  // A put that did nothing would also leave the screen as it was, so the first one must be seen to
  // change pixels.
  EXPECT_GT(changed, 100000);
  raster::putImage(*s, 3, 1, b, bgi::XorPut);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(s->pixels[y][x], before->pixels[y][x]);
}

TEST(RasterImage, PutImageKeepsToTheViewportWhenClippingIsOnAndToTheScreenAlways) {
  auto s = std::make_unique<raster::State>();
  raster::reset(*s);
  std::vector<uint8_t> white(raster::imageSize(0, 0, 49, 49));
  white[0] = 50;
  white[2] = 50;
  std::fill(white.begin() + 4, white.end(), 0xFF);
  raster::setViewPort(*s, 100, 100, 119, 119, true);
  // The image covers screen (90, 90) to (139, 139), beyond the viewport on all sides, so exactly
  // the viewport's 20 x 20 pixels are set.
  raster::putImage(*s, -10, -10, white, bgi::CopyPut);
  int set = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (s->pixels[y][x]) {
        ++set;
        ASSERT_TRUE(x >= 100 && x <= 119 && y >= 100 && y <= 119) << x << "," << y;
      }
  EXPECT_EQ(set, 400);
  raster::setViewPort(*s, 600, 450, 639, 479, false);
  raster::putImage(*s, 20, 10, white, bgi::CopyPut);  // runs past the screen's corner
  EXPECT_EQ(s->pixels[479][639], 15);
  EXPECT_EQ(s->pixels[459][619], 0);
  EXPECT_EQ(s->pixels[460][620], 15);
}

TEST(RasterImage, AShortBitmapOrAnUnknownOpIsRefusedAndChangesNothing) {
  auto s = patterned();
  auto before = std::make_unique<raster::State>(*s);
  // One byte less than the 54 that a 10x10 image needs. The 0xAB filler shows whether anything was
  // written before the refusal.
  std::vector<uint8_t> small(raster::imageSize(0, 0, 9, 9) - 1, 0xAB);
  raster::getImage(*s, 0, 0, 9, 9, small);
  EXPECT_EQ(s->result, bgi::grError);
  for (uint8_t b : small) EXPECT_EQ(b, 0xAB);
  // Cleared by hand so that the next error has to come from the next call.
  s->result = bgi::grOk;
  const std::vector<uint8_t> claims = {10, 0, 10, 0, 0xFF};  // says 10x10, holds one byte
  raster::putImage(*s, 0, 0, claims, bgi::CopyPut);
  EXPECT_EQ(s->result, bgi::grError);
  s->result = bgi::grOk;
  raster::putImage(*s, 0, 0, std::vector<uint8_t>{1, 0, 1, 0, 0xF0}, 5);
  EXPECT_EQ(s->result, bgi::grError);
  // Two bytes are too few even for the four-byte header.
  raster::putImage(*s, 0, 0, std::vector<uint8_t>{1, 0}, bgi::CopyPut);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(s->pixels[y][x], before->pixels[y][x]);
}

TEST(RasterImage, GetImageReadsOutsideTheScreenAsBlack) {
  auto s = patterned();
  std::vector<uint8_t> b(raster::imageSize(-1, -1, 0, 0));
  raster::getImage(*s, -1, -1, 0, 0, b);
  EXPECT_EQ(b[4], 0x00);
  // Row 0 packs column -1 in the high nibble and column 0 in the low one, so with a black high
  // half the byte equals the pixel.
  EXPECT_EQ(b[5], s->pixels[0][0]);
}

}  // namespace

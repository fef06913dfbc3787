/*
 * Checks the integer arithmetic of a circle's radius without running the program: a table of
 * centres and points, whole distances along both axes, and the square root held to its definition
 * over a range of sums.
 */
#include <gtest/gtest.h>

#include "paint/tools.h"

namespace {

struct RadiusCase {
  int cx, cy, rx, ry, radius;
};

TEST(CircleRadius, ExactDistancesGiveTheirRadiusOthersTruncate) {
  // clang-format off
  const RadiusCase cases[] = {
      {0, 0, 3, 4, 5},          {280, 196, 283, 200, 5},   {100, 100, 400, 110, 300},
      {5, 5, 5, 5, 0},          {1, 1, 571, 391, 690},     {0, 0, 6, 8, 10},
      {0, 0, 5, 12, 13},        {0, 0, 20, 21, 29},        {0, 0, 119, 120, 169},
      {10, 10, 0, 10, 10},      {0, 0, 1, 1, 1},           {0, 0, 2, 2, 2},
      {300, 200, 0, 0, 360},    {0, 0, 570, 0, 570},       {571, 391, 1, 1, 690},
  };
  // clang-format on
  for (const RadiusCase& c : cases) {
    EXPECT_EQ(paint::circleRadius(c.cx, c.cy, c.rx, c.ry), c.radius)
        << "centre (" << c.cx << "," << c.cy << "), point (" << c.rx << "," << c.ry << ")";
  }
}

TEST(CircleRadius, EveryWholeDistanceAlongAnAxisIsExact) {
  for (int d = 0; d <= 571; ++d) {
    ASSERT_EQ(paint::circleRadius(0, 0, d, 0), d);
    ASSERT_EQ(paint::circleRadius(0, 0, 0, d), d);
  }
}

TEST(IntegerSquareRoot, IsTheLargestRootNotAbove) {
  // The limit 477000 is 570 * 570 + 390 * 390, the squared distance from (1, 1) to (571, 391) in
  // the table above.
  for (int32_t s = 0; s <= 477000; ++s) {
    const int64_t r = paint::integerSquareRoot(s);
    ASSERT_LE(r * r, s) << s;
    ASSERT_GT((r + 1) * (r + 1), s) << s;
  }
  EXPECT_EQ(paint::integerSquareRoot(-4), 0);
  // 46340 squared is exactly 2147395600, and 46341 squared no longer fits in an int32_t.
  EXPECT_EQ(paint::integerSquareRoot(2147395600), 46340);
}

}  // namespace

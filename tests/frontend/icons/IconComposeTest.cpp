// Framing and shrinking a drawn frame into an icon, on frames painted by hand: the shape is
// centred with its margin, its colour is kept up to the soft edge, and the transparent pixels
// around it carry the edge colour so filtering never darkens the outline.
#include <gtest/gtest.h>

#include "frontend/icons/IconCompose.h"

namespace frontend {
namespace {

constexpr glm::u8vec4 kRed{230, 30, 20, 255};

// A frame over a transparent black clear with a filled rectangle (premultiplied, as drawn).
RgbaImage FrameWithBlock(glm::ivec2 frame, glm::ivec2 min, glm::ivec2 max, glm::u8vec4 colour) {
  RgbaImage image = RgbaImage::Blank(frame.x, frame.y);
  for (int y = min.y; y < max.y; ++y)
    for (int x = min.x; x < max.x; ++x)
      image.Set(x, y, colour);
  return image;
}

TEST(IconComposeTest, TheShapeIsCentredInsideTheMarginWhateverItsPlaceInTheFrame) {
  // A wide block near the frame's top-left corner.
  RgbaImage frame = FrameWithBlock({400, 300}, {10, 20}, {210, 120}, kRed);
  IconLayout layout{64, 0.125f};  // 8 pixels of margin
  RgbaImage icon = ComposeIcon(frame, layout);
  ASSERT_EQ(icon.width, 64);
  ASSERT_EQ(icon.height, 64);
  PixelBox drawn = DrawnBounds(icon);
  EXPECT_EQ(drawn.min.x, 8);
  EXPECT_EQ(drawn.max.x, 56) << "the longest side fills the icon less its margins";
  EXPECT_EQ(drawn.min.y, 20);
  EXPECT_EQ(drawn.max.y, 44) << "half as tall, centred";
  EXPECT_EQ(icon.At(32, 32), kRed);
  for (glm::ivec2 corner : {glm::ivec2(0, 0), {63, 0}, {0, 63}, {63, 63}})
    EXPECT_EQ(icon.At(corner.x, corner.y).a, 0) << corner.x << "," << corner.y;
}

TEST(IconComposeTest, SoftEdgesKeepTheirColourAndTheSurroundingsCarryIt) {
  // About 5 frame pixels per icon pixel; the short side's edges fall inside icon pixels.
  RgbaImage frame = FrameWithBlock({300, 300}, {100, 100}, {200, 161}, kRed);
  frame.Set(99, 130, {115, 15, 10, 128});  // a half-covered edge pixel, premultiplied
  RgbaImage icon = ComposeIcon(frame, {40, 0.25f});
  int partial = 0;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      glm::u8vec4 p = icon.At(x, y);
      if (p.a > 0 && p.a < 255) {
        ++partial;
        // Straight alpha: the colour is the block's, only the alpha is partial.
        EXPECT_NEAR(p.r, kRed.r, 3) << x << "," << y;
        EXPECT_NEAR(p.g, kRed.g, 3) << x << "," << y;
      }
    }
  }
  EXPECT_GT(partial, 0) << "the edge is soft after shrinking";
  PixelBox drawn = DrawnBounds(icon);
  glm::u8vec4 outside = icon.At(drawn.min.x - 1, 20);
  EXPECT_EQ(outside.a, 0);
  EXPECT_NEAR(outside.r, kRed.r, 3) << "transparent neighbours carry the edge colour";
  EXPECT_EQ(icon.At(0, 0), glm::u8vec4(0)) << "far pixels stay transparent black";
}

TEST(IconComposeTest, AnEmptyFrameGivesNoIcon) {
  EXPECT_TRUE(ComposeIcon(RgbaImage::Blank(64, 64), {}).empty());
  EXPECT_TRUE(DrawnBounds(RgbaImage::Blank(8, 8)).empty());
  EXPECT_TRUE(ComposeIcon(FrameWithBlock({8, 8}, {2, 2}, {4, 4}, kRed), {0, 0.1f}).empty());
}

}  // namespace
}  // namespace frontend

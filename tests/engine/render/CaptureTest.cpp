/*
 * Checks PNG encoding and writing, frame capture without a window, and the counting of back
 * actions. The PNG tests feed a generated gradient to the encoder or the file writer and read the
 * result back with stb_image. The capture tests compare the fallback frame with one from a
 * provider.
 */
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include <stb_image.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BackAction.h"
#include "engine/render/Camera.h"
#include "engine/render/RgbImage.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Both sides must be at least 2, because the ramps divide by w - 1 and h - 1.
RgbImage Gradient(int w, int h) {
  RgbImage image = RgbImage::Filled(w, h, glm::vec3(0.0f));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixels lie row by row from the top, three bytes each. Red then grows with x and green with
      // y, so a flipped or swapped image no longer matches.
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
      image.pixels[i] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      image.pixels[i + 1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      image.pixels[i + 2] = 77;
    }
  }
  return image;
}

TEST(PngTest, EncodesEveryPixelTopRowFirst) {
  RgbImage image = Gradient(17, 9);
  std::vector<std::uint8_t> png = EncodePng(image);
  ASSERT_FALSE(png.empty());
  int w = 0, h = 0, n = 0;
  // Asking for 3 channels makes the decoded buffer match the source layout byte for byte.
  stbi_uc* back = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 9);
  EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), back));
  stbi_image_free(back);
}

TEST(PngTest, EmptyOrShortImagesAreRefused) {
  EXPECT_TRUE(EncodePng(RgbImage{}).empty());
  // A 4 by 4 image needs 48 bytes but holds only 10, so encoding it would read past the end.
  RgbImage torn{4, 4, std::vector<std::uint8_t>(10)};
  EXPECT_TRUE(EncodePng(torn).empty());
}

TEST(PngTest, UnwritablePathIsAnErrorAndLeavesNoFile) {
  LogCapture log;
  engine::testing::TempFolder temp;
  auto folder = temp / "missing" / "deeper";
  EXPECT_FALSE(WritePng(Gradient(4, 4), folder / "shot.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "shot.png"));
  // The writer must not create the missing folders on its way to failing.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(PngTest, ReplacesAnOldFileWhole) {
  engine::testing::TempFolder temp;
  auto file = temp / "replace.png";
  ASSERT_TRUE(WritePng(Gradient(40, 40), file));
  // The second image is smaller, so bytes left over from the first would show; the width read back
  // must be 8.
  ASSERT_TRUE(WritePng(Gradient(8, 8), file));
  int w = 0, h = 0, n = 0;
  stbi_uc* back = stbi_load(file.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 8);
  stbi_image_free(back);
  // No ".part" file may stay beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  std::filesystem::remove(file);
}

TEST(ScreenCaptureTest, HeadlessFrameHasTheScreenSizeAndClearColour) {
  World world;
  world.GetOrEmplace<Screen>().SetSize({120, 200});
  auto& cam = world.CreateObject("Cam").AddComponent<Camera>();
  cam.backgroundColor = {1.0f, 0.5f, 0.0f, 1.0f};
  RgbImage frame = ScreenCapture::Of(world).Capture();
  EXPECT_EQ(frame.width, 120);
  EXPECT_EQ(frame.height, 200);
  // With nothing to draw, the centre shows the clear colour: 0.5 * 255 = 127.5 becomes 128.
  EXPECT_EQ(frame.At(60, 100), glm::u8vec3(255, 128, 0));
}

TEST(ScreenCaptureTest, ProviderFrameWinsAndAnEmptyOneFallsBack) {
  World world;
  auto& capture = ScreenCapture::Of(world);
  capture.SetProvider([] { return std::optional<RgbImage>(RgbImage::Filled(3, 2, {0, 1, 0})); });
  EXPECT_EQ(capture.Capture().width, 3);
  // An empty result makes the capture fall back to its own frame, in the default size because no
  // screen size was set, and log a warning.
  capture.SetProvider([] { return std::optional<RgbImage>(); });
  LogCapture log;
  RgbImage frame = capture.Capture();
  EXPECT_EQ(glm::vec2(frame.width, frame.height), Screen::kDefaultSize);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no frame"));
}

TEST(BackActionTest, RaisingCallsListenersAndCounts) {
  World world;
  int heard = 0;
  BackAction::Of(world).onBack.AddListener([&] { ++heard; });
  // Each lookup must return the same object of this world, or the listener and the count would be
  // lost between calls.
  BackAction::Of(world).Raise();
  BackAction::Of(world).Raise();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(BackAction::Of(world).raisedCount(), 2);
}

}  // namespace
}  // namespace engine

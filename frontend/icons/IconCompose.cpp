/*
 * Turns a premultiplied frame into a square icon with straight alpha. DrawnBounds finds the
 * rectangle that has alpha, ComposeIcon derives from it a square source window that may reach past
 * the frame, AreaResample averages that window down, Unpremultiply divides the coverage back out
 * and BleedEdges colours the transparent rim. The averaging has to come before the division: in
 * premultiplied form each source pixel counts by its coverage, while straight colours would let
 * nearly transparent pixels count in full.
 */
#include "frontend/icons/IconCompose.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace frontend {

namespace {

// Each pass widens the coloured rim by one pixel, so this is also its width in pixels.
constexpr int kBleedPasses = 4;

// Premultiplied colour of `image` resampled over a square source window by an area filter:
// each output pixel is the coverage-weighted mean of the source pixels under it. Source pixels
// outside the image count as transparent.
std::vector<glm::vec4> AreaResample(const RgbaImage& image, glm::vec2 origin, float side,
                                    int size) {
  float step = side / static_cast<float>(size);
  // Lists the source pixels under output pixel `out` along one axis, with the share of the step
  // each covers. With origin -0.5 and step 2, output 0 spans -0.5 to 1.5: pixel -1 would get 0.25
  // but is dropped, pixel 0 gets 0.5 and pixel 1 gets 0.25. The shares are not scaled back up to
  // 1, which is what makes the outside count as transparent.
  auto weights = [&](int out, int axis, int limit, std::vector<std::pair<int, float>>& taps) {
    taps.clear();
    float a = origin[axis] + static_cast<float>(out) * step;
    float b = a + step;
    for (int i = static_cast<int>(std::floor(a)); i < static_cast<int>(std::ceil(b)); ++i) {
      float w = std::min(b, static_cast<float>(i + 1)) - std::max(a, static_cast<float>(i));
      if (w > 0.0f && i >= 0 && i < limit) taps.emplace_back(i, w / step);
    }
  };
  // Rows first, into a size x height strip, then columns.
  std::vector<glm::vec4> strip(static_cast<std::size_t>(size) * image.height, glm::vec4(0.0f));
  std::vector<std::pair<int, float>> taps;
  for (int ox = 0; ox < size; ++ox) {
    weights(ox, 0, image.width, taps);
    for (int y = 0; y < image.height; ++y) {
      glm::vec4 sum(0.0f);
      for (auto [x, w] : taps) {
        sum += glm::vec4(image.At(x, y)) * w;
      }
      strip[static_cast<std::size_t>(y) * size + ox] = sum;
    }
  }
  std::vector<glm::vec4> out(static_cast<std::size_t>(size) * size, glm::vec4(0.0f));
  for (int oy = 0; oy < size; ++oy) {
    weights(oy, 1, image.height, taps);
    for (int ox = 0; ox < size; ++ox) {
      glm::vec4 sum(0.0f);
      for (auto [y, w] : taps) {
        sum += strip[static_cast<std::size_t>(y) * size + ox] * w;
      }
      out[static_cast<std::size_t>(oy) * size + ox] = sum;
    }
  }
  return out;
}

RgbaImage Unpremultiply(const std::vector<glm::vec4>& premultiplied, int size) {
  RgbaImage icon = RgbaImage::Blank(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec4 p = premultiplied[static_cast<std::size_t>(y) * size + x];
      float alpha = std::clamp(p.a, 0.0f, 255.0f);
      auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
      };
      // The test is on the rounded alpha: coverage below half a step leaves the pixel blank, and
      // the division below never sees zero.
      if (byte(alpha) == 0) continue;
      glm::vec3 straight = glm::vec3(p) * (255.0f / alpha);
      icon.Set(x, y, {byte(straight.r), byte(straight.g), byte(straight.b), byte(alpha)});
    }
  }
  return icon;
}

// Gives transparent pixels next to coloured ones the mean colour of those neighbours, a few
// rings out; their alpha stays 0.
void BleedEdges(RgbaImage& icon) {
  std::vector<bool> coloured(icon.pixels.size() / 4);
  for (std::size_t i = 0; i < coloured.size(); ++i) {
    coloured[i] = icon.pixels[i * 4 + 3] > 0;
  }
  for (int pass = 0; pass < kBleedPasses; ++pass) {
    // New fills are marked in `next` while `coloured` keeps the state before the pass. With a
    // single mask, a fill would feed the pixels scanned after it, and colour would run right and
    // down across the icon in one pass.
    std::vector<bool> next = coloured;
    RgbaImage source = icon;
    for (int y = 0; y < icon.height; ++y) {
      for (int x = 0; x < icon.width; ++x) {
        std::size_t i = static_cast<std::size_t>(y) * icon.width + x;
        if (coloured[i]) continue;
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= icon.width || ny >= icon.height) continue;
            if (!coloured[static_cast<std::size_t>(ny) * icon.width + nx]) continue;
            sum += glm::vec3(source.At(nx, ny));
            ++n;
          }
        }
        if (n == 0) continue;
        // The conversion to bytes truncates, so adding 0.5 rounds to nearest: 10.6 becomes 11.
        glm::u8vec3 mean(sum / static_cast<float>(n) + 0.5f);
        icon.Set(x, y, {mean, 0});
        next[i] = true;
      }
    }
    coloured = std::move(next);
  }
}

}  // namespace

PixelBox DrawnBounds(const RgbaImage& image) {
  // Starts inverted, so the first drawn pixel sets both corners; if there is none, the box still
  // tests as empty.
  PixelBox box{{image.width, image.height}, {0, 0}};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y).a == 0) continue;
      box.min = glm::min(box.min, glm::ivec2(x, y));
      box.max = glm::max(box.max, glm::ivec2(x + 1, y + 1));
    }
  }
  if (box.empty()) return {};
  return box;
}

RgbaImage ComposeIcon(const RgbaImage& premultipliedFrame, const IconLayout& layout) {
  PixelBox drawn = DrawnBounds(premultipliedFrame);
  if (drawn.empty() || layout.size <= 0) return {};
  // The clamp leaves at least a tenth of the icon for content, so the division below is never by
  // zero. With size 128 and margin 0.06, content is 112.64; a drawing 440 pixels long then needs a
  // source side of 440 * 128 / 112.64 = 500.
  float content =
      static_cast<float>(layout.size) * (1.0f - 2.0f * std::clamp(layout.margin, 0.0f, 0.45f));
  float longest = static_cast<float>(std::max(drawn.size().x, drawn.size().y));
  // The source square that maps onto the whole icon, centred on what was drawn.
  float side = longest * static_cast<float>(layout.size) / content;
  glm::vec2 centre = glm::vec2(drawn.min + drawn.max) * 0.5f;
  glm::vec2 origin = centre - glm::vec2(side * 0.5f);
  RgbaImage icon =
      Unpremultiply(AreaResample(premultipliedFrame, origin, side, layout.size), layout.size);
  BleedEdges(icon);
  return icon;
}

}  // namespace frontend

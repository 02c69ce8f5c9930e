/*
 * Compares two icons pixel by pixel, giving a mean colour difference and the overlap of their
 * covered areas.
 */
#include "frontend/icons/IconCompare.h"

#include <cmath>

namespace frontend {

namespace {
// Weighs colour by alpha, so colour hidden in fully transparent pixels does not count; red 200 at
// alpha 128 becomes about 100.
glm::vec4 Premultiplied(glm::u8vec4 p) {
  glm::vec4 c(p);
  return {glm::vec3(c) * (c.a / 255.0f), c.a};
}
}  // namespace

IconDifference CompareIcons(const RgbaImage& a, const RgbaImage& b) {
  IconDifference d;
  d.sameSize = !a.empty() && a.width == b.width && a.height == b.height;
  if (!d.sameSize) return d;
  double sum = 0;
  int both = 0, either = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      glm::u8vec4 pa = a.At(x, y), pb = b.At(x, y);
      glm::vec4 diff = glm::abs(Premultiplied(pa) - Premultiplied(pb));
      sum += diff.r + diff.g + diff.b + diff.a;
      bool inA = pa.a >= 128, inB = pb.a >= 128;
      both += inA && inB;
      either += inA || inB;
    }
  }
  d.meanDifference = static_cast<float>(sum / (4.0 * a.width * a.height));
  // With 90 pixels covered in both and 100 in either, this is 0.9; two blank icons count as a full
  // overlap.
  d.coverageOverlap = either == 0 ? 1.0f : static_cast<float>(both) / static_cast<float>(either);
  return d;
}

}  // namespace frontend

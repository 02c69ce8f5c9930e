#pragma once
// How far a freshly drawn icon is from a committed one, in measures that hold still between
// rasterisers (a Mesa upgrade moves edge pixels and rounds lighting differently) but move
// when the model, its colours or the framing change.
#include "frontend/render/RgbaImage.h"

namespace frontend {

struct IconDifference {
  bool sameSize = false;
  float meanDifference = 0;   // mean absolute difference of premultiplied RGBA, 0..255
  float coverageOverlap = 0;  // intersection over union of the pixels each covers (alpha >= 128)
};

IconDifference CompareIcons(const RgbaImage& a, const RgbaImage& b);

// Within what two drivers give for the same model.
inline bool IconsMatch(const IconDifference& d) {
  return d.sameSize && d.meanDifference <= 1.5f && d.coverageOverlap >= 0.97f;
}

}  // namespace frontend

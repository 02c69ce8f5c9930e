/*
 * Keeps the fill share of a picture in [0, 1], both when it is set and when it is read, since the
 * field itself can be written directly.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

float Image::VisibleFill() const {
  if (imageType != ImageType::Filled) return 1.0f;
  // A NaN would survive std::clamp, so it counts as an empty fill.
  if (std::isnan(fillAmount)) return 0.0f;
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

ORCHARD_REFLECT(Image) {
  r.Base<Graphic>();
  r.Field("sprite", &Image::sprite);
  r.Field("imageType", &Image::imageType);
  r.Field("fillMethod", &Image::fillMethod);
  r.Field("fillOrigin", &Image::fillOrigin);
  r.Field("fillClockwise", &Image::fillClockwise);
  r.Field("fillAmount", &Image::fillAmount);
  r.Method("SetFillAmount", &Image::SetFillAmount);
  r.Method("SetSprite", &Image::SetSprite);
}

}  // namespace engine

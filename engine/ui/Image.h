#pragma once
// A picture: a sprite by name tinted by the colour; a Filled image shows only part of itself
// (rings, sliders), growing horizontally, vertically or around its centre.
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
  static constexpr const char* kNames[] = {"Simple", "Sliced", "Filled"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* kNames[] = {"Horizontal", "Vertical", "Radial360"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

class Image : public Graphic {
 public:
  // Where the fill starts. Horizontal: Left, Right; Vertical: Bottom, Top;
  // Radial360: Bottom, Right, Top, Left.
  enum Origin { kLeft = 0, kRight = 1, kBottom = 0, kTop = 1 };
  enum RadialOrigin { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

  std::string sprite;
  ImageType imageType = ImageType::Simple;  // "type" names the component in scenes
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills only
  float fillAmount = 1.0f;    // read through VisibleFill: code may write any value here

  void SetFillAmount(float amount);
  void SetSprite(std::string name) { sprite = std::move(name); }
  // The share of the image to draw, in [0, 1]: fillAmount for Filled images, else 1.
  float VisibleFill() const;
};

}  // namespace engine

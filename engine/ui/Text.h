#pragma once
// A text label: the string, its size in canvas units, colour and alignment in its rectangle.
// The frontend lays the glyphs out; this model only holds what to show.
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr const char* kNames[] = {"TopLeft",    "Top",    "TopRight",
                                           "Left",       "Center", "Right",
                                           "BottomLeft", "Bottom", "BottomRight"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 9;
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 36.0f;
  TextAlignment alignment = TextAlignment::Center;
  bool wordWrap = true;

  void SetText(std::string value) { text = std::move(value); }
  // Alignment as fractions of the rectangle: (0, 1) top left ... (1, 0) bottom right.
  static glm::vec2 AlignmentPoint(TextAlignment alignment);
};

}  // namespace engine

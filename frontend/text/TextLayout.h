#pragma once
// Lays a UTF-8 string out in a rectangle (canvas units, y up): lines broken at '\n' and, with
// word wrap, between words that would overflow; each line aligned horizontally, the block
// vertically. Text that does not fit overflows the rectangle rather than being cut.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "frontend/text/FontAtlas.h"

namespace frontend {

struct GlyphQuad {
  glm::vec2 min, max;  // canvas units, y up
  glm::vec2 uvMin, uvMax;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  int lines = 0;
  glm::vec2 size{0.0f};  // of the laid-out block
};

struct TextStyle {
  float fontSize = 36.0f;
  engine::TextAlignment alignment = engine::TextAlignment::Center;
  bool wordWrap = true;
};

// Invalid bytes decode as U+FFFD (drawn as '?').
std::u32string DecodeUtf8(std::string_view text);

void LayoutText(const FontAtlas& font, std::string_view text, const TextStyle& style,
                const engine::UIRect& rect, TextLayoutResult& out);

}  // namespace frontend

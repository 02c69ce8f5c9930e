/*
 * Turns a UTF-8 string into textured quads placed inside a rectangle. LayoutText decodes the text
 * to code points, cuts it at newlines and has LineBreaker wrap each paragraph into index ranges
 * with measured widths. It then walks those ranges with a pen, using the same advances and kerning
 * as the measurement, so that alignment agrees with what is drawn. The result object is emptied at
 * the start, so a caller can reuse it.
 */
#include "frontend/text/TextLayout.h"

#include <algorithm>

namespace frontend {

namespace {

struct Line {
  std::size_t begin, end;  // into the code points
  float width;
};

// Holds references to the font and the text, so both must outlive it.
class LineBreaker {
 public:
  LineBreaker(const FontAtlas& font, const std::u32string& text, float scale)
      : font_(font), text_(text), scale_(scale) {}

  // Kerning counts just for pairs inside the range, so the widths of two halves need not add up to
  // the width of the whole.
  float Width(std::size_t begin, std::size_t end) const {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
      w += font_.Glyph(text_[i]).advance * scale_;
      if (i + 1 < end) w += font_.Kerning(text_[i], text_[i + 1]) * scale_;
    }
    return w;
  }

  // Greedy breaking of [begin, end) at spaces so that lines stay within `limit` when they can.
  void Wrap(std::size_t begin, std::size_t end, float limit, std::vector<Line>& lines) const {
    // Each pass adds one line, even for an empty range, so "a\n\nb" gives three lines.
    while (true) {
      std::size_t cut = end;
      // A limit of 0 switches wrapping off.
      if (limit > 0 && Width(begin, end) > limit) cut = BreakBefore(begin, end, limit);
      lines.push_back({begin, TrimEnd(begin, cut), Width(begin, TrimEnd(begin, cut))});
      if (cut >= end) return;
      begin = cut;
      // Spaces at a break belong to neither line. If nothing but spaces remained, no extra line is
      // added.
      while (begin < end && text_[begin] == U' ')
        ++begin;
      if (begin >= end) return;
    }
  }

 private:
  // Returns the last space whose preceding text still fits. With words 20 wide, spaces 10 and a
  // limit of 50, "aa bb cc" gives 20 at index 2 and 50 at index 5, so it breaks at 5. The last
  // word needs no test, as the caller already found the full range too wide.
  std::size_t BreakBefore(std::size_t begin, std::size_t end, float limit) const {
    // 0 can mean "none found" because candidates start at begin + 1.
    std::size_t best = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
      if (text_[i] != U' ') continue;
      if (Width(begin, TrimEnd(begin, i)) > limit) break;
      best = i;
    }
    if (best) return best;
    // One word longer than the line: keep it whole.
    std::size_t i = begin;
    while (i < end && text_[i] != U' ')
      ++i;
    return i;
  }
  std::size_t TrimEnd(std::size_t begin, std::size_t end) const {
    while (end > begin && text_[end - 1] == U' ')
      --end;
    return end;
  }

  const FontAtlas& font_;
  const std::u32string& text_;
  float scale_;
};

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  auto sequenceLength = [](unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
  };
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    auto n = static_cast<std::size_t>(sequenceLength(lead));
    bool valid = n > 0 && i + n <= text.size();
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2, and the
    // two following bytes build it up to 0x20AC.
    char32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
    for (std::size_t k = 1; valid && k < n; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    out.push_back(valid ? cp : char32_t{0xFFFD});
    // After a bad sequence just one byte is skipped, so a valid character right behind it is still
    // decoded.
    i += valid ? n : 1;
  }
  return out;
}

void LayoutText(const FontAtlas& font, std::string_view utf8, const TextStyle& style,
                const engine::UIRect& rect, TextLayoutResult& out) {
  out.quads.clear();
  out.lines = 0;
  out.size = glm::vec2(0.0f);
  if (utf8.empty() || style.fontSize <= 0) return;
  const float scale = style.fontSize / font.bakeSize();
  std::u32string text = DecodeUtf8(utf8);
  LineBreaker breaker(font, text, scale);

  std::vector<Line> lines;
  std::size_t start = 0;
  // Runs one past the last character so that the final paragraph is wrapped too. This also
  // guarantees at least one line, which lines.size() - 1 below relies on.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    breaker.Wrap(start, i, style.wordWrap ? rect.size.x : 0.0f, lines);
    start = i + 1;
  }

  // Descent is negative, so subtracting it adds to the height.
  const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale;
  // The line gap counts between lines but not after the last. Ascent 30, descent -10, gap 5 and
  // three lines at scale 1 give 40 + 2 * 45 = 130.
  const float blockHeight =
      (font.ascent() - font.descent()) * scale + lineHeight * static_cast<float>(lines.size() - 1);
  glm::vec2 align = engine::Text::AlignmentPoint(style.alignment);
  // For a rectangle from 0 to 100, a block of 40 and align.y = 0.5, top is 50 + 20 = 70, so the
  // block spans 30 to 70.
  float top = rect.min.y + align.y * rect.size.y + (1.0f - align.y) * blockHeight;
  float widest = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    widest = std::max(widest, line.width);
    glm::vec2 pen(rect.min.x + align.x * (rect.size.x - line.width),
                  top - font.ascent() * scale - lineHeight * static_cast<float>(l));
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const GlyphInfo& g = font.Glyph(text[i]);
      if (g.size.x > 0) {
        // Glyph offsets run y down and the canvas y up, hence the sign change.
        glm::vec2 topLeft = pen + glm::vec2(g.offset.x, -g.offset.y) * scale;
        glm::vec2 bottomRight = topLeft + glm::vec2(g.size.x, -g.size.y) * scale;
        // The bottom of the quad takes uvMax.y because atlas rows run downwards.
        out.quads.push_back({{topLeft.x, bottomRight.y},
                             {bottomRight.x, topLeft.y},
                             {g.uvMin.x, g.uvMax.y},
                             {g.uvMax.x, g.uvMin.y}});
      }
      pen.x += g.advance * scale;
      if (i + 1 < line.end) pen.x += font.Kerning(text[i], text[i + 1]) * scale;
    }
  }
  out.lines = static_cast<int>(lines.size());
  out.size = {widest, blockHeight};
}

}  // namespace frontend

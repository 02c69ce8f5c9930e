#pragma once
// A font baked with stb_truetype into one texture of signed-distance glyphs, so text stays crisp
// at every size and scale. Holds the glyph boxes, advances, kerning and line metrics, all in
// pixels of the bake size (an em of `bakeSize` pixels).
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace frontend {

struct GlyphInfo {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  glm::vec2 offset{0.0f};  // top-left of the box from the pen on the baseline, y down
  glm::vec2 size{0.0f};    // box size (0 for blanks)
  float advance = 0;
};

class FontAtlas {
 public:
  static constexpr float kDefaultBakeSize = 40.0f;
  // The distance field value of a glyph's edge, as a fraction of 255.
  static constexpr float kEdge = 128.0f / 255.0f;

  // Failures (missing file, not a font) are an error line naming the file.
  static std::optional<FontAtlas> Load(const std::filesystem::path& file,
                                       float bakeSize = kDefaultBakeSize);
  static std::optional<FontAtlas> FromBytes(std::vector<unsigned char> bytes, std::string name,
                                            float bakeSize = kDefaultBakeSize);

  FontAtlas(FontAtlas&&) noexcept;
  FontAtlas& operator=(FontAtlas&&) noexcept;
  ~FontAtlas();

  // The glyph of a code point; characters the atlas lacks show as '?'.
  const GlyphInfo& Glyph(char32_t codepoint) const;
  bool Has(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
  float Kerning(char32_t left, char32_t right) const;

  float bakeSize() const { return bakeSize_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineGap() const { return lineGap_; }
  glm::ivec2 size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // one byte per texel

 private:
  struct Face;
  FontAtlas();
  bool Bake();

  std::unique_ptr<Face> face_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 size_{0};
  float bakeSize_ = kDefaultBakeSize;
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// The code points every atlas holds: printable ASCII, Latin-1 and a few typographic signs.
const std::vector<char32_t>& AtlasCharacters();

}  // namespace frontend

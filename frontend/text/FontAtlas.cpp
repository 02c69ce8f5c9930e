/*
 * Turns a font's bytes into a texture of signed-distance glyphs and the metrics needed to place
 * them. Load reads a file and passes its bytes to FromBytes, which stores them in a Face, starts
 * stb_truetype on them and runs Bake. Bake sets scale_ before anything else, since metrics, glyph
 * boxes and the later Kerning calls depend on it. It then renders the listed characters, packs
 * them and fills glyphs_. A font that fails at some step yields an empty optional, so callers
 * don't see a half-built atlas.
 */
#include "frontend/text/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace frontend {

namespace {

constexpr int kPadding = 5;  // texels of distance field around each glyph
constexpr int kAtlasWidth = 1024;
// 128 / 5 = 25.6 steps per texel, so the field falls from the edge value 128 to 0 just where the
// padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;  // field steps per texel of distance

struct Bitmap {
  char32_t codepoint;
  int width = 0, height = 0, xoff = 0, yoff = 0;
  unsigned char* data = nullptr;
};

}  // namespace

// stb_truetype keeps a pointer into the font bytes instead of copying them, so bytes must stay
// alive and unchanged while info is used. Both sit on the heap behind face_, so moving the atlas
// leaves their addresses alone.
struct FontAtlas::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  std::string name;
};

const std::vector<char32_t>& AtlasCharacters() {
  static const std::vector<char32_t> chars = [] {
    std::vector<char32_t> c;
    for (char32_t i = 32; i < 127; ++i)
      c.push_back(i);
    // Starts at 160 because 127 to 159 are control codes with nothing to draw.
    for (char32_t i = 160; i < 256; ++i)
      c.push_back(i);
    for (char32_t s : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                       0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2713, 0x00D7}) {
      c.push_back(s);
    }
    return c;
  }();
  return chars;
}

// Defined here, where Face is complete, because unique_ptr needs the full type to destroy it.
FontAtlas::FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;
FontAtlas::~FontAtlas() = default;

std::optional<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, float bakeSize) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error("Font: cannot open '" + file.string() + "'");
    return std::nullopt;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), file.string(), bakeSize);
}

std::optional<FontAtlas> FontAtlas::FromBytes(std::vector<unsigned char> bytes, std::string name,
                                              float bakeSize) {
  FontAtlas atlas;
  atlas.face_ = std::make_unique<Face>();
  atlas.face_->bytes = std::move(bytes);
  atlas.face_->name = std::move(name);
  // LayoutText divides by this size, so the lower bound also keeps that division away from zero. A
  // request for 200 bakes at 128.
  atlas.bakeSize_ = std::clamp(bakeSize, 8.0f, 128.0f);
  const unsigned char* data = atlas.face_->bytes.data();
  // stb_truetype isn't told the buffer length, so data too short for the 12-byte font header is
  // rejected before it is read.
  int offset = atlas.face_->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&atlas.face_->info, data, offset)) {
    engine::Log::Error("Font: '" + atlas.face_->name + "' is not a TrueType font");
    return std::nullopt;
  }
  if (!atlas.Bake()) return std::nullopt;
  return atlas;
}

bool FontAtlas::Bake() {
  const stbtt_fontinfo& info = face_->info;
  scale_ = stbtt_ScaleForMappingEmToPixels(&info, bakeSize_);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(gap) * scale_;

  std::vector<Bitmap> bitmaps;
  for (char32_t c : AtlasCharacters()) {
    // Index 0 is the font's missing glyph. Skipping it lets Glyph fall back to '?', while the
    // space is kept regardless.
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0 && c != ' ') continue;
    Bitmap b{c};
    b.data = stbtt_GetCodepointSDF(&info, scale_, static_cast<int>(c), kPadding, 128,
                                   kDistanceScale, &b.width, &b.height, &b.xoff, &b.yoff);
    bitmaps.push_back(b);
  }
  // Shelf packing, tallest first.
  std::vector<std::size_t> order(bitmaps.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Sorts indices, not bitmaps, so that place[i] still belongs to bitmaps[i] in the copy loop.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return bitmaps[a].height > bitmaps[b].height; });
  std::vector<glm::ivec2> place(bitmaps.size());
  // Starting at 1 and stepping one texel extra leaves an empty gap between neighbouring boxes.
  int x = 1, y = 1, shelf = 0;
  for (std::size_t i : order) {
    const Bitmap& b = bitmaps[i];
    // A glyph 30 wide at x = 1000 would need 1031 texels, so it opens a new shelf below the
    // tallest glyph of the current one.
    if (x + b.width + 1 > kAtlasWidth) x = 1, y += shelf + 1, shelf = 0;
    place[i] = {x, y};
    x += b.width + 1;
    shelf = std::max(shelf, b.height);
  }
  int height = 1;
  // Rounds up to a power of two: y = 200 with a shelf of 60 needs 261 rows and gets 512.
  while (height < y + shelf + 1)
    height *= 2;
  size_ = {kAtlasWidth, height};
  pixels_.assign(static_cast<std::size_t>(size_.x) * size_.y, 0);

  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    for (int row = 0; row < b.height; ++row) {
      std::copy_n(b.data + row * b.width, b.width,
                  pixels_.begin() + (place[i].y + row) * size_.x + place[i].x);
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(b.codepoint), &advance, &bearing);
    GlyphInfo g;
    g.advance = static_cast<float>(advance) * scale_;
    // Blanks such as the space have no bitmap. They keep an advance but a zero size, which
    // LayoutText takes as nothing to draw.
    if (b.data) {
      g.offset = {static_cast<float>(b.xoff), static_cast<float>(b.yoff)};
      g.size = {static_cast<float>(b.width), static_cast<float>(b.height)};
      g.uvMin = glm::vec2(place[i]) / glm::vec2(size_);
      g.uvMax = glm::vec2(place[i] + glm::ivec2(b.width, b.height)) / glm::vec2(size_);
    }
    glyphs_[b.codepoint] = g;
    stbtt_FreeSDF(b.data, nullptr);
  }
  // Glyph falls back to glyphs_.at('?'), which would throw without this entry.
  if (!Has('?')) {
    engine::Log::Error("Font: '" + face_->name + "' has no '?' glyph");
    return false;
  }
  return true;
}

const GlyphInfo& FontAtlas::Glyph(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it != glyphs_.end() ? it->second : glyphs_.at('?');
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         scale_;
}

}  // namespace frontend

/*
 * Decides how a sprite name is drawn and remembers the answer. Look asks Resolve the first time a
 * name appears. Resolve starts from the shape ProceduralLook picks and replaces it with a picture
 * if the name passes SafeSpriteName and its PNG loads. Looks refer to pictures by their index in
 * images_, so that list is appended to and not reordered.
 */
#include "frontend/ui/SpriteCatalog.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace frontend {

namespace {
// Matches anywhere inside the name; the words must be lower-case because the name has been
// lowered.
bool Mentions(std::string_view lower, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return lower.find(w) != std::string_view::npos; });
}
}  // namespace

SpriteLook ProceduralLook(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The first match wins, so "Progress_Circle" becomes a ring before "circle" is tried.
  if (lower.empty() || Mentions(lower, {"white", "square", "blocker", "overlay", "fade"})) {
    return {UiShape::Rect, 0.0f};
  }
  if (Mentions(lower, {"ring", "outline", "progress"})) return {UiShape::Ring, 0.22f};
  if (Mentions(lower, {"star"})) return {UiShape::Star, 0.0f};
  if (Mentions(lower, {"arrow", "pointer"})) return {UiShape::Arrow, 0.0f};
  if (Mentions(lower, {"circle", "round", "dot", "knob", "handle", "coin", "cash", "bubble",
                       "joystick", "radial"})) {
    return {UiShape::Circle, 0.0f};
  }
  return {UiShape::RoundedRect, 0.35f};
}

bool SafeSpriteName(std::string_view name) {
  // A leading slash is refused because joining an absolute path would replace the folder.
  if (name.empty() || name.front() == '/' || name.size() > 200) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' &&
        c != ' ' && c != '/') {
      return false;
    }
  }
  // Compares whole parts between slashes: "icons/../a" is refused, while "a..b" passes.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Failures are cached as well, so a warning appears once per name and a file added later isn't
// noticed. Returned references survive later insertions, as unordered_map doesn't move its
// elements.
const SpriteLook& SpriteCatalog::Look(const std::string& name) {
  auto it = looks_.find(name);
  if (it == looks_.end()) it = looks_.emplace(name, Resolve(name)).first;
  return it->second;
}

SpriteLook SpriteCatalog::Resolve(const std::string& name) {
  SpriteLook look = ProceduralLook(name);
  if (folder_.empty() || name.empty()) return look;
  if (!SafeSpriteName(name)) {
    engine::Log::Warning("UI: sprite name '" + name +
                         "' is not a plain relative name; drawn as a shape");
    return look;
  }
  std::filesystem::path file = folder_ / (name + ".png");
  // The error code overload reports a failed lookup without throwing, and the shape is used.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return look;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, which the w * h * 4 copy below
  // depends on.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    engine::Log::Warning("UI: cannot read sprite '" + file.string() +
                         "': " + stbi_failure_reason());
    return look;
  }
  SpriteImage image{
      name, {w, h}, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
  stbi_image_free(data);
  images_.push_back(std::move(image));
  return {UiShape::Sprite, 0.0f, static_cast<int>(images_.size() - 1)};
}

}  // namespace frontend

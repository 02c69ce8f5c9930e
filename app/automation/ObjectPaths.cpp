/*
 * Translates between scene objects and the text that names them. ResolveRef walks a path from the
 * roots down, one parsed segment per level, while UniquePath climbs from an object to its root and
 * writes the path out. The two must agree on escaping, on child order and on leaving out destroyed
 * objects, or a printed path would lead to a different object.
 */
#include "app/automation/ObjectPaths.h"

#include <optional>
#include <vector>

#include "app/automation/Numbers.h"

namespace app {
namespace {

using engine::SceneObject;

// The objects next to `object` in its parent's child order (or among the roots), itself
// included; objects already on their way out are not counted.
std::vector<const SceneObject*> Siblings(const engine::World& world, const SceneObject& object) {
  std::vector<const SceneObject*> out;
  auto keep = [&](const SceneObject* o) {
    // The object itself is kept even when destroyed, so that UniquePath can still find its
    // position.
    if (o == &object || !o->destroyed()) out.push_back(o);
  };
  if (const engine::Transform* parent = object.transform().parent()) {
    for (const engine::Transform* child : parent->children()) {
      keep(&child->gameObject());
    }
  } else {
    for (const SceneObject* root : world.Roots()) {
      keep(root);
    }
  }
  return out;
}

// A null parent stands for the level above the roots, where every path starts.
std::vector<SceneObject*> Children(const engine::World& world, const SceneObject* parent) {
  std::vector<SceneObject*> out;
  if (!parent) {
    for (SceneObject* root : world.Roots()) {
      if (!root->destroyed()) out.push_back(root);
    }
    return out;
  }
  for (engine::Transform* child : parent->transform().children()) {
    if (!child->gameObject().destroyed()) out.push_back(&child->gameObject());
  }
  return out;
}

bool NeedsEscape(unsigned char c) {
  // Spaces and control bytes are escaped because command lines are split at whitespace, and '#'
  // because a leading one marks an id. Bytes from 0x80 up pass unchanged, so UTF-8 names stay
  // readable.
  return c <= 0x20 || c == 0x7f || c == '%' || c == '/' || c == '[' || c == ']' || c == '#';
}

std::string Escape(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      // The high four bits come first: '/' is 0x2F and becomes "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Segment {
  std::string name;
  // Empty when the segment has no brackets, which ResolveRef treats as index 0.
  std::optional<int> index;
};

std::optional<Segment> ParseSegment(std::string_view text, std::string& error) {
  Segment s;
  std::string_view name = text;
  if (!text.empty() && text.back() == ']') {
    const std::size_t open = text.rfind('[');
    if (open == std::string_view::npos) {
      error = "unmatched ']' in '" + std::string(text) + "'";
      return std::nullopt;
    }
    std::string why;
    // For "Box[2]" the bracket opens at 3 and the size is 6, so one character is taken from
    // position 4: "2". "Box[]" yields an empty word, which ReadWhole refuses.
    auto index = ReadWhole(text.substr(open + 1, text.size() - open - 2), 0, INT32_MAX, why);
    if (!index) {
      error = "bad index in '" + std::string(text) + "': " + why;
      return std::nullopt;
    }
    s.index = static_cast<int>(*index);
    name = text.substr(0, open);
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Checked on the raw text, so a bracket that comes from an escape is accepted as part of the
    // name.
    if (c == '[' || c == ']') {
      error = "unexpected '" + std::string(1, c) + "' in '" + std::string(text) +
              "' (a bracket in a name is written %5B or %5D)";
      return std::nullopt;
    }
    if (c != '%') {
      s.name += c;
      continue;
    }
    // Both digits must lie inside the name, so a trailing "%" or "%4" is a bad escape.
    const int hi = i + 2 < name.size() ? HexValue(name[i + 1]) : -1;
    const int lo = i + 2 < name.size() ? HexValue(name[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      error = "bad escape in '" + std::string(text) + "' (%XX with two hex digits; %25 is '%')";
      return std::nullopt;
    }
    // "%5B" gives 5 * 16 + 11 = 91, which is '['.
    s.name += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // An empty name needs an index, as in "[0]", the form UniquePath writes for nameless objects.
  // "A//B" is therefore an error.
  if (s.name.empty() && !s.index) {
    error = "empty name in the path";
    return std::nullopt;
  }
  return s;
}

std::string Where(std::string_view walked) {
  return walked.empty() ? std::string("among the scene roots")
                        : "under '" + std::string(walked) + "'";
}

}  // namespace

SceneObject* ResolveRef(const engine::World& world, std::string_view ref, std::string& error) {
  if (ref.empty()) {
    error = "empty object reference";
    return nullptr;
  }
  if (ref.front() == '#') {
    SceneObject* o = world.FindBySceneId(ref.substr(1));
    if (!o) error = "no object '" + std::string(ref) + "'";
    return o;
  }
  SceneObject* at = nullptr;
  std::size_t start = 0;
  // The "<=" lets a trailing slash produce one last empty segment: "A/" fails instead of passing
  // for "A".
  while (start <= ref.size()) {
    std::size_t slash = ref.find('/', start);
    if (slash == std::string_view::npos) slash = ref.size();
    std::string_view text = ref.substr(start, slash - start);
    std::string why;
    auto segment = ParseSegment(text, why);
    // The part already matched, without its slash: for "A/B/C" at start 4 it is "A/B". It is used
    // in the messages alone.
    const std::string_view walked = ref.substr(0, start == 0 ? 0 : start - 1);
    if (!segment) {
      error = "bad path '" + std::string(ref) + "': " + why;
      return nullptr;
    }
    const int wanted = segment->index.value_or(0);
    int seen = 0;
    SceneObject* next = nullptr;
    for (SceneObject* o : Children(world, at)) {
      // The count rises only on a matching name. If "Box[2]" is asked for and there are two, the
      // loop ends with seen at 2 and the message says "only 2 named 'Box'".
      if (o->name() == segment->name && seen++ == wanted) {
        next = o;
        break;
      }
    }
    if (!next) {
      error = "no object '" + std::string(ref) + "': ";
      error += seen == 0 ? "nothing named '" + segment->name + "' " + Where(walked)
                         : "only " + std::to_string(seen) + " named '" + segment->name + "' " +
                               Where(walked);
      return nullptr;
    }
    at = next;
    start = slash + 1;
  }
  return at;
}

std::string UniquePath(const engine::World& world, const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &object; o;) {
    chain.push_back(o);
    const engine::Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  std::string path;
  // The chain was gathered from the object upwards, so it is read backwards to start at the root.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const SceneObject& o = **it;
    int index = 0, shared = 0;
    for (const SceneObject* s : Siblings(world, o)) {
      if (s->name() != o.name()) continue;
      // The index is the number of same-named siblings before this one: the second of three called
      // Box has index 1 and becomes "Box[1]".
      if (s == &o) index = shared;
      ++shared;
    }
    if (!path.empty()) path += '/';
    path += Escape(o.name());
    if (shared > 1 || o.name().empty()) path += "[" + std::to_string(index) + "]";
  }
  return path;
}

}  // namespace app

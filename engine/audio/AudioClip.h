#pragma once
// A sound by resource name ("Audio/Fly") with its length and sample file; shared, immutable.
// A clip named by a scene is a placeholder until an AudioSource resolves it by name.
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

struct AudioClip {
  std::string name;
  double duration = 0;  // seconds at pitch 1; negative for a placeholder
  std::string path;

  bool placeholder() const { return duration < 0; }
  static std::shared_ptr<const AudioClip> Placeholder(std::string name) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), -1.0, {}});
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Scene fields hold clips as their resource name (or null for none).
template <>
struct FieldCodec<AudioClipPtr> {
  static bool Read(const Json& j, AudioClipPtr& v, FieldReadContext& ctx) {
    if (j.is_null()) return v.reset(), true;
    if (!j.is_string() || j.get<std::string>().empty()) {
      return ctx.Error("a clip resource name (\"Audio/Name\") or null"), false;
    }
    v = AudioClip::Placeholder(j.get<std::string>());
    return true;
  }
  static Json Write(const AudioClipPtr& v) { return v ? Json(v->name) : Json(nullptr); }
  static void Copy(const AudioClipPtr& from, AudioClipPtr& to, const CopyContext&) { to = from; }
};

}  // namespace engine

#pragma once
// Reads one field value from JSON the way the scene loader does, collecting "path: expected"
// messages, so codecs can be tested without a scene.
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace anim_test {

class FieldReader : public engine::FieldReadContext {
 public:
  std::vector<std::string> errors;

  engine::SceneObject* ResolveObject(std::string_view) override { return nullptr; }
  void Error(std::string_view expected) override {
    std::string path;
    for (const auto& p : path_)
      path += p;
    errors.push_back(path + ": " + std::string(expected));
  }
  void PushPath(std::string_view segment) override { path_.emplace_back(segment); }
  void PopPath() override { path_.pop_back(); }

  template <class T>
  bool Read(const std::string& json, T& value) {
    errors.clear();
    return engine::FieldCodec<T>::Read(engine::Json::parse(json), value, *this);
  }

 private:
  std::vector<std::string> path_;
};

}  // namespace anim_test

#pragma once
// One argument of a call by name: none, bool, int, float, string, an object or a component.
// Scene events, Invoke/BroadcastMessage and the automation protocol pass arguments this way.
#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Component;

class Arg {
 public:
  using Value =
      std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>, Ref<Component>>;
  Arg() = default;
  Arg(bool v) : value_(v) {}                            // NOLINT
  Arg(int v) : value_(v) {}                             // NOLINT
  Arg(float v) : value_(v) {}                           // NOLINT
  Arg(double v) : value_(static_cast<float>(v)) {}      // NOLINT
  Arg(std::string v) : value_(std::move(v)) {}          // NOLINT
  Arg(const char* v) : value_(std::string(v)) {}        // NOLINT
  Arg(SceneObject* v) : value_(Ref<SceneObject>(v)) {}  // NOLINT
  Arg(Component* v) : value_(Ref<Component>(v)) {}      // NOLINT

  bool empty() const { return std::holds_alternative<std::monostate>(value_); }
  const Value& value() const { return value_; }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&value_);
  }

 private:
  Value value_;
};

}  // namespace engine

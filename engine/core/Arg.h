#pragma once
// One argument of a call by name: none, bool, int, float, string, an object, a component, or a
// record of the program's own (a struct passed between components by a message).
// Scene events, Invoke/BroadcastMessage and the automation protocol pass arguments this way.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Component;

// A copy of a value of a code-defined type, read back only as that same type. Shared, so
// copying an Arg that holds one copies no record. Scene data and scripts cannot write one.
class AnyValue {
 public:
  template <class T>
  static AnyValue Of(T value) {
    AnyValue v;
    v.type_ = &typeid(T);
    v.value_ = std::make_shared<const T>(std::move(value));
    return v;
  }
  template <class T>
  const T* get() const {
    return value_ && *type_ == typeid(T) ? static_cast<const T*>(value_.get()) : nullptr;
  }

 private:
  AnyValue() = default;
  const std::type_info* type_ = nullptr;
  std::shared_ptr<const void> value_;
};

class Arg {
 public:
  using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>,
                             Ref<Component>, AnyValue>;
  Arg() = default;
  Arg(bool v) : value_(v) {}                            // NOLINT
  Arg(int v) : value_(v) {}                             // NOLINT
  Arg(float v) : value_(v) {}                           // NOLINT
  Arg(double v) : value_(static_cast<float>(v)) {}      // NOLINT
  Arg(std::string v) : value_(std::move(v)) {}          // NOLINT
  Arg(const char* v) : value_(std::string(v)) {}        // NOLINT
  Arg(SceneObject* v) : value_(Ref<SceneObject>(v)) {}  // NOLINT
  Arg(Component* v) : value_(Ref<Component>(v)) {}      // NOLINT

  // A record for a method that takes a T (a struct of the program's own).
  template <class T>
  static Arg Record(T record) {
    static_assert(std::is_class_v<T> && !std::is_same_v<T, std::string>,
                  "plain values and strings have constructors of their own");
    Arg a;
    a.value_ = AnyValue::Of(std::move(record));
    return a;
  }

  bool empty() const { return std::holds_alternative<std::monostate>(value_); }
  const Value& value() const { return value_; }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&value_);
  }
  // The record of type T this argument holds, or null.
  template <class T>
  const T* record() const {
    const AnyValue* v = std::get_if<AnyValue>(&value_);
    return v ? v->get<T>() : nullptr;
  }

 private:
  Value value_;
};

}  // namespace engine

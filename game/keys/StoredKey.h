#pragma once
// A typed key of the store: the name made from a row of the key table, the default that goes
// with it, and reads and writes through the world's store. Without a store a key reads as its
// default and a write is refused with a warning.
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/World.h"
#include "game/keys/KeyTable.h"

namespace keys {

// The row's pattern with each placeholder replaced, in order, by the next part. A part
// count that does not match the placeholders is a programming error: it logs and gives "".
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> parts);

template <class T>
constexpr StoredType TypeOf() {
  if constexpr (std::is_same_v<T, int>) return StoredType::Int;
  if constexpr (std::is_same_v<T, float>) return StoredType::Float;
  if constexpr (std::is_same_v<T, std::string>) return StoredType::String;
}

template <class T>
class StoredKey {
 public:
  StoredKey(const KeySpec& spec, std::initializer_list<std::string_view> parts, T fallback = T{})
      : spec_(&spec), name_(FillPattern(spec.pattern, parts)), fallback_(std::move(fallback)) {}

  const std::string& name() const { return name_; }
  const KeySpec& spec() const { return *spec_; }
  const T& fallback() const { return fallback_; }

  T Get(const engine::World& world) const;
  void Set(engine::World& world, const T& value) const;
  bool Exists(const engine::World& world) const;
  void Delete(engine::World& world) const;

 private:
  const KeySpec* spec_;
  std::string name_;
  T fallback_;
};

extern template class StoredKey<int>;
extern template class StoredKey<float>;
extern template class StoredKey<std::string>;

}  // namespace keys

/*
 * Turns key patterns into names and moves typed values between those names and the world's store.
 * FillPattern runs once, when a key is constructed; the accessors then look the store up afresh on
 * each call, so a key holds no link to a world.
 */
#include "game/keys/StoredKey.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace keys {

namespace {
std::string Mismatch(std::string_view pattern, std::size_t parts) {
  engine::Log::Error("stored key \"" + std::string(pattern) + "\": made with " +
                     std::to_string(parts) + " parts, which do not fit its placeholders");
  return {};
}
}  // namespace

// Placeholders are matched by position and the names inside the braces are not looked at:
// "{town}Workers" with "Oak" gives "OakWorkers".
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> parts) {
  std::string name;
  const std::string_view* next = parts.begin();
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    // With no brace left, open is npos and substr clamps the huge length, so this appends the rest
    // of the pattern.
    name.append(pattern.substr(at, open - at));
    if (open == std::string_view::npos) break;
    const std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos || next == parts.end()) {
      return Mismatch(pattern, parts.size());
    }
    name.append(*next++);
    at = close + 1;
  }
  // Parts left over mean too many were given.
  if (next != parts.end()) return Mismatch(pattern, parts.size());
  return name;
}

// The default covers both a missing store and, passed on to the store, a missing value.
template <class T>
T StoredKey<T>::Get(const engine::World& world) const {
  const engine::Prefs* prefs = world.Get<engine::Prefs>();
  if (!prefs) return fallback_;
  if constexpr (std::is_same_v<T, int>) return prefs->GetInt(name_, fallback_);
  if constexpr (std::is_same_v<T, float>) return prefs->GetFloat(name_, fallback_);
  if constexpr (std::is_same_v<T, std::string>) return prefs->GetString(name_, fallback_);
}

template <class T>
void StoredKey<T>::Set(engine::World& world, const T& value) const {
  engine::Prefs* prefs = world.Get<engine::Prefs>();
  if (!prefs) {
    engine::Log::Warning("no store: \"" + name_ + "\" is not kept");
    return;
  }
  if constexpr (std::is_same_v<T, int>) prefs->SetInt(name_, value);
  if constexpr (std::is_same_v<T, float>) prefs->SetFloat(name_, value);
  if constexpr (std::is_same_v<T, std::string>) prefs->SetString(name_, value);
}

template <class T>
bool StoredKey<T>::Exists(const engine::World& world) const {
  const engine::Prefs* prefs = world.Get<engine::Prefs>();
  return prefs && prefs->HasKey(name_);
}

template <class T>
void StoredKey<T>::Delete(engine::World& world) const {
  if (engine::Prefs* prefs = world.Get<engine::Prefs>()) prefs->DeleteKey(name_);
}

// The member bodies live here, so another value type needs its own line here and in the header.
template class StoredKey<int>;
template class StoredKey<float>;
template class StoredKey<std::string>;

}  // namespace keys

#pragma once
// What a field reader needs from whoever loads data into components: reference lookup, error
// reporting with the JSON path, and (when copying objects) the map from originals to copies.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class SceneObject;
class RefTarget;

class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  // "#id" (an object of this file) or "$Template"; null when unknown (after reporting an error).
  virtual SceneObject* ResolveObject(std::string_view ref) = 0;
  // Records an error about the value at the current path.
  virtual void Error(std::string_view expected) = 0;
  // Scoping of the JSON path used in error messages.
  virtual void PushPath(std::string_view segment) = 0;
  virtual void PopPath() = 0;
};

// Maps parts of an original tree to their copies while an object tree is duplicated, so that
// references inside the copied tree point at the copy.
struct CopyContext {
  std::unordered_map<const RefTarget*, RefTarget*> map;
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    auto it = map.find(original);
    return it == map.end() ? original : static_cast<T*>(it->second);
  }
};

class PathScope {
 public:
  PathScope(FieldReadContext& ctx, std::string_view segment) : ctx_(ctx) { ctx_.PushPath(segment); }
  ~PathScope() { ctx_.PopPath(); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  FieldReadContext& ctx_;
};

}  // namespace engine

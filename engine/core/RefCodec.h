#pragma once
// Scene references as field values: "#id" names an object of the file, "#id:Type" a component
// on it, "$Template" a template; null is none. Copies remap references inside the copied tree.
#include "engine/core/Registry.h"

namespace engine {

namespace detail {
// Splits "#id:Type" into the object part and the type name.
inline std::pair<std::string_view, std::string_view> SplitRef(std::string_view ref) {
  std::size_t colon = ref.find(':');
  if (colon == std::string_view::npos) return {ref, {}};
  return {ref.substr(0, colon), ref.substr(colon + 1)};
}
Json WriteRef(const RefTarget* target);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& v, FieldReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string())
      return ctx.Error("a reference string (\"#id\", \"#id:Type\" or \"$Template\")"), false;
    const std::string ref = j.get<std::string>();
    auto [objectPart, typeName] = detail::SplitRef(ref);
    SceneObject* o = ctx.ResolveObject(objectPart);
    if (!o) return false;
    if constexpr (std::is_same_v<T, SceneObject>) {
      v = o;
      return true;
    } else if constexpr (std::is_same_v<T, Transform>) {
      v = &o->transform();
      return true;
    } else {
      T* found = nullptr;
      if (!typeName.empty()) {
        const TypeInfo* info = Registry::Find(typeName);
        if (!info) return ctx.Error("a registered component type after ':'"), false;
        for (const auto& c : o->components()) {
          if (c->type() && c->type()->IsA(*info)) {
            found = dynamic_cast<T*>(c.get());
            if (found) break;
          }
        }
      } else {
        found = o->GetComponent<T>();
      }
      if (!found) return ctx.Error("an object that has the referenced component"), false;
      v = found;
      return true;
    }
  }
  static Json Write(const Ref<T>& v) { return detail::WriteRef(v.get()); }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
    to = ctx.Remap(from.get());
  }
};

}  // namespace engine

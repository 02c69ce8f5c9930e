/*
 * Turns typed members of components into entries that can be used by name at run time. A
 * registration macro calls Registry::Add during static initialization; Add creates a TypeInfo,
 * lets the reflect block fill it through a TypeBuilder, and stores it with Insert. Field and
 * Method wrap member pointers in closures that take a plain Component and cast it back to the
 * registered type. Callers find a TypeInfo through Registry and run those closures, with
 * FieldCodec converting field values and ArgTo converting method arguments.
 */
#pragma once
// The reflection registry: for every component type its name, base, factory, fields (for scene
// loading, inspection and copying) and methods callable by name (events, Invoke, messages).
// Each type registers once, next to its definition, with ORCHARD_REFLECT(Type) { r.Field(...); }.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// Record: a struct of the program's own, passed by code only (Arg::Record).
enum class ParamKind { None, Bool, Int, Float, String, Object, Component, Record };

// The closures cast without a runtime check, so a component passed to them must be of the type
// that registered the field, or derived from it.
struct FieldInfo {
  std::string name;
  std::function<bool(const Json&, Component&, FieldReadContext&)> read;
  std::function<Json(const Component&)> write;
  // The source comes first and the destination second. The context lets reference fields be
  // remapped to the copied objects.
  std::function<void(const Component&, Component&, const CopyContext&)> copy;
};

struct MethodInfo {
  std::string name;
  ParamKind param = ParamKind::None;
  // Returns false when the argument does not fit the parameter.
  std::function<bool(Component&, const Arg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  // Stays typeid(void) when the reflect block names no base; no component has that type, so the
  // link remains null.
  std::type_index baseType = typeid(void);
  const TypeInfo* base = nullptr;  // resolved when the registry is first queried
  // Empty for abstract types and those without a default constructor; Registry::Create then
  // returns null although the name is known.
  std::function<std::unique_ptr<Component>()> factory;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Tests with dynamic_cast, so unlike IsA it also accepts objects of derived classes that were
  // never registered.
  std::function<bool(const Component&)> isInstance;

  const MethodInfo* FindMethod(std::string_view name) const;
  const FieldInfo* FindField(std::string_view name) const;
  // Fields of this type and its registered bases, bases first.
  std::vector<const FieldInfo*> AllFields() const;
  bool IsA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder;

class Registry {
 public:
  template <class T>
  static bool Add(std::string name, void (*reflect)(TypeBuilder<T>&));

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  // Looks up exactly T and gives null if T is not registered, even when one of its bases is.
  template <class T>
  static const TypeInfo* Of() {
    return Find(std::type_index(typeid(T)));
  }
  static std::vector<const TypeInfo*> All();
  // Names registered by more than one type: scenes could name only the last of them, so any
  // entry here is a programming error (a test keeps the list empty).
  static std::vector<std::string> SharedNames();
  // Creates a registered component by type name; null for unknown names.
  static std::unique_ptr<Component> Create(std::string_view name);

 private:
  static void Insert(std::unique_ptr<TypeInfo> info);
};

// ---- argument conversion for methods ---------------------------------------------------------
namespace detail {
// The order of the tests matters: bool is also an integral type, and SceneObject* is also a
// pointer, so both must be matched before the general case. References and const are stripped
// first, so const std::string& counts as String.
template <class P>
struct ParamOf {
  using D = std::remove_cvref_t<P>;
  static constexpr ParamKind kind =
      std::is_same_v<D, bool>                                                 ? ParamKind::Bool
      : std::is_integral_v<D> || std::is_enum_v<D>                            ? ParamKind::Int
      : std::is_floating_point_v<D>                                           ? ParamKind::Float
      : std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ? ParamKind::String
      : std::is_same_v<D, SceneObject*>                                       ? ParamKind::Object
      : std::is_pointer_v<D>                                                  ? ParamKind::Component
                                                                              : ParamKind::Record;
};

// Writes to out only when it returns true. Numbers convert between int and float, but text is
// never parsed into a number.
template <class D>
bool ArgTo(const Arg& a, D& out) {
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = a.get<bool>()) return out = *b, true;
    // Any nonzero int is true, so 3 gives true and 0 gives false. A float is refused.
    if (auto* i = a.get<int>()) return out = *i != 0, true;
    return false;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = a.get<int>()) return out = static_cast<D>(*i), true;
    // The fraction is cut off, not rounded: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = a.get<float>()) return out = static_cast<D>(static_cast<int>(*f)), true;
    return false;
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = a.get<float>()) return out = static_cast<D>(*f), true;
    if (auto* i = a.get<int>()) return out = static_cast<D>(*i), true;
    return false;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    // For a string_view parameter the result points into the string held by the Arg, so the called
    // method must not keep it after it returns.
    if (auto* s = a.get<std::string>()) return out = D(*s), true;
    return false;
  } else if constexpr (std::is_same_v<D, SceneObject*>) {
    // A reference whose target is gone still counts as a fit and arrives as null.
    if (auto* o = a.get<Ref<SceneObject>>()) return out = o->get(), true;
    // A component argument stands for the object it sits on.
    if (auto* c = a.get<Ref<Component>>()) return out = *c ? &(*c)->gameObject() : nullptr, true;
    if (a.empty()) return out = nullptr, true;
    return false;
  } else if constexpr (std::is_class_v<D>) {
    if (const D* r = a.record<D>()) return out = *r, true;
    return false;
  } else {
    static_assert(std::is_pointer_v<D>, "unsupported parameter type for a method by name");
    using C = std::remove_pointer_t<D>;
    // A component of another class becomes null and the call still goes ahead, so methods taking a
    // component pointer must expect null. An object argument is searched for a component of the
    // wanted class instead.
    if (auto* c = a.get<Ref<Component>>()) return out = dynamic_cast<C*>(c->get()), true;
    if (auto* o = a.get<Ref<SceneObject>>())
      return out = *o ? (*o)->GetComponent<C>() : nullptr, true;
    if (a.empty()) return out = nullptr, true;
    return false;
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    // Only the C++ type is noted here, since the base may register later; Resolve turns it into a
    // pointer. A second call replaces the first.
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }

  template <class C, class V>
  TypeBuilder& Field(std::string name, V C::*member) {
    // C may be a base of T, because a pointer to an inherited member carries the class that
    // declares it. That lets T register a field of an unregistered base.
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    info_.fields.push_back(
        FieldInfo{std::move(name),
                  [member](const Json& j, Component& c, FieldReadContext& ctx) {
                    return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
                  },
                  [member](const Component& c) {
                    return FieldCodec<V>::Write(static_cast<const T&>(c).*member);
                  },
                  [member](const Component& from, Component& to, const CopyContext& ctx) {
                    FieldCodec<V>::Copy(static_cast<const T&>(from).*member,
                                        static_cast<T&>(to).*member, ctx);
                  }});
    return *this;
  }

  template <class C, class R>
  TypeBuilder& Method(std::string name, R (C::*fn)()) {
    // Whatever argument the caller passes is ignored, so this call cannot fail to fit. The
    // method's return value is dropped.
    info_.methods.push_back(
        MethodInfo{std::move(name), ParamKind::None, [fn](Component& c, const Arg&) {
                     (static_cast<T&>(c).*fn)();
                     return true;
                   }});
    return *this;
  }

  template <class C, class R, class P>
  TypeBuilder& Method(std::string name, R (C::*fn)(P)) {
    using D = std::remove_cvref_t<P>;
    info_.methods.push_back(
        MethodInfo{std::move(name), detail::ParamOf<P>::kind, [fn](Component& c, const Arg& a) {
                     // Holds the converted argument during the call, which is why the parameter
                     // type needs a default value. A method taking it by reference must not keep
                     // that reference.
                     D value{};
                     if (!detail::ArgTo(a, value)) return false;
                     (static_cast<T&>(c).*fn)(value);
                     return true;
                   }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
bool Registry::Add(std::string name, void (*reflect)(TypeBuilder<T>&)) {
  static_assert(std::is_base_of_v<Component, T>, "only components are registered");
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = typeid(T);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info->factory = [] { return MakeComponent<T>(); };
  }
  info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  TypeBuilder<T> builder(*info);
  // Runs before Insert, so the registry receives an entry whose fields and methods are complete.
  reflect(builder);
  Insert(std::move(info));
  // The result exists so that a static variable can be initialized by the call, which makes
  // registration happen at startup.
  return true;
}

}  // namespace engine

#define ORCHARD_CAT2(a, b) a##b
#define ORCHARD_CAT(a, b) ORCHARD_CAT2(a, b)
// Registers T under NAME; the block that follows receives the builder as `r`.
#define ORCHARD_REFLECT_NAMED(T, NAME)                                              \
  static void ORCHARD_CAT(orchardReflect_, __LINE__)(::engine::TypeBuilder<T> & r); \
  [[maybe_unused]] static const bool ORCHARD_CAT(orchardRegistered_, __LINE__) =    \
      ::engine::Registry::Add<T>(NAME, &ORCHARD_CAT(orchardReflect_, __LINE__));    \
  static void ORCHARD_CAT(orchardReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & r)
// The name is the type exactly as written, so a namespace prefix becomes part of it.
#define ORCHARD_REFLECT(T) ORCHARD_REFLECT_NAMED(T, #T)

#include "engine/core/RefCodec.h"
#include "engine/core/StructCodec.h"

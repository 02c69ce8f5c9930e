/*
 * Converts field values to and from JSON through a FieldCodec specialisation picked at compile
 * time from the field's type; using a type that has none fails to compile. The readers defined
 * here report a mismatch through the context, return false and leave the target untouched, so a
 * field keeps its earlier value. Array readers fill a local and assign it only on success, pushing
 * "[i]" onto the path so that an error names its element. Copying is plain assignment except for
 * std::vector, which hands the CopyContext to its element codec.
 */
#pragma once
// How a field's value is read from scene JSON, written for inspection, and copied when an object
// tree is duplicated. Specialise FieldCodec<T> for a new field type next to that type.
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/FieldCodecNumbers.h"
#include "engine/core/FieldContext.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;

// Enable lets a partial specialisation cover a family of types by condition; a type that met two
// such conditions would be ambiguous.
template <class T, class Enable = void>
struct FieldCodec;  // Read(const Json&, T&, FieldReadContext&) -> bool; Write(const T&) -> Json;
                    // Copy(const T& from, T& to, const CopyContext&)

// Default copy is plain assignment.
template <class T>
struct PlainCopy {
  // Ignores the context, so it suits only values that hold no references into the copied tree.
  static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
  static bool Read(const Json& j, bool& v, FieldReadContext& ctx) {
    // Error returns nothing, so the comma expression makes the result false once the error is
    // recorded. The numbers 0 and 1 are not accepted as booleans.
    if (!j.is_boolean()) return ctx.Error("a boolean"), false;
    v = j.get<bool>();
    return true;
  }
  static Json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
  static bool Read(const Json& j, T& v, FieldReadContext& ctx) { return ReadInteger(j, v, ctx); }
  static Json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
  static bool Read(const Json& j, T& v, FieldReadContext& ctx) { return ReadFloat(j, v, ctx); }
  static Json Write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static bool Read(const Json& j, std::string& v, FieldReadContext& ctx) {
    if (!j.is_string()) return ctx.Error("a string"), false;
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
};

// Enums read their underlying number; types may add names through EnumNames<E>. A named enum
// takes only the numbers its names cover.
template <class E>
struct EnumNames {
  static constexpr const char* const* names = nullptr;  // array indexed by value, or null
  static constexpr int count = 0;
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  using Underlying = std::underlying_type_t<E>;

  static bool Read(const Json& j, E& v, FieldReadContext& ctx) {
    if (j.is_number()) return ReadNumber(j, v, ctx);
    // Names match exactly, including case, and a name's index is its value. An unnamed enum given
    // a string falls through to the error.
    if (j.is_string() && EnumNames<E>::names) {
      for (int i = 0; i < EnumNames<E>::count; ++i) {
        if (j.get<std::string>() == EnumNames<E>::names[i]) {
          v = static_cast<E>(i);
          return true;
        }
      }
    }
    return ctx.Error("an enum value (number or name)"), false;
  }
  static Json Write(E v) {
    int i = static_cast<int>(v);
    // A value its names don't cover is written as its number, which ReadNumber would refuse for a
    // named enum.
    if (EnumNames<E>::names && i >= 0 && i < EnumNames<E>::count) return EnumNames<E>::names[i];
    return i;
  }

 private:
  static bool ReadNumber(const Json& j, E& v, FieldReadContext& ctx) {
    Underlying n{};
    const bool named = EnumNames<E>::names != nullptr;
    // IntegerFits refuses fractions and values outside the underlying type. The cmp functions
    // compare correctly whether that type is signed or not. With three names, 2 is accepted, while
    // 3 fails with "0 to 2 or a name, got 3".
    if (detail::IntegerFits(j, n) &&
        (!named || (std::cmp_greater_equal(n, 0) && std::cmp_less(n, EnumNames<E>::count)))) {
      v = static_cast<E>(n);
      return true;
    }
    const std::string range = named
                                  ? "0 to " + std::to_string(EnumNames<E>::count - 1) + " or a name"
                                  : detail::RangeText<Underlying>();
    return ctx.Error("an enum value from " + range + ", got " + j.dump()), false;
  }
};

template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(const Json& j, V& v, FieldReadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
      return ctx.Error("an array of " + std::to_string(N) + " numbers"), false;
    }
    V out;
    for (int i = 0; i < N; ++i) {
      const Json& e = j[static_cast<std::size_t>(i)];
      // Checked before the path is extended, so a non-number is reported against the whole array;
      // a number too large for float is reported at its own index.
      if (!e.is_number()) return ctx.Error("an array of " + std::to_string(N) + " numbers"), false;
      PathScope scope(ctx, "[" + std::to_string(i) + "]");
      if (!ReadFloat(e, out[i], ctx)) return false;
    }
    v = out;
    return true;
  }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i)
      a.push_back(v[i]);
    return a;
  }
  static void Copy(const V& from, V& to, const CopyContext&) { to = from; }
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {};

// Rotations are written as Euler angles in degrees, like the scene format's "rotation".
template <>
struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
  static bool Read(const Json& j, glm::quat& v, FieldReadContext& ctx);
  static Json Write(const glm::quat& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, FieldReadContext& ctx) {
    if (!j.is_array()) return ctx.Error("an array"), false;
    // Elements start value-initialised, not from the field's present contents.
    std::vector<T> out(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      PathScope scope(ctx, "[" + std::to_string(i) + "]");
      // Read stands before `&& ok` so that it runs even after a failure: reading [1, "a", 2, "b"]
      // as integers reports both [1] and [3], then leaves v as it was.
      ok = FieldCodec<T>::Read(j[i], out[i], ctx) && ok;
    }
    if (ok) v = std::move(out);
    return ok;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v)
      a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  // Goes through the element codec, so that elements holding references can be remapped to the
  // copies. Resizing first drops surplus elements of `to`.
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& ctx) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
      FieldCodec<T>::Copy(from[i], to[i], ctx);
  }
};

}  // namespace engine

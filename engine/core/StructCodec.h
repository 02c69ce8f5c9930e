#pragma once
// Plain structs as field values (level tables, records). A struct opts in with a member
//   template <class V> void Visit(V&& v) { v("speed", speed); v("price", price); }
// Missing keys keep their defaults; unknown keys are errors.
#include "engine/core/FieldCodec.h"

namespace engine {

namespace detail {
struct NullVisitor {
  template <class M>
  void operator()(const char*, M&) {}
};
}  // namespace detail

template <class T>
concept VisitableStruct = requires(T t, detail::NullVisitor v) {
  t.Visit(v);
};

template <VisitableStruct T>
struct FieldCodec<T> {
  static bool Read(const Json& j, T& v, FieldReadContext& ctx) {
    if (!j.is_object()) return ctx.Error("an object"), false;
    T out = v;
    bool ok = true;
    std::size_t known = 0;
    out.Visit([&](const char* name, auto& member) {
      auto it = j.find(name);
      if (it == j.end()) return;
      ++known;
      PathScope scope(ctx, std::string(".") + name);
      using M = std::remove_cvref_t<decltype(member)>;
      ok = FieldCodec<M>::Read(*it, member, ctx) && ok;
    });
    if (known != j.size()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        out.Visit([&](const char* name, auto&) { found = found || it.key() == name; });
        if (!found) {
          PathScope scope(ctx, "." + it.key());
          ctx.Error("no such field");
          ok = false;
        }
      }
    }
    if (ok) v = std::move(out);
    return ok;
  }
  static Json Write(const T& v) {
    Json out = Json::object();
    const_cast<T&>(v).Visit([&](const char* name, auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      out[name] = FieldCodec<M>::Write(member);
    });
    return out;
  }
  static void Copy(const T& from, T& to, const CopyContext& ctx) {
    to = from;
    to.Visit([&](const char*, auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      FieldCodec<M>::Copy(member, member, ctx);
    });
  }
};

}  // namespace engine

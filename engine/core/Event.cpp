/*
 * Reads, writes, copies and runs the event calls stored in scene data, each made of a target
 * object, a component type, a method name and perhaps a constant argument. Reading checks a call
 * against the registry and keeps the component and method it found, so Call does not search by
 * name again. Copying then points those references at the counterparts given by the copy context.
 * The component name GameObject is a special case: it allows only SetActive and leaves the
 * component and method unset.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"

namespace engine {

void PersistentCall::Call(const Arg& dynamic) const {
  // A constant from the scene data wins over the value the event passes.
  const Arg& a = hasArg ? arg : dynamic;
  if (componentName == "GameObject") {
    SceneObject* o = object.get();
    if (!o) return;
    if (methodName == "SetActive") {
      // An argument of another type than bool leaves the object as it is.
      if (const bool* b = a.get<bool>()) o->SetActive(*b);
    }
    return;
  }
  Component* c = target.get();
  // A missing target is skipped silently; only an argument the method refuses is logged.
  if (!c || !method) return;
  if (!method->call(*c, a)) {
    Log::Warning("event call " + componentName + "." + methodName +
                 " got an argument it cannot take");
  }
}

namespace detail {
namespace {

// Reads the constant in the form the method's parameter asks for. The texts given to Error name
// what was expected, and the comma operator then makes the result false.
bool ReadConstant(const Json& j, ParamKind kind, Arg& out, FieldReadContext& ctx) {
  switch (kind) {
    case ParamKind::None:
      return ctx.Error("no argument (the method takes none)"), false;
    case ParamKind::Bool:
      if (!j.is_boolean()) return ctx.Error("a boolean argument"), false;
      out = Arg(j.get<bool>());
      return true;
    case ParamKind::Int: {
      // A JSON 3.0 is refused here, while a float parameter takes both 3 and 3.0.
      if (!j.is_number_integer()) return ctx.Error("an integer argument"), false;
      int i = 0;
      if (!ReadInteger(j, i, ctx)) return false;
      out = Arg(i);
      return true;
    }
    case ParamKind::Float: {
      if (!j.is_number()) return ctx.Error("a number argument"), false;
      float f = 0;
      if (!ReadFloat(j, f, ctx)) return false;
      out = Arg(f);
      return true;
    }
    case ParamKind::String:
      if (!j.is_string()) return ctx.Error("a string argument"), false;
      out = Arg(j.get<std::string>());
      return true;
    case ParamKind::Object:
    case ParamKind::Component: {
      if (j.is_null()) {
        out = Arg();
        return true;
      }
      if (!j.is_string()) return ctx.Error("a reference argument"), false;
      const std::string ref = j.get<std::string>();
      auto [objectPart, typeName] = SplitRef(ref);
      SceneObject* o = ctx.ResolveObject(objectPart);
      if (!o) return false;
      // An object parameter ignores a type suffix, and a component parameter written without one
      // receives the object itself.
      if (kind == ParamKind::Object || typeName.empty()) {
        out = Arg(o);
        return true;
      }
      // An unknown type gives null, so the loop matches nothing and the error below is reported.
      // Otherwise the first component of that type, or of one derived from it, is taken.
      const TypeInfo* t = Registry::Find(typeName);
      for (const auto& c : o->components()) {
        if (t && c->type() && c->type()->IsA(*t)) {
          out = Arg(c.get());
          return true;
        }
      }
      return ctx.Error("an object that has the argument's component"), false;
    }
    case ParamKind::Record:
      return ctx.Error("no constant (the method takes a record only code can pass)"), false;
  }
  return false;
}

bool ReadCall(const Json& j, PersistentCall& call, FieldReadContext& ctx) {
  if (!j.is_object()) return ctx.Error("an event call object"), false;
  // All three keys are checked before any is used, so the reads below can rely on strings being
  // there.
  for (const char* key : {"target", "component", "call"}) {
    if (!j.contains(key) || !j[key].is_string()) {
      PathScope scope(ctx, std::string(".") + key);
      return ctx.Error("a string"), false;
    }
  }
  SceneObject* o = nullptr;
  {
    PathScope scope(ctx, ".target");
    o = ctx.ResolveObject(j["target"].get<std::string>());
    if (!o) return false;
  }
  call.object = o;
  call.componentName = j["component"].get<std::string>();
  call.methodName = j["call"].get<std::string>();
  // Without a constant the method gets the event's own value when called, and that value is not
  // checked here.
  call.hasArg = j.contains("arg");
  ParamKind kind = ParamKind::None;
  if (call.componentName == "GameObject") {
    if (call.methodName != "SetActive") {
      PathScope scope(ctx, ".call");
      return ctx.Error("SetActive (the only object-level call)"), false;
    }
    kind = ParamKind::Bool;
  } else {
    const TypeInfo* type = Registry::Find(call.componentName);
    if (!type) {
      PathScope scope(ctx, ".component");
      return ctx.Error("a registered component type"), false;
    }
    Component* target = nullptr;
    for (const auto& c : o->components()) {
      if (c->type() && c->type()->IsA(*type)) {
        target = c.get();
        break;
      }
    }
    if (!target) {
      PathScope scope(ctx, ".component");
      return ctx.Error("a component the target object has"), false;
    }
    call.target = target;
    // Searched on the type named in the data, which may be a base of the component found above.
    call.method = type->FindMethod(call.methodName);
    if (!call.method) {
      PathScope scope(ctx, ".call");
      return ctx.Error("a method registered for " + call.componentName), false;
    }
    kind = call.method->param;
  }
  if (call.hasArg) {
    PathScope scope(ctx, ".arg");
    return ReadConstant(j["arg"], kind, call.arg, ctx);
  }
  return true;
}

Json ArgToJson(const Arg& a) {
  return std::visit(
      [](const auto& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        // An empty argument and a record both become null, as a record has no JSON form.
        if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, AnyValue>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, Ref<SceneObject>> ||
                             std::is_same_v<V, Ref<Component>>) {
          return WriteRef(v.get());
        } else {
          return v;
        }
      },
      a.value());
}

}  // namespace

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, FieldReadContext& ctx) {
  if (!j.is_array()) return ctx.Error("an array of event calls"), false;
  std::vector<PersistentCall> calls(j.size());
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    PathScope scope(ctx, "[" + std::to_string(i) + "]");
    // ReadCall stands before ok, so the remaining calls are still read after a failure and one
    // pass reports the errors of all of them.
    ok = ReadCall(j[i], calls[i], ctx) && ok;
  }
  // Replaces the list only when every call was read; on failure the caller's old calls remain.
  if (ok) out = std::move(calls);
  return ok;
}

Json WritePersistentCalls(const std::vector<PersistentCall>& calls) {
  Json a = Json::array();
  for (const auto& c : calls) {
    Json e{{"target", WriteRef(c.object.get())},
           {"component", c.componentName},
           {"call", c.methodName}};
    // Written only for a constant, because ReadCall takes the presence of this key as the sign
    // that there is one.
    if (c.hasArg) e["arg"] = ArgToJson(c.arg);
    a.push_back(std::move(e));
  }
  return a;
}

void CopyPersistentCalls(const std::vector<PersistentCall>& from, std::vector<PersistentCall>& to,
                         const CopyContext& ctx) {
  // Copies everything and then remaps the references. The method pointer needs no change, since it
  // belongs to the type and not to one component.
  to = from;
  for (auto& c : to) {
    c.object = ctx.Remap(c.object.get());
    c.target = ctx.Remap(c.target.get());
    // An argument holds one kind of value, so at most one of these two lines replaces it.
    if (auto* o = c.arg.get<Ref<SceneObject>>()) c.arg = Arg(ctx.Remap(o->get()));
    if (auto* comp = c.arg.get<Ref<Component>>()) c.arg = Arg(ctx.Remap(comp->get()));
  }
}

}  // namespace detail
}  // namespace engine

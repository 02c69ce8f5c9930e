// The commands every run has: time (step, wait), input (stick, click, pause, resume), calls by
// name, inspection (inspect, find) and quit.
#include <algorithm>
#include <optional>

#include "app/automation/Automation.h"
#include "app/automation/Numbers.h"
#include "engine/core/Registry.h"

namespace app {
namespace {

using engine::Component;
using engine::SceneObject;

// Converts a script word to an argument of the kind `method` takes; `error` says why not.
std::optional<engine::Arg> ParseArg(const std::string& word, const engine::MethodInfo& method,
                                    const Automation& automation, std::string& error) {
  using engine::ParamKind;
  // Holds the number reader's or resolver's reason, which is put behind the kind of argument
  // expected.
  std::string why;
  switch (method.param) {
    case ParamKind::None:
      error = "takes no argument";
      return std::nullopt;
    case ParamKind::Bool:
      if (word == "true" || word == "1") return engine::Arg(true);
      if (word == "false" || word == "0") return engine::Arg(false);
      error = "takes true or false, not '" + word + "'";
      return std::nullopt;
    case ParamKind::Int:
      // ReadInt32 has already checked the range, so the cast cannot change the value.
      if (auto v = ReadInt32(word, why)) return engine::Arg(static_cast<int>(*v));
      error = "takes an int: " + why;
      return std::nullopt;
    case ParamKind::Float:
      if (auto v = ReadFloat(word, why)) return engine::Arg(*v);
      error = "takes a float: " + why;
      return std::nullopt;
    case ParamKind::String:
      return engine::Arg(word);
    // Both kinds pass the scene object itself, even where the method takes a component.
    case ParamKind::Object:
    case ParamKind::Component:
      if (SceneObject* o = automation.Resolve(word, why)) return engine::Arg(o);
      error = "takes an object: " + why;
      return std::nullopt;
    case ParamKind::Record:
      break;  // a record only code can pass
  }
  error = "has a parameter the protocol cannot pass";
  return std::nullopt;
}

// Returns the first live component whose type passes IsA, so asking for a base type also finds a
// component derived from it. Null means there is none.
Component* FindComponentOfType(const SceneObject& o, const engine::TypeInfo& type) {
  for (const auto& c : o.components()) {
    if (!c->destroyed() && c->type() && c->type()->IsA(type)) return c.get();
  }
  return nullptr;
}

}  // namespace

void Automation::RegisterBuiltins() {
  RegisterTimeCommands();
  RegisterObjectCommands();

  // Commands without arguments that just do something and say so.
  auto simple = [this](const char* name, std::function<void()> action) {
    // The name doubles as the usage text. The handler keeps the bare pointer, so callers must pass
    // a string that outlives the command, such as a literal.
    Register(name, name, [name, action = std::move(action)](const Call& c, std::string& err) {
      if (!c.args.empty()) {
        err = std::string(name) + " takes no arguments";
        return Json();
      }
      action();
      return Json{{"ok", name}};
    });
  };
  simple("pause", [this] { world_.SetApplicationPaused(true); });
  simple("resume", [this] { world_.SetApplicationPaused(false); });
  // Sets a flag and nothing more: Execute does not look at it, so the code that feeds in the lines
  // has to ask quitRequested() and stop.
  simple("quit", [this] { quit_ = true; });
}

void Automation::RegisterTimeCommands() {
  Register("step", "step N (frames, 0 to 2147483647)", [this](const Call& c, std::string& err) {
    // The comma operator sets err and then returns a null Json. Execute tests err first and adds
    // the usage text, so handlers give just the reason.
    if (c.args.size() != 1) return err = "step takes one whole number of frames", Json();
    std::string why;
    auto frames = ReadWhole(c.args[0], 0, kMaxFrames, why);
    if (!frames) return err = "step: the frame count " + why, Json();
    for (std::int64_t i = 0; i < *frames; ++i) {
      // Returning null without an error is enough here: Execute sees halted() and prints the halt
      // line instead. "step 0" never enters the loop and still reports the time.
      if (!Advance()) return Json();
    }
    return TimeLine("step");
  });

  Register("wait", "wait S (simulated seconds, 0 to 35791394.1)",
           [this](const Call& c, std::string& err) {
             if (c.args.size() != 1) return err = "wait takes one number of seconds", Json();
             std::string why;
             auto seconds = ReadReal(c.args[0], 0, kMaxSeconds, why);
             if (!seconds) return err = "wait: the seconds " + why, Json();
             // Advances game time; at time scale 0 it advances frames for the real seconds.
             const double end = world_.time().time() + *seconds - 1e-9;
             const double realEnd = world_.time().unscaledTime() + *seconds - 1e-9;
             // At time scale 0.5, "wait 1" runs until game time has moved 1 second, about 2
             // unscaled seconds. At scale 0 game time stands still, so the unscaled clock has to
             // end the loop. The scale is read again each frame because the game may change it
             // during the wait.
             while (world_.time().time() < end &&
                    (world_.time().timeScale() > 0 || world_.time().unscaledTime() < realEnd)) {
               if (!Advance()) return Json();
             }
             return TimeLine("wait");
           });
}

void Automation::RegisterObjectCommands() {
  Register("stick", "stick X Z (axes, clamped to [-1, 1])",
           [this](const Call& c, std::string& err) {
             if (c.args.size() != 2) return err = "stick takes two numbers", Json();
             std::string why;
             auto x = ReadFloat(c.args[0], why);
             // Z is read only if X was good, so the message describes the first bad word.
             auto z = x ? ReadFloat(c.args[1], why) : std::nullopt;
             if (!x || !z) return err = "stick: the axis " + why, Json();
             // "stick 3 -0.5" stores 1 and -0.5, and the reply shows these clamped values. NaN
             // cannot get here, because ReadFloat refuses it.
             stickX_ = std::clamp(*x, -1.0f, 1.0f);
             stickZ_ = std::clamp(*z, -1.0f, 1.0f);
             // The sink is optional; without one the axes can still be read through stickX() and
             // stickZ().
             if (stickSink_) stickSink_(stickX_, stickZ_);
             return Json{{"ok", "stick"}, {"x", stickX_}, {"z", stickZ_}};
           });

  Register("click", "click REF", [this](const Call& c, std::string& err) {
    if (c.args.size() != 1) return err = "click takes one object reference", Json();
    // Resolve writes its message straight into err, so a null object needs no further text.
    SceneObject* o = Resolve(c.args[0], err);
    if (!o) return Json();
    // The button type is looked up by name, which keeps this code free of the UI headers. If no
    // such type is registered, the command ends in the "has no button" error.
    const engine::TypeInfo* button = engine::Registry::Find("Button");
    Component* b = button ? FindComponentOfType(*o, *button) : nullptr;
    const engine::MethodInfo* click = button ? button->FindMethod("Click") : nullptr;
    if (!b || !click) return err = "'" + c.args[0] + "' has no button", Json();
    // An object under an inactive parent is refused too, since the check covers the whole
    // hierarchy.
    if (!o->activeInHierarchy()) return err = "'" + c.args[0] + "' is inactive", Json();
    click->call(*b, {});
    return Json{{"ok", "click"}, {"target", c.args[0]}};
  });

  Register("call", "call REF TYPE METHOD [ARG]", [this](const Call& c, std::string& err) {
    // Arguments are split at whitespace, so a text argument has to be a single word: "hello world"
    // would count as two and can push the total past four.
    if (c.args.size() < 3 || c.args.size() > 4) {
      err = "call takes an object, a component type, a method and an optional argument";
      return Json();
    }
    SceneObject* o = Resolve(c.args[0], err);
    if (!o) return Json();
    const engine::TypeInfo* type = engine::Registry::Find(c.args[1]);
    if (!type) return err = "unknown component type '" + c.args[1] + "'", Json();
    Component* target = FindComponentOfType(*o, *type);
    if (!target) return err = "'" + c.args[0] + "' has no " + c.args[1], Json();
    // The method is looked up on the type named in the command, not on the component's own type.
    // To call a method that a derived type adds, name the derived type.
    const engine::MethodInfo* m = type->FindMethod(c.args[2]);
    if (!m) return err = c.args[1] + " has no method '" + c.args[2] + "'", Json();
    const std::string method = c.args[1] + "." + c.args[2];
    engine::Arg arg;
    if (c.args.size() == 4) {
      std::string why;
      auto parsed = ParseArg(c.args[3], *m, *this, why);
      if (!parsed) {
        return err = "argument '" + c.args[3] + "' does not fit " + method + ": " + why, Json();
      }
      arg = std::move(*parsed);
    } else if (m->param != engine::ParamKind::None && m->param != engine::ParamKind::Object &&
               m->param != engine::ParamKind::Component) {
      return err = method + " needs an argument", Json();
    }
    // The method itself can still refuse the argument, which is reported as an error rather than
    // dropped.
    if (!m->call(*target, arg)) return err = "argument does not fit " + method, Json();
    return Json{{"ok", "call"}, {"target", c.args[0]}, {"method", method}};
  });

  Register("inspect", "inspect REF", [this](const Call& c, std::string& err) {
    if (c.args.size() != 1) return err = "inspect takes one object reference", Json();
    SceneObject* o = Resolve(c.args[0], err);
    return o ? Inspect(*o) : Json();
  });

  Register("find", "find TAG", [this](const Call& c, std::string& err) {
    if (c.args.size() != 1) return err = "find takes one tag", Json();
    Json paths = Json::array();
    // A tag that matches nothing prints an empty list and is not an error. The paths are escaped
    // and unique, so a script can pass them back as REF.
    for (SceneObject* o : world_.FindObjectsWithTag(c.args[0])) {
      paths.push_back(PathOf(*o));
    }
    return Json{{"tag", c.args[0]}, {"objects", paths}};
  });
}

}  // namespace app

#include "app/automation/Automation.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Registry.h"

namespace app {
namespace {

using engine::Component;
using engine::SceneObject;

std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
      ++i;
    std::size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
      ++i;
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  return words;
}

bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Script text may hold bytes that are not UTF-8; they must not stop the run.
std::string Dump(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Vec(const glm::vec3& v) {
  return Json::array({v.x, v.y, v.z});
}

// Converts a script word to a method argument of the kind the method takes.
bool ParseArg(const std::string& word, engine::ParamKind kind, const engine::World& world,
              engine::Arg& out) {
  using engine::ParamKind;
  switch (kind) {
    case ParamKind::None:
      return false;
    case ParamKind::Bool:
      if (word == "true" || word == "1") return out = engine::Arg(true), true;
      if (word == "false" || word == "0") return out = engine::Arg(false), true;
      return false;
    case ParamKind::Int: {
      long long v;
      if (!ParseInt(word, v)) return false;
      out = engine::Arg(static_cast<int>(v));
      return true;
    }
    case ParamKind::Float: {
      double v;
      if (!ParseFloat(word, v)) return false;
      out = engine::Arg(static_cast<float>(v));
      return true;
    }
    case ParamKind::String:
      out = engine::Arg(word);
      return true;
    case ParamKind::Object:
    case ParamKind::Component: {
      SceneObject* o = world.Find(word);
      if (!o) return false;
      out = engine::Arg(o);
      return true;
    }
  }
  return false;
}

Component* FindComponentOfType(const SceneObject& o, const engine::TypeInfo& type) {
  for (const auto& c : o.components()) {
    if (!c->destroyed() && c->type() && c->type()->IsA(type)) return c.get();
  }
  return nullptr;
}

}  // namespace

Automation::Automation(engine::World& world, std::ostream& out) : world_(world), out_(out) {
  RegisterBuiltins();
}

void Automation::Register(std::string name, std::string usage, Handler handler) {
  commands_[std::move(name)] = Command{std::move(usage), std::move(handler)};
}

void Automation::AddInspector(Inspector inspector) {
  inspectors_.push_back(std::move(inspector));
}

void Automation::PrintError(const std::string& message, int line) {
  ++errors_;
  out_ << Dump(Json{{"error", message}, {"line", line}}) << '\n' << std::flush;
}

bool Automation::Execute(std::string_view line, int lineNumber) {
  std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos || line[start] == '#') return true;  // blank or comment
  line = line.substr(start);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  std::size_t nameEnd = line.find_first_of(" \t");
  std::string name(line.substr(0, nameEnd));
  Call call;
  if (nameEnd != std::string_view::npos) {
    std::string_view rest = line.substr(nameEnd);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    call.rest = std::string(rest);
    call.args = Split(rest);
  }
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    PrintError("unknown command '" + name + "'", lineNumber);
    return false;
  }
  std::string error;
  Json result = it->second.handler(call, error);
  if (!error.empty()) {
    PrintError(error + " (usage: " + it->second.usage + ")", lineNumber);
    return false;
  }
  if (!result.is_null()) out_ << Dump(result) << '\n' << std::flush;
  return true;
}

SceneObject* Automation::Resolve(const std::string& ref, std::string& error) const {
  SceneObject* o = world_.Find(ref);
  if (!o) error = "no object '" + ref + "'";
  return o;
}

Json Automation::Inspect(const SceneObject& o) const {
  Json components = Json::array();
  Json result{{"name", o.name()},
              {"path", o.Path()},
              {"tag", o.tag()},
              {"active", o.activeInHierarchy()},
              {"activeSelf", o.activeSelf()},
              {"position", Vec(o.transform().position())}};
  if (!o.sceneId().empty()) result["id"] = o.sceneId();
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    Json entry{{"type", c->TypeName()}, {"enabled", c->enabled()}};
    Json fields = Json::object();
    if (c->type()) {
      for (const engine::FieldInfo* f : c->type()->AllFields())
        fields[f->name] = f->write(*c);
    }
    entry["fields"] = std::move(fields);
    for (const auto& inspector : inspectors_)
      inspector(*c, entry);
    // Stacks of items are also summarised on the object itself.
    if (entry.contains("items") && !result.contains("items")) result["items"] = entry["items"];
    if (entry.contains("crowd") && !result.contains("crowd")) result["crowd"] = entry["crowd"];
    components.push_back(std::move(entry));
  }
  result["components"] = std::move(components);
  return result;
}

void Automation::RegisterBuiltins() {
  auto timeLine = [this](const char* what) {
    return Json{
        {"ok", what}, {"frame", world_.time().frameCount()}, {"time", world_.time().time()}};
  };

  Register("step", "step N (frames, N >= 0)", [this, timeLine](const Call& c, std::string& err) {
    long long n = 0;
    if (c.args.size() != 1 || !ParseInt(c.args[0], n) || n < 0) {
      err = "step takes one whole number of frames";
      return Json();
    }
    world_.StepFrames(static_cast<int>(n));
    return timeLine("step");
  });

  Register("wait", "wait S (simulated seconds, S >= 0)",
           [this, timeLine](const Call& c, std::string& err) {
             double s = 0;
             if (c.args.size() != 1 || !ParseFloat(c.args[0], s) || s < 0) {
               err = "wait takes one number of seconds";
               return Json();
             }
             // Advances game time; at time scale 0 it advances frames for the real seconds.
             const double end = world_.time().time() + s - 1e-9;
             const double realEnd = world_.time().unscaledTime() + s - 1e-9;
             while (world_.time().time() < end &&
                    (world_.time().timeScale() > 0 || world_.time().unscaledTime() < realEnd)) {
               world_.Step();
             }
             return timeLine("wait");
           });

  Register("stick", "stick X Z (axes in [-1, 1])", [this](const Call& c, std::string& err) {
    double x = 0, z = 0;
    if (c.args.size() != 2 || !ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], z)) {
      err = "stick takes two numbers";
      return Json();
    }
    stickX_ = static_cast<float>(std::clamp(x, -1.0, 1.0));
    stickZ_ = static_cast<float>(std::clamp(z, -1.0, 1.0));
    if (stickSink_) stickSink_(stickX_, stickZ_);
    return Json{{"ok", "stick"}, {"x", stickX_}, {"z", stickZ_}};
  });

  Register("click", "click REF", [this](const Call& c, std::string& err) {
    if (c.args.size() != 1) {
      err = "click takes one object reference";
      return Json();
    }
    SceneObject* o = Resolve(c.args[0], err);
    if (!o) return Json();
    const engine::TypeInfo* button = engine::Registry::Find("Button");
    Component* b = button ? FindComponentOfType(*o, *button) : nullptr;
    const engine::MethodInfo* click = button ? button->FindMethod("Click") : nullptr;
    if (!b || !click) {
      err = "'" + c.args[0] + "' has no button";
      return Json();
    }
    if (!o->activeInHierarchy()) {
      err = "'" + c.args[0] + "' is inactive";
      return Json();
    }
    click->call(*b, {});
    return Json{{"ok", "click"}, {"target", c.args[0]}};
  });

  Register("call", "call REF TYPE METHOD [ARG]", [this](const Call& c, std::string& err) {
    if (c.args.size() < 3 || c.args.size() > 4) {
      err = "call takes an object, a component type, a method and an optional argument";
      return Json();
    }
    SceneObject* o = Resolve(c.args[0], err);
    if (!o) return Json();
    const engine::TypeInfo* type = engine::Registry::Find(c.args[1]);
    if (!type) {
      err = "unknown component type '" + c.args[1] + "'";
      return Json();
    }
    Component* target = FindComponentOfType(*o, *type);
    if (!target) {
      err = "'" + c.args[0] + "' has no " + c.args[1];
      return Json();
    }
    const engine::MethodInfo* m = type->FindMethod(c.args[2]);
    if (!m) {
      err = c.args[1] + " has no method '" + c.args[2] + "'";
      return Json();
    }
    engine::Arg arg;
    if (c.args.size() == 4 && !ParseArg(c.args[3], m->param, world_, arg)) {
      err = "argument '" + c.args[3] + "' does not fit " + c.args[1] + "." + c.args[2];
      return Json();
    }
    if (c.args.size() == 3 && m->param != engine::ParamKind::None &&
        m->param != engine::ParamKind::Object && m->param != engine::ParamKind::Component) {
      err = c.args[1] + "." + c.args[2] + " needs an argument";
      return Json();
    }
    if (!m->call(*target, arg)) {
      err = "argument does not fit " + c.args[1] + "." + c.args[2];
      return Json();
    }
    return Json{{"ok", "call"}, {"target", c.args[0]}, {"method", c.args[1] + "." + c.args[2]}};
  });

  Register("inspect", "inspect REF", [this](const Call& c, std::string& err) {
    if (c.args.size() != 1) {
      err = "inspect takes one object reference";
      return Json();
    }
    SceneObject* o = Resolve(c.args[0], err);
    return o ? Inspect(*o) : Json();
  });

  Register("find", "find TAG", [this](const Call& c, std::string& err) {
    if (c.args.size() != 1) {
      err = "find takes one tag";
      return Json();
    }
    Json paths = Json::array();
    for (SceneObject* o : world_.FindObjectsWithTag(c.args[0]))
      paths.push_back(o->Path());
    return Json{{"tag", c.args[0]}, {"objects", paths}};
  });

  // Commands without arguments that just do something and say so.
  auto simple = [this](const char* name, std::function<void()> action) {
    Register(name, name, [name, action](const Call& c, std::string& err) {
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
  simple("quit", [this] { quit_ = true; });
}

}  // namespace app

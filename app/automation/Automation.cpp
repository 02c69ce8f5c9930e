/*
 * Runs a script against the game world one line at a time. Execute polls for a halt, splits the
 * line into a command name and its words, looks the name up in the command table and prints what
 * the handler returns as one line of JSON. Handlers that take time go through Advance, which polls
 * before it steps, so a signal, a failure or a spent frame limit stops a command between frames.
 * Those three states stick once set, and ReportHalt prints the reason a single time.
 */
#include "app/automation/Automation.h"

#include <algorithm>
#include <cctype>
#include <csignal>

#include "app/automation/ObjectPaths.h"
#include "engine/core/Registry.h"

namespace app {
namespace {

using engine::SceneObject;

std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    // std::isspace is undefined for negative values, so bytes above 0x7F are made unsigned first.
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
    }
    std::size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
    }
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  return words;
}

// Script text may hold bytes that are not UTF-8; they must not stop the run.
std::string Dump(const Json& j) {
  // Indent -1 keeps the object on one line, which the line-based protocol depends on.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Vec(const glm::vec3& v) {
  return Json::array({v.x, v.y, v.z});
}

std::string SignalName(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  return "signal " + std::to_string(signal);
}

}  // namespace

Automation::Automation(engine::World& world, std::ostream& out) : world_(world), out_(out) {
  RegisterBuiltins();
}

void Automation::Register(std::string name, std::string usage, Handler handler) {
  // Registering a name again replaces the earlier command, including a built-in, since those are
  // added in the constructor.
  commands_[std::move(name)] = Command{std::move(usage), std::move(handler)};
}

void Automation::AddInspector(Inspector inspector) {
  inspectors_.push_back(std::move(inspector));
}

void Automation::PrintError(const std::string& message, int line) {
  ++errors_;
  out_ << Dump(Json{{"error", message}, {"line", line}}) << '\n' << std::flush;
}

Json Automation::TimeLine(const char* what) const {
  return Json{{"ok", what}, {"frame", world_.time().frameCount()}, {"time", world_.time().time()}};
}

bool Automation::PollHalt() {
  // A signal already seen is kept and the source is not asked again; the same goes for the failure
  // text below.
  if (!signal_ && interruptSource_) signal_ = interruptSource_();
  if (failure_.empty() && failureSource_) failure_ = failureSource_();
  // With a limit of 10, "step 10" from frame 0 polls at frames 0 to 9 and finishes normally; the
  // next poll sees frame 10 and halts.
  if (frameLimit_ && world_.time().frameCount() >= *frameLimit_) limitReached_ = true;
  return halted();
}

bool Automation::Advance() {
  if (PollHalt()) return false;
  world_.Step();
  return true;
}

void Automation::ReportHalt(int lineNumber) {
  if (!halted() || haltReported_) return;
  haltReported_ = true;
  // A signal may have broken off a blocked write; the halt line must still get out.
  out_.clear();
  // A signal outranks a failure, and a failure outranks the frame limit. The latter two go through
  // PrintError and so count in errors_; a signal does not.
  if (signal_) {
    out_ << Dump(Json{{"interrupted", SignalName(signal_)},
                      {"line", lineNumber},
                      {"frame", world_.time().frameCount()},
                      {"time", world_.time().time()}})
         << '\n'
         << std::flush;
    return;
  }
  if (!failure_.empty()) {
    PrintError(failure_, lineNumber);
    return;
  }
  PrintError("the run's frame limit (" + std::to_string(*frameLimit_) + " frames) is spent",
             lineNumber);
}

bool Automation::Execute(std::string_view line, int lineNumber) {
  std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos || line[start] == '#') return true;  // blank or comment
  // Polled before the name is looked up, so a halted run answers even an unknown command with the
  // halt, not an error. The result is true because the line itself was not bad.
  if (PollHalt()) {
    ReportHalt(lineNumber);
    return true;
  }
  line = line.substr(start);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  std::size_t nameEnd = line.find_first_of(" \t");
  std::string name(line.substr(0, nameEnd));
  Call call;
  // "stick 1  0" gives the name "stick", the rest "1  0" and the args "1" and "0". A bare name
  // leaves both empty.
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
  if (halted()) {  // the command was cut short; what it would have printed no longer holds
    ReportHalt(lineNumber);
    return true;
  }
  if (!error.empty()) {
    PrintError(error + " (usage: " + it->second.usage + ")", lineNumber);
    return false;
  }
  // A handler that returns null without setting an error succeeds silently.
  if (!result.is_null()) out_ << Dump(result) << '\n' << std::flush;
  return true;
}

SceneObject* Automation::Resolve(const std::string& ref, std::string& error) const {
  return ResolveRef(world_, ref, error);
}

std::string Automation::PathOf(const SceneObject& object) const {
  return UniquePath(world_, object);
}

Json Automation::Inspect(const SceneObject& o) const {
  Json components = Json::array();
  Json result{{"name", o.name()},
              {"path", PathOf(o)},
              {"tag", o.tag()},
              {"active", o.activeInHierarchy()},
              {"activeSelf", o.activeSelf()},
              {"position", Vec(o.transform().position())}};
  if (!o.sceneId().empty()) result["id"] = o.sceneId();
  for (const auto& c : o.components()) {
    // Destroyed components can still be in the list, so they are skipped here.
    if (c->destroyed()) continue;
    Json entry{{"type", c->TypeName()}, {"enabled", c->enabled()}};
    Json fields = Json::object();
    // A component without type information still gets an entry, with an empty "fields" object.
    if (c->type()) {
      for (const engine::FieldInfo* f : c->type()->AllFields()) {
        fields[f->name] = f->write(*c);
      }
    }
    entry["fields"] = std::move(fields);
    // Inspectors run after the fields are in place, so they can read or extend the whole entry.
    for (const auto& inspector : inspectors_) {
      inspector(*c, entry);
    }
    // Stacks of items are also summarised on the object itself.
    if (entry.contains("items") && !result.contains("items")) result["items"] = entry["items"];
    if (entry.contains("crowd") && !result.contains("crowd")) result["crowd"] = entry["crowd"];
    components.push_back(std::move(entry));
  }
  result["components"] = std::move(components);
  return result;
}

}  // namespace app

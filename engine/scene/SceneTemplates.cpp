// Template uses: a use-site definition laid over the template's own. Every copy made here is
// counted against the expansion limit: a template used many times inside others multiplies them.
#include <algorithm>
#include <unordered_map>

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneLimits.h"

namespace engine {
namespace {

// A component definition's "type", or empty when it has no string one.
std::string_view TypeOf(const Json& component) {
  if (!component.is_object()) return {};
  auto it = component.find("type");
  if (it == component.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

// Names of the templates an object definition uses, at its root or anywhere in its children.
void CollectUses(const Json& def, std::vector<std::string>& out) {
  if (!def.is_object()) return;
  auto use = def.find("use");
  if (use != def.end() && use->is_string() && use->get_ref<const std::string&>().size() > 1) {
    out.push_back(use->get_ref<const std::string&>().substr(1));
  }
  auto children = def.find("children");
  if (children == def.end() || !children->is_array()) return;
  for (const Json& c : *children) {
    CollectUses(c, out);
  }
}

// Roughly the bytes a copy of `j` takes: each value, each object member and the text of strings
// and keys. Strings count by length, so one long string copied many times is caught as well.
std::size_t CopyCost(const Json& j) {
  constexpr std::size_t kValueBytes = sizeof(Json);
  constexpr std::size_t kMemberBytes = 48;  // a node of the object's map beside its key's text
  std::size_t bytes = kValueBytes;
  if (j.is_string()) bytes += j.get_ref<const std::string&>().size();
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bytes += kMemberBytes + it.key().size() + CopyCost(*it);
    }
  } else if (j.is_array()) {
    for (const Json& e : j) {
      bytes += CopyCost(e);
    }
  }
  return bytes;
}

}  // namespace

// A depth-first walk over "template uses template", kept on an explicit stack: a chain of
// templates may be as long as the file allows.
bool SceneBuilder::CheckTemplateCycles(const Json& templates) {
  enum class Mark { Open, Done };
  std::unordered_map<std::string, Mark> marks;
  struct Step {
    std::string name;
    std::vector<std::string> uses;
    std::size_t next = 0;
  };
  auto stepFor = [&](const std::string& name) {
    Step step{name, {}, 0};
    CollectUses(templates[name], step.uses);
    marks[name] = Mark::Open;
    return step;
  };
  for (auto it = templates.begin(); it != templates.end(); ++it) {
    if (marks.count(it.key())) continue;
    std::vector<Step> stack{stepFor(it.key())};
    while (!stack.empty()) {
      if (stack.back().next == stack.back().uses.size()) {
        marks[stack.back().name] = Mark::Done;
        stack.pop_back();
        continue;
      }
      const std::string used = stack.back().uses[stack.back().next++];
      if (!templates.contains(used)) continue;  // reported where it is used
      auto mark = marks.find(used);
      if (mark == marks.end()) {
        stack.push_back(stepFor(used));
      } else if (mark->second == Mark::Open) {
        std::string cycle;
        for (auto s = stack.begin(); s != stack.end(); ++s) {
          if (!cycle.empty() || s->name == used) cycle.append(s->name).append(" -> ");
        }
        cycle += used;
        PathScope ns(*this, "." + used);
        Fail("templates nest too deeply: template '" + used + "' uses itself (" + cycle + ")");
        return false;
      }
    }
  }
  return true;
}

bool SceneBuilder::Copy(const Json& from, Json& to) {
  stats_.expandedBytes += CopyCost(from);
  if (OverLimit(stats_.expandedBytes, scene_limits::kMaxExpandedBytes,
                "bytes of copies to expand templates (the template expansion limit)")) {
    return false;
  }
  to = from;
  return true;
}

// Resolves "use": the template's definition with this object's keys laid over it. Components of
// a type the template already has override its fields; others, and children, are added.
bool SceneBuilder::Expand(const Json& def, Json& out, std::vector<std::string>& uses) {
  auto use = def.find("use");
  if (use == def.end()) return Copy(def, out);
  if (!use->is_string() || use->get_ref<const std::string&>().size() < 2 ||
      use->get_ref<const std::string&>()[0] != '$') {
    PathScope scope(*this, ".use");
    Error("a template reference \"$Name\"");
    return false;
  }
  Json base;
  if (!ExpandUse(use->get<std::string>().substr(1), base, uses)) return false;
  for (auto kv = def.begin(); kv != def.end(); ++kv) {
    const std::string& k = kv.key();
    if (k == "use" || k == "id") continue;  // the use-site id belongs to the outer scope
    auto inBase = base.find(k);
    if (k == "components" && kv->is_array() && inBase != base.end() && inBase->is_array()) {
      MergeComponents(*inBase, *kv);
    } else if (k == "children" && kv->is_array() && inBase != base.end() && inBase->is_array()) {
      for (const Json& c : *kv) {
        inBase->emplace_back();
        if (!Copy(c, inBase->back())) return false;
      }
    } else if (!Copy(*kv, base[k])) {
      return false;
    }
    if (failed_) return false;
  }
  base.erase("id");
  out = std::move(base);
  return true;
}

// The definition of template `name` with its own use resolved.
bool SceneBuilder::ExpandUse(const std::string& name, Json& out, std::vector<std::string>& uses) {
  auto it = templateDefs_.find(name);
  if (it == templateDefs_.end()) {
    PathScope scope(*this, ".use");
    Fail("no template named '" + name + "' in this file");
    return false;
  }
  if (uses.size() >= static_cast<std::size_t>(scene_limits::kMaxTemplateDepth)) {
    Fail("templates nest more than " + std::to_string(scene_limits::kMaxTemplateDepth) +
         " deep, each using the next (the template nesting limit)");
    return false;
  }
  if (!it->second->is_object()) {
    PathScope scope(*this, ".use");
    Fail("template '" + name + "' is not an object definition");
    return false;
  }
  uses.push_back(name);
  stats_.templateDepth = std::max(stats_.templateDepth, static_cast<int>(uses.size()));
  return Expand(*it->second, out, uses);
}

// An override goes to the first component of its type, looked up by type so that long lists
// merge in linear time; a component of a new type is added (and later overrides reach it).
void SceneBuilder::MergeComponents(Json& components, const Json& overrides) {
  std::unordered_map<std::string, std::size_t> firstOfType;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (std::string_view type = TypeOf(components[i]); !type.empty()) firstOfType.emplace(type, i);
  }
  for (const Json& over : overrides) {
    const std::string_view type = TypeOf(over);
    auto target = type.empty() ? firstOfType.end() : firstOfType.find(std::string(type));
    if (target == firstOfType.end()) {
      components.emplace_back();
      if (!Copy(over, components.back())) return;
      if (!type.empty()) firstOfType.emplace(type, components.size() - 1);
      continue;
    }
    Json& into = components[target->second];
    for (auto f = over.begin(); f != over.end(); ++f) {
      if (!Copy(*f, into[f.key()])) return;
    }
  }
}

}  // namespace engine

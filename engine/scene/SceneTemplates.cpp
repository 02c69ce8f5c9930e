// Template uses: a use-site definition laid over the template's own.
#include "engine/scene/SceneBuilder.h"

namespace engine {
namespace {

constexpr int kMaxTemplateDepth = 16;

}  // namespace

// Resolves "use": the template's definition with this object's keys laid over it. Components of
// a type the template already has override its fields; others, and children, are added.
bool SceneBuilder::Expand(const Json& def, Json& out, int depth) {
  if (!def.contains("use")) {
    out = def;
    return true;
  }
  if (depth > kMaxTemplateDepth) {
    Fail("templates nest too deeply (a template that uses itself?)");
    return false;
  }
  const Json& use = def["use"];
  if (!use.is_string() || use.get<std::string>().size() < 2 || use.get<std::string>()[0] != '$') {
    PathScope scope(*this, ".use");
    Error("a template reference \"$Name\"");
    return false;
  }
  auto it = templateDefs_.find(use.get<std::string>().substr(1));
  if (it == templateDefs_.end()) {
    PathScope scope(*this, ".use");
    Fail("no template named '" + use.get<std::string>().substr(1) + "' in this file");
    return false;
  }
  Json base;
  if (!Expand(*it->second, base, depth + 1)) return false;
  for (auto kv = def.begin(); kv != def.end(); ++kv) {
    const std::string& k = kv.key();
    if (k == "use") continue;
    if (k == "components" && kv->is_array() && base.contains("components")) {
      Json& comps = base["components"];
      for (const Json& over : *kv) {
        Json* target = nullptr;
        for (Json& c : comps) {
          if (over.is_object() && c.is_object() && c.value("type", "") == over.value("type", "-")) {
            target = &c;
            break;
          }
        }
        if (target) {
          for (auto f = over.begin(); f != over.end(); ++f)
            (*target)[f.key()] = *f;
        } else {
          comps.push_back(over);
        }
      }
    } else if (k == "children" && kv->is_array() && base.contains("children")) {
      for (const Json& c : *kv)
        base["children"].push_back(c);
    } else if (k == "id") {
      continue;  // the use-site id belongs to the outer scope, handled by the caller
    } else {
      base[k] = *kv;
    }
  }
  base.erase("id");
  out = std::move(base);
  return true;
}

}  // namespace engine

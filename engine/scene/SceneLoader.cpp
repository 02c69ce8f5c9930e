#include "engine/scene/SceneLoader.h"

#include <deque>
#include <exception>
#include <memory>
#include <unordered_map>

#include "engine/core/Registry.h"

namespace engine {

std::string SceneError::ToString() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  if (!path.empty()) out += ": " + path;
  return out + ": " + message;
}

namespace {

constexpr int kMaxTemplateDepth = 16;

struct Scope {
  std::unordered_map<std::string, SceneObject*> ids;
  const Scope* parent = nullptr;
  bool global = false;
};

class Builder final : public FieldReadContext {
 public:
  Builder(World& world, const std::string& file, SceneError& error)
      : world_(world), file_(file), error_(error) {}

  bool Run(const Json& doc, SceneBuild& out);
  bool RunGuarded(const Json& doc, SceneBuild& out) {
    try {
      return Run(doc, out);
    } catch (const Json::exception& e) {
      Fail(std::string("malformed value: ") + e.what());
      return false;
    } catch (const std::exception& e) {
      Fail(std::string("cannot build the scene: ") + e.what());
      return false;
    }
  }
  // Removes everything a failed build made.
  void Cleanup() {
    for (SceneObject* o : created_)
      world_.DestroyImmediate(o);
    created_.clear();
  }

  SceneObject* ResolveObject(std::string_view ref) override;
  void Error(std::string_view expected) override { Fail("expected " + std::string(expected)); }
  void PushPath(std::string_view segment) override { path_.emplace_back(segment); }
  void PopPath() override { path_.pop_back(); }

 private:
  struct PendingComponent {
    Component* component;
    const Json* def;
    const Scope* scope;
    std::vector<std::string> path;
  };

  void Fail(const std::string& message);
  std::string JoinPath() const;
  bool CheckKeys(const Json& def, std::initializer_list<const char*> allowed);
  bool Expand(const Json& def, Json& out, int depth);
  SceneObject* BuildObject(const Json& def, Transform* parent, Scope& scope, int depth);
  bool BuildComponents(const Json& list, SceneObject& object, const Scope& scope);
  bool ReadTransform(const Json& def, SceneObject& object);
  bool ReadFields(const PendingComponent& p);

  World& world_;
  const std::string& file_;
  SceneError& error_;
  bool failed_ = false;
  std::vector<std::string> path_;
  std::unordered_map<std::string, const Json*> templateDefs_;
  std::unordered_map<std::string, SceneObject*> templates_;
  std::deque<std::unique_ptr<Scope>> scopes_;
  std::deque<Json> expanded_;  // stable storage for definitions merged from templates
  std::vector<PendingComponent> pending_;
  const Scope* resolveScope_ = nullptr;
  std::vector<SceneObject*> created_;
};

void Builder::Fail(const std::string& message) {
  if (failed_) return;
  failed_ = true;
  error_.file = file_;
  error_.path = JoinPath();
  error_.message = message;
}

std::string Builder::JoinPath() const {
  std::string out;
  for (const auto& s : path_) {
    if (!out.empty() && s.front() != '[' && s.front() != '.') out += '.';
    out += s;
  }
  if (!out.empty() && out.front() == '.') out.erase(0, 1);
  return out;
}

bool Builder::CheckKeys(const Json& def, std::initializer_list<const char*> allowed) {
  for (auto it = def.begin(); it != def.end(); ++it) {
    bool known = false;
    for (const char* a : allowed)
      known = known || it.key() == a;
    if (!known) {
      PathScope scope(*this, "." + it.key());
      Fail("unknown key '" + it.key() + "'");
      return false;
    }
  }
  return true;
}

SceneObject* Builder::ResolveObject(std::string_view ref) {
  std::string key(ref.size() > 1 ? ref.substr(1) : std::string_view{});
  if (!ref.empty() && ref.front() == '#') {
    for (const Scope* s = resolveScope_; s; s = s->parent) {
      auto it = s->ids.find(key);
      if (it != s->ids.end()) return it->second;
    }
    Fail("no object with id '" + key + "' in this file");
    return nullptr;
  }
  if (!ref.empty() && ref.front() == '$') {
    auto it = templates_.find(key);
    if (it != templates_.end()) return it->second;
    Fail("no template named '" + key + "' in this file");
    return nullptr;
  }
  Error("a reference starting with '#' or '$', got '" + std::string(ref) + "'");
  return nullptr;
}

// Resolves "use": the template's definition with this object's keys laid over it. Components of
// a type the template already has override its fields; others, and children, are added.
bool Builder::Expand(const Json& def, Json& out, int depth) {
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

bool Builder::ReadTransform(const Json& def, SceneObject& o) {
  Transform& t = o.transform();
  if (auto it = def.find("position"); it != def.end()) {
    PathScope scope(*this, ".position");
    glm::vec3 v;
    if (!FieldCodec<glm::vec3>::Read(*it, v, *this)) return false;
    t.SetLocalPosition(v);
  }
  if (auto it = def.find("rotation"); it != def.end()) {
    PathScope scope(*this, ".rotation");
    glm::vec3 v;
    if (!FieldCodec<glm::vec3>::Read(*it, v, *this)) return false;
    t.SetLocalEulerAngles(v);
  }
  if (auto it = def.find("scale"); it != def.end()) {
    PathScope scope(*this, ".scale");
    glm::vec3 v;
    if (it->is_number()) {
      float s = 1;
      if (!ReadFloat(*it, s, *this)) return false;
      v = glm::vec3(s);
    } else if (!FieldCodec<glm::vec3>::Read(*it, v, *this)) {
      return false;
    }
    t.SetLocalScale(v);
  }
  return true;
}

SceneObject* Builder::BuildObject(const Json& rawDef, Transform* parent, Scope& scope, int depth) {
  if (!rawDef.is_object()) {
    Error("an object definition");
    return nullptr;
  }
  const Json* defp = &rawDef;
  Scope* inner = &scope;
  if (rawDef.contains("use")) {
    expanded_.emplace_back();
    if (!Expand(rawDef, expanded_.back(), depth)) return nullptr;
    defp = &expanded_.back();
    // Ids inside a template's definition are local to each use of it.
    scopes_.push_back(std::make_unique<Scope>());
    scopes_.back()->parent = &scope;
    inner = scopes_.back().get();
  }
  const Json& def = *defp;
  if (!CheckKeys(rawDef, {"id", "name", "tag", "active", "static", "position", "rotation", "scale",
                          "components", "children", "use"}) ||
      !CheckKeys(def, {"id", "name", "tag", "active", "static", "position", "rotation", "scale",
                       "components", "children"})) {
    return nullptr;
  }
  std::string name = "Object";
  if (auto it = def.find("name"); it != def.end()) {
    PathScope ps(*this, ".name");
    if (!FieldCodec<std::string>::Read(*it, name, *this)) return nullptr;
  }
  SceneObject& o = parent ? world_.CreateObject(name, parent) : world_.CreateDormant(name);
  if (!parent) created_.push_back(&o);
  if (auto it = rawDef.find("id"); it != rawDef.end()) {
    PathScope ps(*this, ".id");
    if (!it->is_string() || it->get<std::string>().empty())
      return Error("a non-empty id string"), nullptr;
    const std::string id = it->get<std::string>();
    if (scope.ids.count(id)) return Fail("duplicate id '" + id + "'"), nullptr;
    scope.ids[id] = &o;
    if (scope.global) o.SetSceneId(id);
  }
  if (auto it = def.find("tag"); it != def.end()) {
    PathScope ps(*this, ".tag");
    std::string tag;
    if (!FieldCodec<std::string>::Read(*it, tag, *this)) return nullptr;
    o.SetTag(tag);
  }
  for (const char* flag : {"active", "static"}) {
    if (auto it = def.find(flag); it != def.end()) {
      PathScope ps(*this, std::string(".") + flag);
      bool b = true;
      if (!FieldCodec<bool>::Read(*it, b, *this)) return nullptr;
      if (std::string(flag) == "active") {
        o.SetActive(b);
      } else {
        o.SetStatic(b);
      }
    }
  }
  if (!ReadTransform(def, o)) return nullptr;
  if (auto it = def.find("components"); it != def.end()) {
    PathScope ps(*this, ".components");
    if (!BuildComponents(*it, o, *inner)) return nullptr;
  }
  if (auto it = def.find("children"); it != def.end()) {
    PathScope ps(*this, ".children");
    if (!it->is_array()) return Error("an array of objects"), nullptr;
    for (std::size_t i = 0; i < it->size(); ++i) {
      PathScope cs(*this, "[" + std::to_string(i) + "]");
      if (!BuildObject((*it)[i], &o.transform(), *inner, depth + 1)) return nullptr;
    }
  }
  return &o;
}

bool Builder::BuildComponents(const Json& list, SceneObject& o, const Scope& scope) {
  if (!list.is_array()) return Error("an array of components"), false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    PathScope cs(*this, "[" + std::to_string(i) + "]");
    const Json& def = list[i];
    if (!def.is_object()) return Error("a component object"), false;
    auto type = def.find("type");
    if (type == def.end() || !type->is_string()) {
      PathScope ts(*this, ".type");
      return Error("a component type name"), false;
    }
    std::unique_ptr<Component> c = Registry::Create(type->get<std::string>());
    if (!c) {
      PathScope ts(*this, ".type");
      return Fail("unknown component type '" + type->get<std::string>() + "'"), false;
    }
    if (auto en = def.find("enabled"); en != def.end()) {
      PathScope es(*this, ".enabled");
      bool b = true;
      if (!FieldCodec<bool>::Read(*en, b, *this)) return false;
      c->SetEnabledSilently(b);
    }
    Component& added = o.AddComponent(std::move(c));
    pending_.push_back({&added, &def, &scope, path_});
  }
  return true;
}

bool Builder::ReadFields(const PendingComponent& p) {
  path_ = p.path;
  resolveScope_ = p.scope;
  const TypeInfo* type = p.component->type();
  for (auto it = p.def->begin(); it != p.def->end(); ++it) {
    if (it.key() == "type" || it.key() == "enabled") continue;
    PathScope fs(*this, "." + it.key());
    const FieldInfo* field = type->FindField(it.key());
    if (!field) return Fail("unknown field '" + it.key() + "' of " + type->name), false;
    if (!field->read(*it, *p.component, *this)) {
      if (!failed_) Error("a valid value");
      return false;
    }
  }
  return true;
}

bool Builder::Run(const Json& doc, SceneBuild& out) {
  if (!doc.is_object()) return Error("a scene object with \"objects\""), false;
  if (!CheckKeys(doc, {"name", "templates", "objects"})) return false;
  scopes_.push_back(std::make_unique<Scope>());
  Scope& global = *scopes_.back();
  global.global = true;

  if (auto t = doc.find("templates"); t != doc.end()) {
    PathScope ts(*this, "templates");
    if (!t->is_object()) return Error("an object of named templates"), false;
    for (auto it = t->begin(); it != t->end(); ++it)
      templateDefs_[it.key()] = &*it;
    SceneObject& holder = world_.CreateDormant("Templates");
    created_.push_back(&holder);
    out.templates = &holder;
    for (auto it = t->begin(); it != t->end(); ++it) {
      PathScope ns(*this, "." + it.key());
      scopes_.push_back(std::make_unique<Scope>());
      scopes_.back()->parent = &global;
      SceneObject* o = BuildObject(*it, &holder.transform(), *scopes_.back(), 0);
      if (!o) return false;
      templates_[it.key()] = o;
    }
  }
  auto objects = doc.find("objects");
  if (objects == doc.end())
    return Fail("missing \"objects\" (an array; [] for an empty scene)"), false;
  {
    PathScope os(*this, "objects");
    if (!objects->is_array()) return Error("an array of objects"), false;
    for (std::size_t i = 0; i < objects->size(); ++i) {
      PathScope is(*this, "[" + std::to_string(i) + "]");
      SceneObject* o = BuildObject((*objects)[i], nullptr, global, 0);
      if (!o) return false;
      out.roots.emplace_back(o);
    }
  }
  for (const auto& p : pending_) {
    if (!ReadFields(p)) return false;
  }
  return !failed_;
}

}  // namespace

bool SceneLoader::Build(World& world, const Json& doc, const std::string& file, SceneBuild& out,
                        SceneError& error) {
  Builder builder(world, file, error);
  SceneBuild build;
  if (!builder.RunGuarded(doc, build)) {
    builder.Cleanup();
    return false;
  }
  out = std::move(build);
  return true;
}

void SceneLoader::Activate(World& world, SceneBuild& build) {
  for (auto& root : build.roots) {
    if (root) world.FinishBuilding(*root);
  }
  world.NotifySceneLoaded();
}

void SceneLoader::Discard(World& world, SceneBuild& build) {
  for (auto& root : build.roots)
    world.DestroyImmediate(root.get());
  world.DestroyImmediate(build.templates.get());
  build = {};
}

bool SceneLoader::LoadText(World& world, std::string_view text, const std::string& file,
                           SceneError& error) {
  Json doc;
  if (!Parse(text, file, doc, error)) return false;
  SceneBuild build;
  if (!Build(world, doc, file, build, error)) return false;
  Activate(world, build);
  return true;
}

bool SceneLoader::LoadFile(World& world, const std::string& path, SceneError& error) {
  std::string text;
  if (!ReadFile(path, text, error)) return false;
  return LoadText(world, text, path, error);
}

}  // namespace engine

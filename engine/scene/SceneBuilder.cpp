/*
 * Turns a parsed scene document into a dormant object tree and reports the first failure with its
 * JSON path. Run works in two passes: BuildObject creates the templates and then the scene's
 * objects, recursing through children and queuing components in pending_; ReadFields then fills in
 * the component fields, once the objects they may refer to exist. path_ follows the position in
 * the document through nested PathScopes, and Fail turns it into the error's path. A failed build
 * leaves its objects in the world until Cleanup, and failed_ is never reset, so one builder serves
 * one document.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <exception>

#include "engine/core/Registry.h"
#include "engine/scene/SceneLimits.h"

namespace engine {

bool SceneBuilder::RunGuarded(const Json& doc, SceneBuild& out) {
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

// created_ holds the template holder and the parentless objects; the others hang below one of
// these.
void SceneBuilder::Cleanup() {
  for (SceneObject* o : created_)
    world_.DestroyImmediate(o);
  created_.clear();
}

// Checks a running count against its limit; the error names the limit.
bool SceneBuilder::OverLimit(std::size_t count, std::size_t limit, const std::string& what) {
  if (count <= limit) return false;
  Fail("the scene makes more than " + std::to_string(limit) + " " + what);
  return true;
}

// Keeps the first message, so a general error raised by a caller on the way out cannot replace the
// precise one beneath it. The path is taken at this moment, so callers report while their
// PathScope is still open.
void SceneBuilder::Fail(const std::string& message) {
  if (failed_) return;
  failed_ = true;
  error_.file = file_;
  error_.path = JoinPath();
  error_.message = message;
}

// Segments "objects", "[2]", ".components", "[0]" and ".speed" give
// objects[2].components[0].speed; a dot is added only before a segment that starts with neither
// '[' nor '.'.
std::string SceneBuilder::JoinPath() const {
  std::string out;
  for (const auto& s : path_) {
    if (!out.empty() && s.front() != '[' && s.front() != '.') out += '.';
    out += s;
  }
  if (!out.empty() && out.front() == '.') out.erase(0, 1);
  return out;
}

bool SceneBuilder::CheckKeys(const Json& def, std::initializer_list<const char*> allowed) {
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

// '#' searches resolveScope_ and then its parents, so an id local to a template use hides the same
// id in the file. ReadFields sets that scope for each component; '$' names ignore scopes.
SceneObject* SceneBuilder::ResolveObject(std::string_view ref) {
  std::string key(ref.size() > 1 ? ref.substr(1) : std::string_view{});
  if (!ref.empty() && ref.front() == '#') {
    for (const IdScope* s = resolveScope_; s; s = s->parent) {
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

bool SceneBuilder::ReadTransform(const Json& def, SceneObject& o) {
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
    // A single number scales evenly: 2 becomes (2, 2, 2).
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

// Returns null with the error set on failure. rawDef is the definition as written and def the one
// with templates merged in; scope receives the object's own id, while inner serves its components
// and children.
SceneObject* SceneBuilder::BuildObject(const Json& rawDef, Transform* parent, IdScope& scope,
                                       int level) {
  if (!rawDef.is_object()) {
    Error("an object definition");
    return nullptr;
  }
  if (level > scene_limits::kMaxHierarchyDepth) {
    Fail("objects nest more than " + std::to_string(scene_limits::kMaxHierarchyDepth) +
         " levels deep (the hierarchy limit)");
    return nullptr;
  }
  // Counts the object about to be made: with a limit of 20000, the 20000th passes and the next is
  // refused before it exists.
  if (OverLimit(stats_.objects + 1, scene_limits::kMaxObjects, "objects (the object limit)")) {
    return nullptr;
  }
  const Json* defp = &rawDef;
  IdScope* inner = &scope;
  if (rawDef.contains("use")) {
    // pending_ keeps pointers into the merged definition until ReadFields runs, and uses among the
    // children add more entries; a deque grows at its end without moving its elements.
    expanded_.emplace_back();
    std::vector<std::string> uses;
    if (!Expand(rawDef, expanded_.back(), uses)) return nullptr;
    defp = &expanded_.back();
    // Ids inside a template's definition are local to each use of it.
    scopes_.push_back(std::make_unique<IdScope>());
    scopes_.back()->parent = &scope;
    inner = scopes_.back().get();
  }
  const Json& def = *defp;
  // Both forms are checked: only the one as written may contain "use", so one left over after
  // merging is an error.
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
  ++stats_.objects;
  stats_.hierarchyDepth = std::max(stats_.hierarchyDepth, level);
  // The id comes from the definition as written and goes into the outer scope, so siblings can
  // refer to this use of a template by it. An id merged in from the template is not registered
  // here.
  if (auto it = rawDef.find("id"); it != rawDef.end()) {
    PathScope ps(*this, ".id");
    if (!it->is_string() || it->get<std::string>().empty())
      return Error("a non-empty id string"), nullptr;
    const std::string id = it->get<std::string>();
    if (scope.ids.count(id)) return Fail("duplicate id '" + id + "'"), nullptr;
    scope.ids[id] = &o;
    // Ids in a template's scope may repeat from one use to the next, so only ids of the file's own
    // scope are set on the object.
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
      if (!BuildObject((*it)[i], &o.transform(), *inner, level + 1)) return nullptr;
    }
  }
  return &o;
}

// Attaches the components but leaves their fields for ReadFields, since a field may refer to an
// object not built yet.
bool SceneBuilder::BuildComponents(const Json& list, SceneObject& o, const IdScope& scope) {
  if (!list.is_array()) return Error("an array of components"), false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    PathScope cs(*this, "[" + std::to_string(i) + "]");
    const Json& def = list[i];
    if (!def.is_object()) return Error("a component object"), false;
    if (OverLimit(stats_.components + 1, scene_limits::kMaxComponents,
                  "components (the component limit)")) {
      return false;
    }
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
    ++stats_.components;
    // path_ will have moved on by the time the fields are read, so the path is stored now. The
    // definition and scope pointers stay valid because the document, expanded_ and scopes_ outlive
    // the second pass.
    pending_.push_back({&added, &def, &scope, JoinPath()});
  }
  return true;
}

bool SceneBuilder::ReadFields(const PendingComponent& p) {
  path_ = {p.path};
  resolveScope_ = p.scope;
  const TypeInfo* type = p.component->type();
  for (auto it = p.def->begin(); it != p.def->end(); ++it) {
    if (it.key() == "type" || it.key() == "enabled") continue;
    PathScope fs(*this, "." + it.key());
    const FieldInfo* field = type->FindField(it.key());
    if (!field) return Fail("unknown field '" + it.key() + "' of " + type->name), false;
    if (!field->read(*it, *p.component, *this)) {
      // Covers a reader that returns false without reporting anything.
      if (!failed_) Error("a valid value");
      return false;
    }
  }
  return true;
}

bool SceneBuilder::Run(const Json& doc, SceneBuild& out) {
  if (!doc.is_object()) return Error("a scene object with \"objects\""), false;
  if (!CheckKeys(doc, {"name", "templates", "objects"})) return false;
  scopes_.push_back(std::make_unique<IdScope>());
  IdScope& global = *scopes_.back();
  global.global = true;

  if (auto t = doc.find("templates"); t != doc.end()) {
    PathScope ts(*this, "templates");
    if (!t->is_object()) return Error("an object of named templates"), false;
    if (!CheckTemplateCycles(*t)) return false;
    // Registers the definitions before building any, so a template can use one that comes later.
    for (auto it = t->begin(); it != t->end(); ++it)
      templateDefs_[it.key()] = &*it;
    // The holder is made directly, so it counts neither as an object nor as a level: each
    // template's root is level 1.
    SceneObject& holder = world_.CreateDormant("Templates");
    created_.push_back(&holder);
    out.templates = &holder;
    for (auto it = t->begin(); it != t->end(); ++it) {
      PathScope ns(*this, "." + it.key());
      scopes_.push_back(std::make_unique<IdScope>());
      scopes_.back()->parent = &global;
      SceneObject* o = BuildObject(*it, &holder.transform(), *scopes_.back(), 1);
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
      SceneObject* o = BuildObject((*objects)[i], nullptr, global, 1);
      if (!o) return false;
      out.roots.emplace_back(o);
    }
  }
  // Forward references work because this waits for the last object: objects[0] can name an id in
  // objects[5].
  for (const auto& p : pending_) {
    if (!ReadFields(p)) return false;
  }
  out.stats = stats_;
  // Also fails the build when a reader reported an error yet returned true.
  return !failed_;
}

}  // namespace engine

#pragma once
// The loader's builder (internal to engine/scene): creates the objects of one scene document,
// resolving templates, ids and references, and reports the first error with its JSON path.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace engine {

// Ids visible from one part of the file: the file's own, or those local to one use of a template.
struct IdScope {
  std::unordered_map<std::string, SceneObject*> ids;
  const IdScope* parent = nullptr;
  bool global = false;
};

class SceneBuilder final : public FieldReadContext {
 public:
  SceneBuilder(World& world, const std::string& file, SceneError& error)
      : world_(world), file_(file), error_(error) {}

  bool Run(const Json& doc, SceneBuild& out);
  // Run, with any exception turned into the build's error.
  bool RunGuarded(const Json& doc, SceneBuild& out);
  // Removes everything a failed build made.
  void Cleanup();

  SceneObject* ResolveObject(std::string_view ref) override;
  void Error(std::string_view expected) override { Fail("expected " + std::string(expected)); }
  void PushPath(std::string_view segment) override { path_.emplace_back(segment); }
  void PopPath() override { path_.pop_back(); }

 private:
  struct PendingComponent {
    Component* component;
    const Json* def;
    const IdScope* scope;
    std::string path;  // joined: one string per component instead of one per path segment
  };

  void Fail(const std::string& message);
  std::string JoinPath() const;
  bool CheckKeys(const Json& def, std::initializer_list<const char*> allowed);
  bool OverLimit(std::size_t count, std::size_t limit, const std::string& what);
  // Templates that use themselves, directly or through others, at their root or in children.
  bool CheckTemplateCycles(const Json& templates);
  // Templates: `uses` collects the ones entered on the way to `out`, outermost first.
  bool Expand(const Json& def, Json& out, std::vector<std::string>& uses);
  bool ExpandUse(const std::string& name, Json& out, std::vector<std::string>& uses);
  void MergeComponents(Json& components, const Json& overrides);
  bool Copy(const Json& from, Json& to);
  // `level` is the object's depth in the tree: 1 for a root or a template's root.
  SceneObject* BuildObject(const Json& def, Transform* parent, IdScope& scope, int level);
  bool BuildComponents(const Json& list, SceneObject& object, const IdScope& scope);
  bool ReadTransform(const Json& def, SceneObject& object);
  bool ReadFields(const PendingComponent& p);

  World& world_;
  const std::string& file_;
  SceneError& error_;
  bool failed_ = false;
  std::vector<std::string> path_;
  std::unordered_map<std::string, const Json*> templateDefs_;
  std::unordered_map<std::string, SceneObject*> templates_;
  std::deque<std::unique_ptr<IdScope>> scopes_;
  std::deque<Json> expanded_;  // stable storage for definitions merged from templates
  SceneBuildStats stats_;
  std::vector<PendingComponent> pending_;
  const IdScope* resolveScope_ = nullptr;
  std::vector<SceneObject*> created_;
};

}  // namespace engine

#pragma once
// The loader's builder (internal to engine/scene): creates the objects of one scene document,
// resolving templates, ids and references, and reports the first error with its JSON path.
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace engine {

// Ids visible from one part of the file: the file's own, or those local to one use of a template.
struct Scope {
  std::unordered_map<std::string, SceneObject*> ids;
  const Scope* parent = nullptr;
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

}  // namespace engine

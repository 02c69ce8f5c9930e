/*
 * Chains the steps of a load: file text is parsed to JSON, SceneBuilder makes dormant objects from
 * it, and Activate brings them to life. A step that fails ends the chain with its error filled in.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/scene/SceneBuilder.h"

namespace engine {

std::string SceneError::ToString() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  if (!path.empty()) out += ": " + path;
  return out + ": " + message;
}

bool SceneLoader::Build(World& world, const Json& doc, const std::string& file, SceneBuild& out,
                        SceneError& error) {
  SceneBuilder builder(world, file, error);
  SceneBuild build;
  if (!builder.RunGuarded(doc, build)) {
    builder.Cleanup();
    return false;
  }
  // Assigned only on success, so a failure leaves the caller's build as it was.
  out = std::move(build);
  return true;
}

void SceneLoader::Activate(World& world, SceneBuild& build) {
  // The templates holder is not finished here, so it stays dormant.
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

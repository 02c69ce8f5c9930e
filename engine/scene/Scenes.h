#pragma once
// Scene loading by build index: the build list (assets/scenes/build.json) names the scene files;
// index 0 is the loading scene, 1 the game scene. Loading replaces every object that is not kept
// across loads. Asynchronous loads report progress and hold activation until it is allowed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// An asynchronous load in progress. Progress stops at 0.9 while activation is held back.
class SceneLoadOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;
  const SceneError& error() const { return error_; }

 private:
  friend class Scenes;
  int index_ = -1;
  int stage_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  std::string text_;
  Json doc_;
  SceneBuild build_;
  SceneError error_;
};

class Scenes : public WorldSystem {
 public:
  explicit Scenes(World& world) : world_(world) {}

  // Reads the build list; paths in it are relative to the list's folder.
  bool LoadBuildList(const std::string& path, SceneError& error);
  void SetBuildList(std::vector<std::string> files) { files_ = std::move(files); }
  const std::vector<std::string>& buildList() const { return files_; }
  int sceneCount() const { return static_cast<int>(files_.size()); }
  int activeSceneIndex() const { return active_; }
  const std::string& activeScenePath() const { return activePath_; }

  // Replaces the current scene now; on failure the current scene stays.
  bool LoadNow(int index, SceneError& error);
  bool LoadFileNow(const std::string& path, SceneError& error);
  // Replaces the current scene at the end of this frame.
  void Load(int index);
  std::shared_ptr<SceneLoadOperation> LoadAsync(int index);

  // The error of the last deferred or asynchronous load if it failed (the current scene stayed);
  // null once a later load succeeds. Loads made now report through their own error instead.
  const SceneError* lastLoadFailure() const { return failure_ ? &*failure_ : nullptr; }

  void FrameEnd() override;

 private:
  void Advance(SceneLoadOperation& op);
  void Replace(SceneBuild& build, int index, const std::string& path);

  World& world_;
  std::vector<std::string> files_;
  int active_ = -1;
  std::string activePath_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<SceneLoadOperation>> async_;
  std::optional<SceneError> failure_;
};

}  // namespace engine

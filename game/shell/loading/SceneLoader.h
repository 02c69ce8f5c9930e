#pragma once
// Loads the game scene (build index 1) in the background once the ads manager's start-up wait is
// over, and lets it replace the loading scene only while the privacy-policy panel is not on
// screen. The optional progress bar follows the background load.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Image.h"

class SceneLoader : public engine::Component {
 public:
  static constexpr int GAME_SCENE_INDEX = 1;
  static constexpr double START_DELAY = 0.1;
  // The progress an asynchronous load stops at while its activation is held back.
  static constexpr float LOADED_PROGRESS = 0.9f;

  // ---- scene fields ----
  engine::Ref<engine::SceneObject> _privacyPolicy;
  engine::Ref<engine::Image> _progressBar;  // filled image; none: no bar

  // The background load, once started (null before).
  const std::shared_ptr<engine::SceneLoadOperation>& operation() const { return operation_; }

  void Start() override;

 private:
  engine::Routine LoadGameScene();
  void ShowProgress() const;

  std::shared_ptr<engine::SceneLoadOperation> operation_;
};

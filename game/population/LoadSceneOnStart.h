#pragma once
// Brings in another scene by build index on its first frame, after an optional pause. Holds
// the loading scene's place until the privacy screen and ad start-up take it over.
#include "engine/core/Component.h"

class LoadSceneOnStart : public engine::Component {
 public:
  int sceneIndex = 1;
  float delay = 0;

  void Start() override;

 private:
  engine::Routine LoadAfterDelay();
  void LoadNow();
};

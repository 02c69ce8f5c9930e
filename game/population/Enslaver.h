#pragma once
// The trigger at the land entrance that takes leaving customers back into their manager's pool,
// emptying their basket and throwing away the box they carried home.
#include "engine/core/Component.h"

class Enslaver : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

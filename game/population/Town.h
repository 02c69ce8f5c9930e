#pragma once
// One land's town: its key (the prefix of every per-town stored key) and the links to its
// facility registry, actor manager and workers panel.
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/estates/Township.h"

class Lands;
class RealEstateManager;
class ActorManager;
class Chieftain;

class Town : public Township {
 public:
  engine::Ref<Lands> lands;
  engine::Ref<RealEstateManager> realEstateManager;
  engine::Ref<ActorManager> actorManager;
  engine::Ref<Chieftain> chieftain;

  const std::vector<engine::Ref<engine::Transform>>& LandEntrances() const;

  void Awake() override;
};

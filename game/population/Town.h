#pragma once
// One land's town: its key (the prefix of every per-town stored key) and the links to its
// facility registry, actor manager and workers panel.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class Lands;
class RealEstateManager;
class ActorManager;
class Chieftain;

class Town : public engine::Component {
 public:
  engine::Ref<Lands> lands;
  engine::Ref<RealEstateManager> realEstateManager;
  engine::Ref<ActorManager> actorManager;
  engine::Ref<Chieftain> chieftain;
  std::string townKey;  // computed at creation

  const std::vector<engine::Ref<engine::Transform>>& LandEntrances() const;

  void Awake() override;
};

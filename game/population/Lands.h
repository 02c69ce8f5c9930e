#pragma once
// The row of lands: which are conquered (persisted under each land's key), the shared entrances
// where customers and workers enter, and conquering a land (bound to scene events).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/population/Land.h"

class Lands : public engine::Component {
 public:
  std::vector<Land> towns;
  std::vector<engine::Ref<engine::Transform>> landEntrances;
  std::vector<Land> conqueredLands;

  // The key of the one land whose root is `town`; empty (with an error line) otherwise.
  std::string ProvideKey(const engine::SceneObject& town) const;
  void ConquerTown(const std::string& key);
  const std::vector<engine::Ref<engine::Transform>>& LandEntrances() const { return landEntrances; }

  void Start() override;
  void VisitLands();

 private:
  bool StoredConquered(const std::string& key) const;
};

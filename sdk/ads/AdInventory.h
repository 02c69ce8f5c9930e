#pragma once
// What each network's stand-in holds loaded, by format, for the automation protocol's `ads`:
// a network registers a lister while it lives (the registration ends with the returned
// Subscription). Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "sdk/core/Listeners.h"
#include "sdk/core/Record.h"

namespace sdk::ads {

class AdInventory : public engine::WorldSystem {
 public:
  // An object of format name -> what is loaded (a list of ad units, or a count).
  using Lister = std::function<Record()>;

  explicit AdInventory(engine::World&) {}
  static AdInventory& Of(engine::World& world) { return world.GetOrEmplace<AdInventory>(); }

  Subscription Register(const std::string& network, Lister lister);
  // network -> its lister's answer, in network name order.
  Record Report() const;

 private:
  std::shared_ptr<std::map<std::string, Lister>> listers_ =
      std::make_shared<std::map<std::string, Lister>>();
};

}  // namespace sdk::ads

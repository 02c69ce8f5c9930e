/*
 * Reports the first booster manager found, track by track, or null when the scene has none. Tracks
 * are keyed by name, so two with the same name would share one entry, the later replacing the
 * earlier.
 */
#include "app/runner/BoostersState.h"

#include "game/boosters/BoosterManager.h"

namespace app {

engine::Json BoostersState(const Automation& automation, engine::World& world) {
  const std::vector<BoosterManager*> managers = world.FindObjectsOfType<BoosterManager>();
  if (managers.empty()) return nullptr;
  const BoosterManager& manager = *managers.front();
  engine::Json tracks = engine::Json::object();
  for (const BoosterManager::Track& track : manager.tracks()) {
    engine::Json placed = nullptr;
    // A booster on its way out counts as gone: "placed" goes back to null before the object itself
    // disappears.
    if (const Booster* b = track.placed.get(); b && !b->dying()) {
      const glm::vec3 at = b->transform().position();
      placed = {{"path", automation.PathOf(b->gameObject())},
                {"offer", b->boosterObj ? engine::Json(b->boosterObj->name()) : engine::Json()},
                {"position", engine::Json::array({at.x, at.y, at.z})},
                {"open", b->popupOpen()},
                {"timeLeft", b->timeLeft()}};
    }
    tracks[track.name] = {{"next", track.index}, {"placed", placed}};
  }
  return {{"begun", manager.begun()}, {"tracks", tracks}};
}

}  // namespace app

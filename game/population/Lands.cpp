/*
 * Keeps the set of conquered lands and shows it in the scene. A land counts as conquered through
 * its own flag or through the value stored under its key, and VisitLands rebuilds conqueredLands
 * from both. Start does this once, and ConquerTown stores the new conquest first and then repeats
 * it.
 */
#include "game/population/Lands.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/keys/Keys.h"

ORCHARD_REFLECT(Lands) {
  r.Field("towns", &Lands::towns);
  r.Field("landEntrances", &Lands::landEntrances);
  r.Field("conqueredLands", &Lands::conqueredLands);
  r.Method("ConquerTown", &Lands::ConquerTown);
}

namespace {
void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}
}  // namespace

std::string Lands::ProvideKey(const engine::SceneObject& town) const {
  const Land* found = nullptr;
  int matches = 0;
  for (const Land& land : towns) {
    // The search goes on after a match so that a root listed twice is reported rather than
    // resolved to its first entry.
    if (land.land.get() != &town) continue;
    found = &land;
    ++matches;
  }
  if (matches == 1) return found->key;
  engine::Log::Error("Lands '" + gameObject().Path() + "': " + std::to_string(matches) +
                     " lands have '" + town.Path() + "' as their land; expected exactly one");
  return {};
}

bool Lands::StoredConquered(const std::string& key) const {
  return keys::LandConquered(key).Get(world()) == 1;
}

void Lands::Start() {
  VisitLands();
}

void Lands::VisitLands() {
  conqueredLands.clear();
  for (const Land& land : towns) {
    if (land.conquered || StoredConquered(land.key)) conqueredLands.push_back(land);
  }
  // Copy: showing a land runs its components, which may conquer further lands.
  const std::vector<Land> conquered = conqueredLands;
  for (const Land& a : conquered) {
    Show(a.land, true);
    // Lands without a left piece are skipped, as an empty reference would equal another land's
    // empty right one.
    if (!a.pathwayLeft) continue;
    for (const Land& b : conquered) {
      // A border piece disappears only when the lands on both sides are conquered. If A's right
      // and B's left are the same piece, conquering A alone leaves it as it was; adding B hides
      // it.
      if (b.pathwayRight == a.pathwayLeft) {
        Show(a.pathwayLeft, false);
        break;
      }
    }
  }
}

void Lands::ConquerTown(const std::string& key) {
  auto it = std::find_if(towns.begin(), towns.end(),
                         [&key](const Land& land) { return land.key == key; });
  if (it == towns.end()) return;
  // Stored before VisitLands, which reads the store to decide what is conquered.
  keys::LandConquered(key).Set(world(), 1);
  Show(it->land, true);
  VisitLands();
}

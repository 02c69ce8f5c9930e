/*
 * Runs one endless routine per track, each placing a booster, waiting for its death, pausing and
 * placing the next. RunTrack gets a copy from Booster, which relies on FindSpot, and arms it with
 * the callbacks built by ActionsFor. The booster reports back through those callbacks alone: its
 * kill action sets the track's `ready` flag, which the routine waits on. Scene entries are looked
 * up again as they are needed, because they may change while a routine is suspended.
 */
#include "game/boosters/BoosterManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

ORCHARD_REFLECT(BoosterManager) {
  r.Field("player", &BoosterManager::player);
  r.Field("boosterTemplate", &BoosterManager::boosterTemplate);
  r.Field("inputSystem", &BoosterManager::inputSystem);
  r.Field("briefcase", &BoosterManager::briefcase);
  r.Field("otherBoosters", &BoosterManager::otherBoosters);
  r.Field("minBounds", &BoosterManager::minBounds);
  r.Field("maxBounds", &BoosterManager::maxBounds);
  r.Field("playerRadius", &BoosterManager::playerRadius);
  r.Field("detectorRadius", &BoosterManager::detectorRadius);
  r.Field("beginOnStart", &BoosterManager::beginOnStart);
  r.Method("Begin", &BoosterManager::Begin);
}

void BoosterManager::Start() {
  if (beginOnStart) Begin();
}

void BoosterManager::Begin() {
  // Without this guard a second call would run two routines on the same Track, both writing its
  // index and `ready`.
  if (begun_) return;
  begun_ = true;
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
    StartRoutine(RunTrack(i), tracks_[i].name);
  }
}

// The mapping has to match the order of tracks_: 0 is "briefcase", 1 is "otherBoosters".
const BoosterItem& BoosterManager::ItemOf(int trackIndex) const {
  return trackIndex == 0 ? briefcase : otherBoosters;
}

engine::Routine BoosterManager::RunTrack(int trackIndex) {
  // This reference holds across the suspensions below because tracks_ is a fixed array inside the
  // component.
  Track& track = tracks_[trackIndex];
  if (ItemOf(trackIndex).itemsAndEffects.empty()) {
    engine::Log::Warning("BoosterManager '" + gameObject().Path() + "': the " + track.name +
                         " track has no entries and places nothing");
    co_return;
  }
  for (;;) {
    ::Booster* booster = Booster();
    while (!booster) {
      co_await engine::NextFrame();
      booster = Booster();
    }
    // Read again every round: the scene may change the entries between boosters.
    const BoosterItem& item = ItemOf(trackIndex);
    if (item.itemsAndEffects.empty()) co_return;
    // The list may have become shorter since the last round: index 4 with 3 entries left becomes
    // 1.
    track.index %= static_cast<int>(item.itemsAndEffects.size());
    const ItemAndEffect& entry = item.itemsAndEffects[track.index];
    track.placed = booster;
    if (entry.Item) {
      booster->Init(*entry.Item, ActionsFor(trackIndex), item.lifetime);
    } else {
      engine::Log::Error("BoosterManager '" + gameObject().Path() + "': entry " +
                         std::to_string(track.index) + " of the " + track.name +
                         " track has no Item");
      // This copy is never armed, so no kill action will come. Setting `ready` here lets the wait
      // below pass, and the track moves on to its next entry after the usual pause.
      track.ready = true;
      Destroy(&booster->gameObject());
    }
    // Advanced only after ActionsFor has taken the current index. Three entries are offered as 0,
    // 1, 2, 0.
    track.index = (track.index + 1) % static_cast<int>(item.itemsAndEffects.size());
    co_await engine::WaitUntil([&track] { return track.ready; });
    track.placed = nullptr;
    co_await engine::WaitForSeconds(ItemOf(trackIndex).delay);
    // Cleared before the next booster is placed; if it stayed true, the next wait would pass at
    // once and the track could have two boosters out.
    track.ready = false;
  }
}

// The entry's events are raised through a weak reference: the scene may end the manager while
// a booster still lives.
BoosterActions BoosterManager::ActionsFor(int trackIndex) {
  const engine::Ref<BoosterManager> self(this);
  // Copied by value, because the track's index moves on while this booster is still on the ground.
  const int entryIndex = tracks_[trackIndex].index;
  // Builds one callback per event from a pointer to the member. The entry is looked up when the
  // callback runs, not kept as a reference, since the list may have been changed by then.
  auto raise = [self, trackIndex, entryIndex](engine::Event<> ItemAndEffect::*event) {
    return [self, trackIndex, entryIndex, event] {
      if (!self) return;
      const auto& entries = self->ItemOf(trackIndex).itemsAndEffects;
      // An entry that no longer exists raises nothing.
      if (entryIndex < static_cast<int>(entries.size())) (entries[entryIndex].*event).Invoke();
    };
  };
  BoosterActions a;
  a.entry = [self] {
    if (self) self->ShowInput(false);
  };
  a.exit = [self] {
    if (self) self->ShowInput(true);
  };
  a.kill = [self, trackIndex] {
    if (self) self->tracks_[trackIndex].ready = true;
  };
  a.effect = raise(&ItemAndEffect::Effect);
  a.adClicked = raise(&ItemAndEffect::AdClicked);
  a.adWatched = raise(&ItemAndEffect::AdWatched);
  a.adFailed = raise(&ItemAndEffect::AdFailed);
  a.adReceived = raise(&ItemAndEffect::AdReceived);
  a.spawned = raise(&ItemAndEffect::Spawned);
  a.interacted = raise(&ItemAndEffect::Interacted);
  a.popped = raise(&ItemAndEffect::Popped);
  a.claimed = raise(&ItemAndEffect::Claimed);
  return a;
}

void BoosterManager::ShowInput(bool visible) {
  if (inputSystem) inputSystem->SetActive(visible);
}

// Any collider reported within detectorRadius blocks the spot. Without a physics world every spot
// counts as free.
bool BoosterManager::IsFree(const glm::vec3& spot) {
  auto* physics = world().Get<engine::PhysicsWorld>();
  return !physics || physics->OverlapSphere(spot, detectorRadius).empty();
}

// Draws from a square around the player, not a circle, at height 0. With the player at x = 8, a
// radius of 6 and an upper bound of 10, x is drawn from 2 to 14 and draws above 10 are thrown
// away. Those rejected draws use up attempts too.
std::optional<glm::vec3> BoosterManager::FindSpot() {
  if (!player) return std::nullopt;
  const glm::vec3 centre = player->position();
  for (int attempt = 0; attempt < kAttemptsPerFrame; ++attempt) {
    const float dx = random().Range(-playerRadius, playerRadius);
    const float dz = random().Range(-playerRadius, playerRadius);
    const glm::vec3 spot{centre.x + dx, 0.0f, centre.z + dz};
    // The bounds are 2D, so their y is the limit for the world's z.
    if (spot.x < minBounds.x || spot.x > maxBounds.x || spot.z < minBounds.y ||
        spot.z > maxBounds.y) {
      continue;
    }
    if (IsFree(spot)) return spot;
  }
  return std::nullopt;
}

::Booster* BoosterManager::Booster() {
  if (!boosterTemplate) {
    engine::Log::Error("BoosterManager '" + gameObject().Path() + "': no booster template");
    return nullptr;
  }
  const std::optional<glm::vec3> spot = FindSpot();
  if (!spot) return nullptr;
  engine::SceneObject* copy =
      world().Instantiate(*boosterTemplate, *spot, glm::quat(1, 0, 0, 0), &transform());
  if (!copy) return nullptr;
  copy->SetActive(true);
  auto* booster = copy->GetComponent<::Booster>();
  if (!booster) {
    engine::Log::Error("BoosterManager '" + gameObject().Path() +
                       "': the booster template has no Booster");
    Destroy(copy);
  }
  return booster;
}

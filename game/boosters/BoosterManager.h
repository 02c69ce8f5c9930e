#pragma once
// Places boosters near the player on two independent tracks (`briefcase`, `otherBoosters`), one
// booster at a time per track, offering each track's entries in turn. Started by Begin.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterItem.h"

class BoosterManager : public engine::Component {
 public:
  // Spawn attempts per frame; a crowded spot is tried again on the next frame.
  static constexpr int kAttemptsPerFrame = 32;

  // One track's run-time state, also read by the automation's state.
  struct Track {
    std::string name;
    int index = 0;  // the entry the next booster offers
    bool ready = false;
    engine::Ref<::Booster> placed;  // the booster on the ground, if any
  };

  // ---- scene fields ----
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::SceneObject> boosterTemplate;  // has a Booster component
  engine::Ref<engine::SceneObject> inputSystem;
  BoosterItem briefcase;
  BoosterItem otherBoosters;
  glm::vec2 minBounds{-10, -10};
  glm::vec2 maxBounds{10, 10};
  float playerRadius = 6.0f;
  float detectorRadius = 1.0f;
  // Begins on the first frame; off when something else (the tutorial) calls Begin.
  bool beginOnStart = false;

  // Starts both tracks; a second call changes nothing.
  void Begin();
  bool begun() const { return begun_; }
  // A booster copied at a free random spot near the player, or null when no free spot was found
  // this frame (or nothing is configured to copy).
  ::Booster* Booster();
  // A free spot near the player within the bounds, if one of this frame's attempts found one.
  std::optional<glm::vec3> FindSpot();

  const std::array<Track, 2>& tracks() const { return tracks_; }

  void Start() override;

 private:
  engine::Routine RunTrack(int trackIndex);
  const BoosterItem& ItemOf(int trackIndex) const;
  // The actions for the entry the track offers now (its `index`).
  BoosterActions ActionsFor(int trackIndex);
  bool IsFree(const glm::vec3& spot);
  void ShowInput(bool visible);

  std::array<Track, 2> tracks_{Track{"briefcase"}, Track{"otherBoosters"}};
  bool begun_ = false;
};

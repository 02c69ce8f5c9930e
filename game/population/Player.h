#pragma once
// The character the user steers with the joystick: walks on a fixed camera-relative heading,
// links with the facilities it touches, and carries persistent speed and capacity levels and
// three timed boosts (shoes, gloves, scooter) on top of the actor's stack.
#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/physics/CharacterMover.h"
#include "engine/ui/Joystick.h"
#include "game/goods/Actor.h"
#include "game/keys/KeyTable.h"
#include "game/population/PlayerLevel.h"
#include "game/shell/TransitionManager.h"

class Player : public Actor {
 public:
  static constexpr std::string_view SPEED_UPGRADE = keys::kPlayerSpeedLevel.pattern;
  static constexpr std::string_view CAPACITY_UPGRADE = keys::kPlayerCapacityLevel.pattern;
  static constexpr float HEADING_RADIANS = 1.3089969f;  // 75 degrees, +z turned toward +x

  // ---- scene fields ----
  engine::Ref<engine::Joystick> joystick;
  engine::Ref<engine::CharacterMover> controller;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::ParticleEffect> dustEffect;
  engine::Ref<engine::ParticleEffect> cloudEffect;
  engine::Ref<engine::SceneObject> maxText;
  float yOffset = 0;
  float speedBoost = 0;     // percent of the level speed per active speed source
  int capacityBoost = 0;    // slots per active capacity source
  float boostDuration = 0;  // seconds, shared by all three boosts
  float shoesYPosIncrement = 0;
  float scootyYPosIncrement = 0;
  engine::Ref<engine::SceneObject> leftGlove, rightGlove, leftShoe, rightShoe;
  engine::Ref<engine::SceneObject> scooter, scooterBucket;
  std::int32_t speedPrice = 0, capacityPrice = 0;
  std::int32_t speedIncrement = 0, capacityIncrement = 0;
  std::vector<PlayerLevel> playerLevels;
  engine::Ref<TransitionManager> transitionManager;

  // ---- run-time state ----
  int animatorSkate = engine::Animator::StringToHash("skate");
  glm::quat rotatedMatrix{1, 0, 0, 0};
  glm::vec3 inventoryPos{0.0f};
  glm::vec3 movement{0.0f};
  float speed = 0;
  float groundedYPos = 0;
  bool speedBoosted = false;
  bool capacityBoosted = false;
  bool scootyBoosted = false;

  // ---- levels (read from and written to the store on every access) ----
  int SpeedLevel() const;
  void SetSpeedLevel(int level);
  int CapacityLevel() const;
  void SetCapacityLevel(int level);
  std::int32_t SpeedPrice() const;
  std::int32_t CapacityPrice() const;
  // Capacity level + 1, speed level + 1, capacity price, speed price, rows of the table.
  std::array<int, 5> FetchStatsLevel() const;

  // ---- purchases (panel buttons) ----
  void BlitzSpeed();
  void FarmersCarry();

  // ---- boosts: starts for scene events, ends run only as the scheduled end of a start ----
  void BoostSpeed();
  void BoostCapacity();
  void ScootyGoVroomVroom();
  void HinderSpeed();
  void HinderCapacity();
  void ScootyDed();

  void EvaluateSpeed();
  void EvaluateCapacity();
  void MaxText();
  // Stops the player for good: the mover is disabled and every open link ends.
  void ForceStop();

  void Reached(RealEstate* realEstate) override;
  void Left(RealEstate* realEstate) override;
  engine::Animator* Anim() override { return animator.get(); }

  void Start() override;
  void Update() override;

 private:
  void Move();
  // The table row for a stored level; a level outside the table is reported and clamped.
  const PlayerLevel* Row(int level, std::string_view key) const;
  void ShowPair(engine::Ref<engine::SceneObject>& a, engine::Ref<engine::SceneObject>& b,
                bool show);
  void PlayCloud();
  void RaiseGround(float amount);
  void NoMoreCash();
  // The label again once a capacity drop has removed its slots at the end of the frame.
  engine::Routine MaxTextAfterCap();
};

/*
 * Turns joystick input into movement each frame and opens or closes links as facilities are
 * touched and left. Start derives speed and capacity from the stored levels and records the
 * resting height and stack position. Move then uses speed and groundedYPos, both of which the
 * timed boosts change while the game runs, so a boost takes effect without Move knowing about it.
 */
#include "game/population/Player.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/estates/RealEstate.h"

void Player::Start() {
  Actor::Start();
  EvaluateSpeed();
  EvaluateCapacity();
  // Both listeners run on playerRetrieveEvent, keeping the full-stack label and the item positions
  // in step with the stack.
  playerRetrieveEvent.AddListener([this] { MaxText(); });
  playerRetrieveEvent.AddListener([this] { ReAdjustInventoryPositions(); });
  // Pushing the stick straight up, (0, 0, 1), walks along about (0.97, 0, 0.26).
  rotatedMatrix = glm::angleAxis(HEADING_RADIANS, glm::vec3(0, 1, 0));
  groundedYPos = transform().position().y;
  // Remembered so that ScootyDed can put the stack back after the scooter has moved it to its
  // bucket.
  if (engine::Transform* slots = InventorySlots()) inventoryPos = slots->localPosition();
}

// The player's whole frame: the stack's own consistency check is deliberately not run.
void Player::Update() {
  Move();
  AdjustGFx();
}

void Player::Move() {
  movement = glm::vec3(0.0f);
  if (joystick) {
    movement.x = joystick->Horizontal();
    movement.z = joystick->Vertical();
  }
  // The walking animation gets zero on the scooter even while the player moves.
  if (animator) animator->SetFloat(animatorSpeed, scootyBoosted ? 0.0f : glm::length(movement));
  // The squared length is compared, so input shorter than 0.00001 counts as standing still.
  if (glm::dot(movement, movement) < 1e-10f) {
    if (dustEffect && dustEffect->isPlaying()) dustEffect->Stop();
  } else {
    movement = rotatedMatrix * movement;
    const float length = glm::length(movement);
    const glm::vec3 facing = length > 1e-5f ? movement / length : glm::vec3(0.0f);
    transform().LookAt(transform().position() + facing, transform().up());
    // Movement is not normalised, only the facing is: a half-pushed stick walks at half speed.
    if (controller) controller->Move(movement * speed * world().time().deltaTime());
    if (dustEffect && !dustEffect->isPlaying()) dustEffect->Play();
  }
  glm::vec3 position = transform().position();
  // Runs while standing too, so a height change from a boost shows on the next frame, and any
  // vertical drift from the mover is cancelled.
  if (position.y != groundedYPos) {
    position.y = groundedYPos;
    transform().SetPosition(position);
  }
}

void Player::Reached(RealEstate* realEstate) {
  if (realEstate) realEstate->InitiateLink(*this);
}

void Player::Left(RealEstate* realEstate) {
  if (realEstate) realEstate->ConcludeLink(*this);
}

void Player::ForceStop() {
  if (controller) controller->SetEnabled(false);
  // The contacts are forgotten first, so the colliders' later exits conclude nothing twice.
  const std::vector<engine::Ref<Inventory>> contacts = estatesInContact;
  ForgetContacts();
  for (const auto& stack : contacts) {
    // Left accepts null, so a stack that is no facility is simply passed over.
    if (stack) Left(stack->AsRealEstate());
  }
}

// HinderSpeed, HinderCapacity and ScootyDed are scheduled through Invoke by these strings;
// renaming one means changing both places.
ORCHARD_REFLECT(Player) {
  r.Base<Actor>();
  r.Field("joystick", &Player::joystick);
  r.Field("controller", &Player::controller);
  r.Field("animator", &Player::animator);
  r.Field("dustEffect", &Player::dustEffect);
  r.Field("cloudEffect", &Player::cloudEffect);
  r.Field("maxText", &Player::maxText);
  r.Field("yOffset", &Player::yOffset);
  r.Field("speedBoost", &Player::speedBoost);
  r.Field("capacityBoost", &Player::capacityBoost);
  r.Field("boostDuration", &Player::boostDuration);
  r.Field("shoesYPosIncrement", &Player::shoesYPosIncrement);
  r.Field("scootyYPosIncrement", &Player::scootyYPosIncrement);
  r.Field("leftGlove", &Player::leftGlove);
  r.Field("rightGlove", &Player::rightGlove);
  r.Field("leftShoe", &Player::leftShoe);
  r.Field("rightShoe", &Player::rightShoe);
  r.Field("scooter", &Player::scooter);
  r.Field("scooterBucket", &Player::scooterBucket);
  r.Field("speedPrice", &Player::speedPrice);
  r.Field("capacityPrice", &Player::capacityPrice);
  r.Field("speedIncrement", &Player::speedIncrement);
  r.Field("capacityIncrement", &Player::capacityIncrement);
  r.Field("playerLevels", &Player::playerLevels);
  r.Field("transitionManager", &Player::transitionManager);
  r.Method("BlitzSpeed", &Player::BlitzSpeed);
  r.Method("FarmersCarry", &Player::FarmersCarry);
  r.Method("BoostSpeed", &Player::BoostSpeed);
  r.Method("BoostCapacity", &Player::BoostCapacity);
  r.Method("ScootyGoVroomVroom", &Player::ScootyGoVroomVroom);
  r.Method("HinderSpeed", &Player::HinderSpeed);
  r.Method("HinderCapacity", &Player::HinderCapacity);
  r.Method("ScootyDed", &Player::ScootyDed);
  r.Method("EvaluateSpeed", &Player::EvaluateSpeed);
  r.Method("EvaluateCapacity", &Player::EvaluateCapacity);
  r.Method("MaxText", &Player::MaxText);
  r.Method("ForceStop", &Player::ForceStop);
}

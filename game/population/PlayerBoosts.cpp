// The three timed boosts and the full-stack label. Each end undoes exactly what its start did,
// so overlapping starts of one boost unwind one by one.
#include "engine/core/Routine.h"
#include "game/population/Player.h"

void Player::PlayCloud() {
  if (cloudEffect) cloudEffect->Play();
}

void Player::ShowPair(engine::Ref<engine::SceneObject>& a, engine::Ref<engine::SceneObject>& b,
                      bool show) {
  if (a) a->SetActive(show);
  if (b) b->SetActive(show);
}

void Player::RaiseGround(float amount) {
  groundedYPos += amount;
}

void Player::BoostSpeed() {
  PlayCloud();
  speedBoosted = true;
  ShowPair(leftShoe, rightShoe, true);
  RaiseGround(shoesYPosIncrement);
  if (animator) animator->SetBool(animatorSkate, true);
  EvaluateSpeed();
  Invoke("HinderSpeed", boostDuration);
}

void Player::HinderSpeed() {
  PlayCloud();
  speedBoosted = false;
  ShowPair(leftShoe, rightShoe, false);
  if (animator) animator->SetBool(animatorSkate, false);
  RaiseGround(-shoesYPosIncrement);
  EvaluateSpeed();
}

void Player::BoostCapacity() {
  PlayCloud();
  capacityBoosted = true;
  ShowPair(leftGlove, rightGlove, true);
  EvaluateCapacity();
  MaxText();
  Invoke("HinderCapacity", boostDuration);
}

void Player::HinderCapacity() {
  PlayCloud();
  capacityBoosted = false;
  ShowPair(leftGlove, rightGlove, false);
  EvaluateCapacity();
  MaxText();
  StartRoutine(MaxTextAfterCap(), "Player.MaxTextAfterCap");
}

void Player::ScootyGoVroomVroom() {
  PlayCloud();
  scootyBoosted = true;
  ShowPair(scooter, scooterBucket, true);
  if (animator) animator->SetLayerWeight(2, 1);
  RaiseGround(scootyYPosIncrement);
  engine::Transform* slots = InventorySlots();
  if (slots && scooterBucket) slots->SetLocalPosition(scooterBucket->transform().localPosition());
  EvaluateCapacity();
  EvaluateSpeed();
  MaxText();
  Invoke("ScootyDed", boostDuration);
}

void Player::ScootyDed() {
  PlayCloud();
  scootyBoosted = false;
  ShowPair(scooter, scooterBucket, false);
  if (animator) animator->SetLayerWeight(2, 0);
  RaiseGround(-scootyYPosIncrement);
  if (engine::Transform* slots = InventorySlots()) slots->SetLocalPosition(inventoryPos);
  EvaluateCapacity();
  EvaluateSpeed();
  MaxText();
  StartRoutine(MaxTextAfterCap(), "Player.MaxTextAfterCap");
}

void Player::MaxText() {
  engine::Transform* slots = InventorySlots();
  if (!maxText || !slots) return;
  maxText->SetActive(FreeSpaces() == 0);
  const int count = slots->ChildCount();
  const float top = count > 0 ? slots->Child(count - 1)->localPosition().y : 0.0f;
  maxText->transform().SetLocalPosition(glm::vec3(0, top + yOffset, 0));
}

// Slots a capacity drop removes go only at the end of the frame (after this routine's wait
// began), so the label read at once would still count them.
engine::Routine Player::MaxTextAfterCap() {
  co_await engine::EndOfFrame();
  MaxText();
}

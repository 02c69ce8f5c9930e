/*
 * Runs a shopping trip as a state machine: Shopping works through the task list, CheckingOut
 * visits a counter and Leaving ends in a scripted flight. ExecuteNextTask chooses the next target
 * and GoToTarget links with it or sends the path agent there. Facilities answer through Reached
 * and TaskComplete, and TaskComplete advances the state before calling ExecuteNextTask again.
 * Between these calls the trip lives in customerState, taskIndex and targetRealEstate, so
 * StartTrip resets the first two before the first step.
 */
#include "game/population/Customer.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/goods/ItemManager.h"
#include "game/population/ActorManager.h"
#include "game/shell/audio/AudioManager.h"

namespace {
constexpr int FLYING_LAYER = 2;
}

ORCHARD_REFLECT(Customer) {
  r.Base<Actor>();
  r.Field("pathAgent", &Customer::pathAgent);
  r.Field("animator", &Customer::animator);
  r.Field("boxHolder", &Customer::boxHolder);
  r.Field("demandObj", &Customer::demandObj);
  r.Field("demandRend", &Customer::demandRend);
  r.Field("flyBlendDuration", &Customer::flyBlendDuration);
  r.Field("takeOffDuration", &Customer::takeOffDuration);
  r.Field("flightAltitude", &Customer::flightAltitude);
  r.Field("flightDuration", &Customer::flightDuration);
  r.Field("takeOffCurve", &Customer::takeOffCurve);
  r.Field("flightCurve", &Customer::flightCurve);
  r.Field("actorManager", &Customer::actorManager);
  r.Field("customerState", &Customer::customerState);
  r.Method("BeginShopping", &Customer::BeginShopping);
  r.Method("PackYourStuff", &Customer::PackYourStuff);
}

void Customer::Update() {
  if (animator && pathAgent) animator->SetFloat(animatorSpeed, glm::length(pathAgent->velocity()));
  AdjustGFx();
}

// ---- the trip ----------------------------------------------------------------------------

void Customer::BeginShopping() {
  // Without a manager the list is emptied, so the trip drops straight to checkout, finds no
  // counter either and stops in GoToTarget with a second error line.
  if (!actorManager) {
    engine::Log::Error("Customer '" + gameObject().Path() + "' has no actor manager to shop for");
  }
  if (actorManager) {
    actorManager->RequestTasks(tasks, spareTasks_);
  } else {
    tasks.clear();
  }
  StartTrip();
}

void Customer::ShopFor(std::vector<Task> list) {
  tasks = std::move(list);
  StartTrip();
}

void Customer::StartTrip() {
  // Undoes the end of the previous trip, which left the agent disabled and the flying layer at
  // full weight.
  if (pathAgent) pathAgent->SetEnabled(true);
  if (animator) animator->SetLayerWeight(FLYING_LAYER, 0);
  customerState = CustomerState::Shopping;
  taskIndex = 0;
  notFirstTask = false;
  ExecuteNextTask();
}

// The checks are meant to fall through: an empty list turns Shopping into CheckingOut and is
// handled by the second check in the same call. What remains after both is Leaving.
void Customer::ExecuteNextTask() {
  if (customerState == CustomerState::Shopping) {
    if (taskIndex >= static_cast<int>(tasks.size())) {
      // Only an empty list gets here; otherwise TaskComplete has already moved on.
      engine::Log::Warning("Hehe Gotchu ;)");
      customerState = CustomerState::CheckingOut;
    } else {
      PickNextStall();
      return;
    }
  }
  if (customerState == CustomerState::CheckingOut) {
    targetRealEstate = actorManager ? actorManager->RequestCheckout() : nullptr;
    GoToTarget();
    return;
  }
  if (actorManager) actorManager->DoneShopping(this);
  // The flight writes the transform directly, so the agent is switched off before the routines
  // start.
  if (pathAgent) pathAgent->SetEnabled(false);
  TakeOff();
}

// Stalls with goods are preferred; if none has any, the whole candidate list is used. Expects
// taskIndex to be inside the list, which ExecuteNextTask has checked.
void Customer::PickNextStall() {
  currentTask = tasks[static_cast<std::size_t>(taskIndex)];
  tempEstates.clear();
  for (const auto& estate : currentTask.second) {
    if (estate && estate->FillPercentage() > 0) tempEstates.push_back(estate);
  }
  if (tempEstates.empty()) tempEstates = currentTask.second;  // wait at an empty one

  picks_.clear();
  for (const auto& estate : tempEstates)
    picks_.push_back(estate.get());
  targetRealEstate = BestAvailableEstate(picks_);
  // Cleared at once so that no raw pointers outlive this call; the vector keeps its storage.
  picks_.clear();

  const int count = currentTask.first;
  MakeRoomFor(count);
  if (targetRealEstate) {
    AdjustInventoryPositions(ItemManager::instance
                                 ? ItemManager::instance->GetHeight(targetRealEstate->ItemType())
                                 : 0.0f);
    // The crowd grows when the stall is chosen, not on arrival, so customers still walking are
    // counted too.
    targetRealEstate->SetCrowd(targetRealEstate->Crowd() + 1);
  }
  // Must precede GoToTarget, which may link immediately. From here taskIndex counts entries
  // already started: with two entries it is 2 during the second, which is how TaskComplete
  // recognises the last one.
  ++taskIndex;
  GoToTarget();
}

// A pooled customer has one slot: an entry that fits it is not a resize, so the next entry
// sets the capacity to its own count instead of adding to it.
void Customer::MakeRoomFor(int count) {
  if (FreeSpaces() >= count) return;
  if (notFirstTask) {
    AdjustCapacity(Capacity() + count);
  } else {
    AdjustCapacity(count);
    notFirstTask = true;
  }
}

void Customer::GoToTarget() {
  RealEstate* target = targetRealEstate.get();
  if (!target) {
    engine::Log::Error("Customer '" + gameObject().Path() + "' has no facility to go to");
    return;
  }
  // A customer already touching the target links right away instead of walking and waiting for
  // Reached.
  if (InContactWith(target)) {
    target->InitiateLink(*this);
  } else if (pathAgent) {
    pathAgent->SetDestination(target->GetDestination());
  }
}

// ---- what facilities report ---------------------------------------------------------------

void Customer::Reached(RealEstate* realEstate) {
  if (customerState == CustomerState::Leaving) {
    engine::Log::Warning("I thought I was leaving");
    return;
  }
  // Facilities merely passed on the way are ignored; only the current target may open a link.
  if (realEstate && realEstate == targetRealEstate.get()) realEstate->InitiateLink(*this);
}

void Customer::TaskComplete() {
  if (customerState == CustomerState::Leaving) {
    engine::Log::Warning("This wasn't supposed to happen :(");
    return;
  }
  // The state moves on before the link is concluded, so AllDone already returns true while the
  // counter's link is being closed. targetRealEstate still names the old facility here, because
  // ExecuteNextTask replaces it only afterwards.
  if (customerState == CustomerState::CheckingOut) {
    customerState = CustomerState::Leaving;
  } else if (taskIndex >= static_cast<int>(tasks.size())) {
    customerState = CustomerState::CheckingOut;
  }
  if (targetRealEstate) targetRealEstate->ConcludeLink(*this);
  ExecuteNextTask();
}

void Customer::DemandProduct() {
  // Repeated demands are ignored until DemandFulfilled clears the flag, so the sprite is set once
  // per demand.
  if (requireProduct) return;
  if (demandRend && targetRealEstate && ItemManager::instance) {
    demandRend->SetSprite(ItemManager::instance->GetSprite(targetRealEstate->ItemType()));
  }
  if (demandObj) demandObj->SetActive(true);
  requireProduct = true;
}

void Customer::DemandFulfilled() {
  if (!requireProduct) return;
  if (demandObj) demandObj->SetActive(false);
  requireProduct = false;
}

// Without a configured holder the box rides on the customer itself, as on any actor.
engine::Transform* Customer::BoxHolder() {
  return boxHolder ? boxHolder.get() : Actor::BoxHolder();
}

// ---- the flight home ----------------------------------------------------------------------

void Customer::TakeOff() {
  // Both routines run side by side, the first moving the customer and the second blending the
  // pose, each with its own duration.
  StartRoutine(Flight(), "Customer.Flight");
  StartRoutine(PoseBlend(), "Customer.PoseBlend");
  if (AudioManager::Audio) AudioManager::Audio->Fly();
}

engine::Routine Customer::Flight() {
  glm::vec3 start = transform().position();
  glm::vec3 end = start + glm::vec3(0.0f, flightAltitude, 0.0f);
  // A zero duration skips the loop, so the division is never reached. With a 0.5 second take-off,
  // t = 0.25 evaluates the curve at 0.5; a result of 0.5 puts the customer halfway up.
  for (float t = 0; t < takeOffDuration; t += time().deltaTime()) {
    transform().SetPosition(
        glm::mix(start, end, glm::clamp(takeOffCurve.Evaluate(t / takeOffDuration), 0.0f, 1.0f)));
    co_await engine::NextFrame();
  }
  // The second leg starts from the position actually reached, since the last frame usually stops
  // short of the full altitude. Without a manager the customer stays where it is.
  start = transform().position();
  end = actorManager ? actorManager->LandEntrance() : start;
  for (float t = 0; t < flightDuration; t += time().deltaTime()) {
    transform().SetPosition(
        glm::mix(start, end, glm::clamp(flightCurve.Evaluate(t / flightDuration), 0.0f, 1.0f)));
    co_await engine::NextFrame();
  }
  transform().SetPosition(end);  // the entrance trigger takes it from here
}

engine::Routine Customer::PoseBlend() {
  for (float t = 0; t < flyBlendDuration; t += time().deltaTime()) {
    if (animator) animator->SetLayerWeight(FLYING_LAYER, t / flyBlendDuration);
    co_await engine::NextFrame();
  }
  // The loop ends before its ratio reaches 1, so the full weight is set explicitly.
  if (animator) animator->SetLayerWeight(FLYING_LAYER, 1);
}

/*
 * Runs one booster from arming to removal. Init stores the track's actions, copies the visual,
 * wires its buttons and starts the Lifetime routine; after that the trigger callbacks time the
 * player's stay and open the popup. From there a click either closes the popup or goes through
 * WatchAd, whose callbacks end in Close or in Grant followed by Close. The flags popupOpen_,
 * viewRunning_ and dying_ are shared by these paths and keep each outcome from being handled
 * twice. Init has to come first, since the actions are empty until then.
 */
#include "game/boosters/Booster.h"

#include <algorithm>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTrigger.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "game/shell/UIHandler.h"

ORCHARD_REFLECT(Booster) {
  r.Field("circle", &Booster::circle);
  r.Field("delay", &Booster::delay);
  r.Field("timeElapsed", &Booster::timeElapsed);
  r.Field("playerEntered", &Booster::playerEntered);
  r.Field("boosterObj", &Booster::boosterObj);
}

namespace {

void Run(const engine::Action& action) {
  if (action) action();
}

void CountExtraUI(bool open) {
  if (UIHandler::Instance) UIHandler::Instance->ExtraUI(open);
}

}  // namespace

void Booster::Init(const engine::SceneObject& gfx, BoosterActions actions, float lifetime) {
  actions_ = std::move(actions);
  lifetime_ = std::max(0.0f, lifetime);
  armedAt_ = time().time();
  Run(actions_.spawned);
  // onEntered is held by this booster, so it captures `this` directly. The listeners below belong
  // to the copied visual and go through a Ref instead.
  onEntered = [this] {
    Run(actions_.entry);
    CountExtraUI(true);
    Run(actions_.popped);
  };
  onInteracted = actions_.interacted;
  boosterObj = Instantiate(gfx, &transform());
  if (!boosterObj) {
    engine::Log::Error("Booster '" + gameObject().Path() + "': its visual could not be copied");
  } else {
    boosterObj->SetActive(true);
    ShowPopup(false);
    const engine::Ref<Booster> self(this);
    if (auto* backdrop = boosterObj->GetComponentInChildren<engine::PointerTrigger>(true)) {
      backdrop->onPointerClick.AddListener([self] {
        if (self) self->Close();
      });
    }
    // The first Button found is the one that asks for the ad, so the order of the visual's
    // children matters.
    if (auto* button = boosterObj->GetComponentInChildren<engine::Button>(true)) {
      button->onClick.AddListener([self] {
        if (self) self->WatchAd();
      });
      // A button called "Close" is a second way out of the popup besides the backdrop.
      for (auto* other : boosterObj->GetComponentsInChildren<engine::Button>(true)) {
        if (other == button || other->gameObject().name() != kCloseButton) continue;
        other->onClick.AddListener([self] {
          if (self) self->Close();
        });
      }
    } else {
      engine::Log::Warning("Booster '" + gameObject().Path() + "': its visual has no button");
    }
  }
  // Started even when the visual is missing: the booster then still dies on time and its kill
  // action lets the track go on.
  StartRoutine(Lifetime(lifetime_), "booster lifetime");
}

// Armed at 12 s with a lifetime of 30, a booster asked at 20 s has 30 - (20 - 12) = 22 s left.
float Booster::timeLeft() const {
  const double left = lifetime_ - (time().time() - armedAt_);
  return left > 0 ? static_cast<float>(left) : 0.0f;
}

engine::Routine Booster::Lifetime(float lifetime) {
  co_await engine::WaitForSeconds(lifetime);
  // An open popup holds the booster, even when the player has stepped off the spot.
  co_await engine::WaitWhile([this] { return playerEntered || popupOpen_; });
  Die();
}

// The closing action: only an open popup is closed, so the interface count stays balanced when
// a backdrop click and an ad outcome both ask to close.
void Booster::Close() {
  if (!popupOpen_) return;
  popupOpen_ = false;
  ShowPopup(false);
  Run(actions_.exit);
  // Clearing this, along with popupOpen_, releases the wait in Lifetime. timeElapsed stays above
  // `delay`, so the popup does not reopen under a player who is still standing there; stepping off
  // and on again resets it.
  playerEntered = false;
  CountExtraUI(false);
}

void Booster::Grant() {
  Run(actions_.effect);
  Die();
}

// Reached from both Grant and Lifetime; dying_ makes the second call do nothing, so the track
// hears of one death. The kill action runs at once, while the object stays for kDestroyDelay.
void Booster::Die() {
  if (dying_) return;
  dying_ = true;
  Run(actions_.kill);
  Destroy(&gameObject(), kDestroyDelay);
}

void Booster::WatchAd() {
  if (dying_ || viewRunning_) return;
  Run(actions_.adClicked);
  Drevanto::AdsManager* ads = Drevanto::AdsManager::Instance;
  if (!ads || !ads->Check_Rewarded_Available()) {
    Close();
    return;
  }
  // Set before ShowRewarded, so that a callback arriving during that call already finds the view
  // running.
  viewRunning_ = true;
  const engine::Ref<Booster> self(this);
  auto onViewSuccess = [self] {
    if (self) Run(self->actions_.adWatched);
  };
  // A failure that comes after the grant finds viewRunning_ false and is ignored.
  auto onViewFail = [self] {
    if (!self || !self->viewRunning_) return;
    self->viewRunning_ = false;
    Run(self->actions_.adFailed);
    self->Close();
  };
  // One reward per view: a repeated grant for the same view, or one after a failure, is dropped.
  auto onRewardGranted = [self] {
    if (!self || !self->viewRunning_) return;
    self->viewRunning_ = false;
    self->Grant();
    Run(self->actions_.adReceived);
    Run(self->actions_.claimed);
    // Close is still needed after Grant: it runs the exit action and takes back the interface
    // count that OpenPopup added.
    self->Close();
  };
  ads->ShowRewarded(-1, true, onViewSuccess, {}, onViewFail, onRewardGranted);
}

void Booster::OpenPopup() {
  ShowCircle(false);
  popupOpen_ = true;
  if (onEntered) onEntered();
  playerEntered = true;
  ShowPopup(true);
  if (boosterObj) {
    if (auto* tween = boosterObj->GetComponentInChildren<engine::TweenAnimation>(true)) {
      tween->DOPlayForward();
    }
  }
}

void Booster::ShowCircle(bool visible) {
  if (circle) circle->gameObject().SetActive(visible);
}

// The popup is the object of the backdrop trigger; the button sits inside it.
void Booster::ShowPopup(bool visible) {
  if (!boosterObj) return;
  // The search includes inactive children; otherwise a popup that was hidden once could not be
  // found to be shown again.
  if (auto* backdrop = boosterObj->GetComponentInChildren<engine::PointerTrigger>(true)) {
    backdrop->gameObject().SetActive(visible);
  }
}

void Booster::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") || dying_) return;
  ShowCircle(true);
  Run(onInteracted);
  timeElapsed = 0;
  playerEntered = false;
}

// Adds up the standing time and fills the circle to match. With `delay` 1 and steps of 0.25 s, the
// fourth step reaches exactly 1.0, which is not yet above the delay, and the fifth opens the popup
// at 1.25. A delay of 0 shows a full circle and opens on the first step that adds time.
void Booster::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Player") || dying_ || timeElapsed > delay) return;
  timeElapsed += time().deltaTime();
  if (circle) circle->SetFillAmount(delay > 0 ? timeElapsed / delay : 1.0f);
  if (timeElapsed > delay && !playerEntered) OpenPopup();
}

// Leaving does not close an open popup; popupOpen_ keeps holding the booster until Close.
void Booster::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  ShowCircle(false);
  playerEntered = false;
}

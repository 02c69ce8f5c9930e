/*
 * Carries one pooled good through its use: it borrows a model for its kind, flies to a target as a
 * coroutine, and goes back to the pool. Both Fetch forms end in StartFlight, which wakes the item,
 * stops the previous flight and stores target, curve and landing action in members that Flight
 * reads as it runs. _isBeingFetched ties the routines together: Flight raises it, and KillRoutine
 * waits for it to drop before handing the item to ItemManager::Forsake, which in turn calls Sleep.
 */
#include "game/goods/Item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/goods/ItemManager.h"
#include "game/goods/VectorMath.h"
#include "game/shell/audio/AudioManager.h"

namespace {
constexpr float kFromAboveHeight = 2.0f;
constexpr float kJumpHeight = 2.0f;
constexpr float kJumpHeightWithCallback = 1.0f;
}  // namespace

void Item::Process(ItemType type) {
  type_ = type;
  // The old model goes back before a new one is taken, so an item holds at most one. If none can
  // be had, itemObj stays empty and CheckActive tries again at the next flight.
  ReleaseModel();
  ItemManager* manager = ItemManager::instance;
  if (!manager) {
    engine::Log::Error("Item " + name() + ": no ItemManager to make a model");
    return;
  }
  engine::Transform& anchor = gfx ? *gfx : transform();
  if (engine::SceneObject* model = manager->TakeModel(type, anchor)) {
    itemObj = model;
    // Kept apart from type_ because SetType can change the kind while the old model is still
    // attached; ReleaseModel must return that model under the kind it was made for.
    modelType_ = type;
  }
  if (gfx) gfx->SetLocalPosition(glm::vec3(0, manager->GetPivot(type), 0));
}

void Item::ReleaseModel() {
  if (!itemObj) return;
  if (ItemManager::instance) {
    ItemManager::instance->ReturnModel(modelType_, *itemObj);
  } else {
    world().Destroy(itemObj.get());
  }
  itemObj.reset();
}

void Item::Sleep() {
  // A flight cut short by the pool must not leave the item marked in flight for good.
  fetching.Stop();
  _isBeingFetched = false;
  ReleaseModel();
  if (ItemManager::instance) transform().SetParent(&ItemManager::instance->transform());
}

// Lets a Fetch revive an item straight from the pool, without Provide: Forsake leaves it inactive,
// static and without a model, and each of these is undone here only where it applies.
void Item::CheckActive() {
  if (!gameObject().activeSelf()) {
    engine::Log::Info("Item activated");
    gameObject().SetActive(true);
  }
  if (gameObject().isStatic()) {
    engine::Log::Info("Item dynamified");
    gameObject().SetStatic(false);
  }
  if (!itemObj) {
    engine::Log::Info("Item graphicated");
    Process(type_);
  }
}

void Item::Sound() const {
  if (type_ != ItemType::Cash && AudioManager::Audio) AudioManager::Audio->Item();
}

void Item::Fetch(engine::Transform* target, float time, const engine::Curve& curve,
                 TransitionType type) {
  StartFlight(target, time, curve, type, {}, kJumpHeight);
}

void Item::Fetch(engine::Transform* target, float time, const engine::Curve& curve,
                 TransitionType type, engine::Action callback) {
  StartFlight(target, time, curve, type, std::move(callback), kJumpHeightWithCallback);
}

void Item::StartFlight(engine::Transform* target, float time, const engine::Curve& curve,
                       TransitionType type, engine::Action callback, float jumpHeight) {
  if (!target) {
    engine::Log::Warning("Item " + name() + ": Fetch without a target ignored");
    return;
  }
  CheckActive();
  pooled_ = false;  // an item revived out of the pool is in use again; Provide skips its entry
  // The handle is kept after a flight ends, so this branch runs for each flight after the first,
  // not just for one that interrupts another.
  if (fetching != engine::RoutineHandle{}) {
    fetching.Stop();
    _isBeingFetched = false;
    if (type != TransitionType::Pop) Sound();
  }
  // Under an inactive parent no routine can run; the flight starts from the registry instead.
  if (!gameObject().activeInHierarchy() && ItemManager::instance) {
    transform().SetParent(&ItemManager::instance->transform());
  }
  target_ = target;
  curve_ = curve;
  landing_ = std::move(callback);
  // Each flight carries its own number: if the landing action of flight 3 starts flight 4, flight
  // 3 then finds 4 in flight_ and does not lower the flag.
  fetching = StartRoutine(Flight(type, time, jumpHeight, ++flight_), "Item.Flight");
}

engine::Routine Item::Flight(TransitionType type, float duration, float jumpHeight,
                             unsigned flight) {
  _isBeingFetched = true;
  float elapsed = 0;
  // Pop grows at the target itself and FromAbove starts 2 units over it; AToB and Jump replace
  // this with the item's own position.
  glm::vec3 start = target_->position();
  glm::vec3 startScale(1.0f);
  const glm::vec3 endScale(1.0f);
  ItemManager* manager = ItemManager::instance;
  if (manager) transform().SetParent(&manager->transform());
  switch (type) {
    case TransitionType::AToB:
    case TransitionType::Jump:
      start = transform().position();
      break;
    case TransitionType::Pop:
      // With this false, Update would set the scale back to one and undo the growth from zero.
      allowScaleChange = true;
      startScale = glm::vec3(0.0f);
      break;
    case TransitionType::FromAbove:
      start.y += kFromAboveHeight;
      break;
  }
  // A duration of zero or less skips the loop, so nothing is divided by it and the item lands at
  // once.
  while (elapsed < duration) {
    if (!target_) break;  // the slot went away: the item stops where it is
    float f = std::clamp(curve_.Evaluate(elapsed / duration), 0.0f, 1.0f);
    // The target's position is read again each frame while start stays fixed, so the item still
    // arrives if its target moves.
    glm::vec3 position = start + (target_->position() - start) * f;
    transform().SetLocalScale(startScale + (endScale - startScale) * f);
    if (type == TransitionType::Jump) {
      // Half a sine wave over plain time, not over the curve: with jumpHeight 2 the lift is 0 at
      // the start, about 1.41 at a quarter of the duration, 2 at the middle and 0 again at the
      // end.
      position.y += jumpHeight * std::sin(std::numbers::pi_v<float> * elapsed / duration);
    }
    transform().SetPosition(position);
    elapsed += time().deltaTime();
    co_await engine::NextFrame();
  }
  if (engine::Transform* target = target_.get()) {
    // The last frame usually falls short of the full duration, and the curve need not end at 1, so
    // the landing sets the exact pose instead of relying on the loop.
    transform().SetPosition(target->position());
    transform().SetLocalScale(endScale);
    transform().SetParent(target);
    transform().SetLocalPosition(glm::vec3(0.0f));
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (popTween) popTween->DORestart();
    // Moved out first: the action may start a new flight of this item, which replaces landing_.
    if (engine::Action landing = std::move(landing_)) landing();
  }
  // A landing action that started a new flight of this item keeps that flight's flag.
  if (flight == flight_) _isBeingFetched = false;
}

void Item::Kill(bool incoming) {
  StartRoutine(KillRoutine(incoming), "Item.Kill");
}

engine::Routine Item::KillRoutine(bool incoming) {
  // An item that is not in flight passes straight through. The wait also ends when a flight loses
  // its target, since Flight lowers the flag then too.
  co_await engine::WaitWhile([this] { return _isBeingFetched; });
  if (incoming && FinanceMinister::Main) {
    FinanceMinister::Main->Credit(1);
  }
  if (ItemManager::instance) ItemManager::instance->Forsake(this);
}

void Item::Update() {
  if (allowScaleChange) return;
  // The limit is on the squared distance, so 1e-10 means a deviation of about 0.00001; smaller
  // rounding errors do not cause a write every frame.
  if (SquaredDistance(transform().localScale(), glm::vec3(1.0f)) >= 1e-10f) {
    transform().SetLocalScale(glm::vec3(1.0f));
  }
}

ORCHARD_REFLECT(Item) {
  r.Field("gfx", &Item::gfx);
  r.Field("popTween", &Item::popTween);
  r.Field("type", &Item::type_);
  r.Field("allowScaleChange", &Item::allowScaleChange);
  r.Method("AllowScaleChange", &Item::AllowScaleChange);
  r.Method("Kill", &Item::Kill);
}

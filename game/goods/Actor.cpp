/*
 * Tracks which facilities an actor touches, poses its arms, and resizes, lays out and repairs its
 * stack. Trigger contacts pass through LookForRealEstate, which updates the contact list and then
 * calls the subclass hooks. Capacity grows at once but shrinks in Cap at the end of the frame,
 * with pendingDecrease_ carrying the amount between them. ForceCheckItems brings entries and slots
 * back into agreement.
 */
#include "game/goods/Actor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/goods/VectorMath.h"

void Actor::Start() {
  InitiateArms();
}

void Actor::InitiateArms() {
  armsState = ArmsState::Down;
  initiated = true;
}

// ---- contacts ---------------------------------------------------------------------------

void Actor::OnTriggerEnter(engine::Collider& other) {
  LookForRealEstate(other, true);
}

void Actor::OnTriggerExit(engine::Collider& other) {
  LookForRealEstate(other, false);
}

void Actor::LookForRealEstate(engine::Collider& other, bool enter) {
  if (!other.CompareTag("RealEstate")) return;
  engine::SceneObject& facility = other.gameObject();
  // Only the first collider in and the last one out get past this line. With two colliders
  // touched, the second entry and the first exit change nothing.
  if (enter ? !facilityContacts_.Enter(facility) : !facilityContacts_.Exit(facility)) return;
  Inventory* stack = nullptr;  // the facility's, when it has a RealEstate
  RealEstate* estate = nullptr;
  for (const auto& c : facility.components()) {
    auto* inventory = dynamic_cast<Inventory*>(c.get());
    if (inventory && (estate = inventory->AsRealEstate())) {
      stack = inventory;
      break;
    }
  }
  // Removing the facility before adding it keeps it listed once and moves it to the end. The same
  // pass drops facilities that no longer exist.
  std::erase_if(estatesInContact,
                [stack](const engine::Ref<Inventory>& e) { return !e || e.get() == stack; });
  if (enter) {
    if (stack) estatesInContact.emplace_back(stack);
    // The hook runs even when the object has no RealEstate, so overrides must accept null.
    Reached(estate);
  } else {
    Left(estate);
  }
}

void Actor::ForgetContacts() {
  facilityContacts_.Clear();
  estatesInContact.clear();
}

// ---- arms -------------------------------------------------------------------------------

void Actor::Arms(bool carry) {
  const bool down = armsState == ArmsState::Down || armsState == ArmsState::MovingDown;
  if (down != carry) return;  // already lowered and lowering, or raised and raising
  // The running movement must end first, or two routines would write the layer weight in opposite
  // directions.
  armsRoutine.Stop();
  armsRoutine = StartRoutine(ArmsMovement(carry), "Actor.Arms");
  armsState = carry ? ArmsState::MovingUp : ArmsState::MovingDown;
}

void Actor::SetArmsWeight(float weight) {
  if (engine::Animator* anim = Anim()) anim->SetLayerWeight(1, weight);
}

engine::Routine Actor::ArmsMovement(bool carry) {
  engine::Animator* anim = Anim();
  // Starts from the current weight, so a reversal continues without a jump. With a duration of
  // 0.25 and a weight of 0.4, t is 0.1: raising takes another 0.15 seconds, lowering 0.1.
  float t = armsDuration * std::clamp(anim ? anim->GetLayerWeight(1) : 0.0f, 0.0f, 1.0f);
  if (carry) {
    while (t < armsDuration) {
      SetArmsWeight(t / armsDuration);
      t += time().deltaTime();
      co_await engine::NextFrame();
    }
    // The loop can step past the end, so the exact final weight is set here.
    SetArmsWeight(1);
    armsState = ArmsState::Up;
  } else {
    while (t > 0) {
      SetArmsWeight(t / armsDuration);
      t -= time().deltaTime();
      co_await engine::NextFrame();
    }
    SetArmsWeight(0);
    armsState = ArmsState::Down;
  }
}

// ---- capacity ---------------------------------------------------------------------------

void Actor::AdjustCapacity(int capacity) {
  if (!initiated) InitiateArms();
  // Slots already due to go at the end of this frame count as gone.
  const int current = Capacity() - pendingDecrease_;
  // With 5 slots and 2 due to go, the current size is 3. Asking for 4 cancels one removal, and the
  // frame ends with 4 slots.
  if (capacity == current) return;
  if (current < capacity) {
    IncreaseCapacity(capacity - current);
  } else {
    DecreaseCapacity(current - capacity);
  }
}

void Actor::IncreaseCapacity(int amount) {
  // A pending decrease is cancelled first: those slots simply stay.
  const int kept = std::min(amount, pendingDecrease_);
  pendingDecrease_ -= kept;
  amount -= kept;
  engine::Transform* slots = InventorySlots();
  if (!slots || amount <= 0) return;
  for (int i = 0; i < amount; ++i)
    spareSlots().Take(*slots, "New Space", glm::vec3(0.0f));
  // Resized after the slots are added, so that the array matches the new Capacity; the added
  // entries are empty.
  items().resize(static_cast<std::size_t>(Capacity()));
}

void Actor::DecreaseCapacity(int amount) {
  if (amount <= 0) return;
  // Decreases in one frame add up here, and the first Cap to resume removes them all.
  pendingDecrease_ += amount;
  StartRoutine(Cap(), "Actor.Cap");
}

engine::Routine Actor::Cap() {
  co_await engine::EndOfFrame();
  const int amount = std::exchange(pendingDecrease_, 0);  // a later Cap this frame finds 0
  engine::Transform* slots = InventorySlots();
  if (!slots || amount <= 0) co_return;
  const int oldCapacity = Capacity();
  const int newCapacity = std::max(0, oldCapacity - amount);
  auto& entries = items();
  // Runs from the top down so that the remaining child indexes stay valid. Goods in the removed
  // slots go back to the pool.
  for (int i = oldCapacity - 1; i >= newCapacity; --i) {
    if (i < static_cast<int>(entries.size())) {
      if (Item* item = entries[static_cast<std::size_t>(i)].get()) {
        // The entry is emptied before the item is given up, so the stack no longer refers to a
        // pooled item.
        entries[static_cast<std::size_t>(i)].reset();
        if (ItemManager::instance) ItemManager::instance->Forsake(item);
      }
    }
    engine::Transform* slot = slots->Child(i);
    // Catches items that lie under the slot without an entry, which would otherwise go away with
    // it.
    ForsakeItemsUnder(*slot);
    // Detached first so that the slot stops counting towards Capacity at once.
    slot->SetParent(nullptr);
    world().Destroy(&slot->gameObject());
  }
  entries.resize(static_cast<std::size_t>(newCapacity));
}

// ---- layout -----------------------------------------------------------------------------

float Actor::SlotHeight(int index) {
  return InventorySlots()->Child(index)->localPosition().y;
}

void Actor::PlaceSlot(int index, float height) {
  InventorySlots()->Child(index)->SetLocalPosition(glm::vec3(0.0f, height, 0.0f));
}

// Puts each slot on top of the goods below it, up to and including the first empty one. With slot
// 0 at height 0 and goods of 0.2 and 0.3, slots 1 and 2 land at 0.2 and 0.5. Missing item data
// ends the pass early.
void Actor::ReAdjustInventoryPositions() {
  const int n = Entries();
  auto& entries = items();
  for (int i = 0; i < n && entries[static_cast<std::size_t>(i)] && i + 1 < n; ++i) {
    if (!ItemManager::instance) return;
    const ItemData* data = ItemManager::instance->FindData(entries[i]->type());
    if (!data) return;
    PlaceSlot(i + 1, SlotHeight(i) + data->Height());
  }
}

void Actor::AdjustInventoryPositions(float height) {
  const int n = Entries();
  auto& entries = items();
  if (CompareTag(WORKER)) {
    // Slot 0 stays put and sets the base: from 0 with a height of 0.25, the next slots land at
    // 0.25 and 0.5.
    for (int i = 1; i < n; ++i)
      PlaceSlot(i, SlotHeight(i - 1) + height);
  } else if (CompareTag(CUSTOMER)) {
    for (int i = 0; i + 1 < n; ++i) {
      // A slot that already holds goods is not moved; only empty ones are placed.
      if (entries[static_cast<std::size_t>(i) + 1]) continue;
      // An empty slot below has no goods to measure, so the given height serves as the spacing.
      float h = height;
      if (const Item* item = entries[static_cast<std::size_t>(i)].get()) {
        const ItemData* data =
            ItemManager::instance ? ItemManager::instance->FindData(item->type()) : nullptr;
        if (!data) return;
        h = data->Height();
      }
      PlaceSlot(i + 1, SlotHeight(i) + h);
    }
  }
}

void Actor::AdjustGFx() {
  if (!gfx) return;
  if (SquaredDistance(gfx->localPosition(), GFX_POS) >= 1e-10f) gfx->SetLocalPosition(GFX_POS);
  // The dot product with the identity rotation is the cosine of half the angle, so turns below
  // roughly 0.16 degrees are left alone.
  if (glm::dot(gfx->localRotation(), glm::quat(1, 0, 0, 0)) <= 0.999999f) {
    gfx->SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

// ---- consistency ------------------------------------------------------------------------

void Actor::ForceCheckItems() {
  const int n = Entries();
  for (int i = 0; i < n; ++i) {
    CheckDuplicate(i);
    CheckStrays(i);
  }
}

// Drops an entry whose item has landed but whose slot has no children. Only the reference goes;
// the item is not returned to the pool. Items in flight are left alone.
void Actor::CheckDuplicate(int index) {
  auto& entries = items();
  Item* item = entries[static_cast<std::size_t>(index)].get();
  if (!item || item->IsBeingFetched()) return;
  if (InventorySlots()->Child(index)->ChildCount() > 0) return;
  engine::Log::Info("Duplicate Item found and corrected");
  entries[static_cast<std::size_t>(index)].reset();
  // Closing the gap may move the next item into this index, and CheckStrays then sees the entry as
  // filled.
  CloseGap(index);
  playerRetrieveEvent.Invoke();
}

// Handles the opposite mismatch: an empty entry whose slot still has items under it. These go back
// to the pool, since no entry could ever hand them out.
void Actor::CheckStrays(int index) {
  if (items()[static_cast<std::size_t>(index)]) return;
  engine::Transform& slot = *InventorySlots()->Child(index);
  if (slot.ChildCount() == 0) return;
  std::vector<Item*> strays = slot.gameObject().GetComponentsInChildren<Item>();
  engine::Log::Info("Stray items found & corrected : " + std::to_string(strays.size()));
  for (Item* item : strays) {
    if (ItemManager::instance) ItemManager::instance->Forsake(item);
  }
}

ORCHARD_REFLECT(Actor) {
  r.Base<Inventory>();
  r.Field("fetchType", &Actor::fetchType);
  r.Field("fetchPerSecond", &Actor::fetchPerSecond);
  r.Field("fetchDuration", &Actor::fetchDuration);
  r.Field("fetchCurve", &Actor::fetchCurve);
  r.Field("releaseType", &Actor::releaseType);
  r.Field("releasePerSecond", &Actor::releasePerSecond);
  r.Field("releaseDuration", &Actor::releaseDuration);
  r.Field("releaseCurve", &Actor::releaseCurve);
  r.Field("pocket", &Actor::pocket);
  r.Field("gfx", &Actor::gfx);
  r.Field("armsDuration", &Actor::armsDuration);
  r.Method("AdjustCapacity", &Actor::AdjustCapacity);
  r.Method("ReAdjustInventoryPositions", &Actor::ReAdjustInventoryPositions);
  r.Method("AdjustInventoryPositions", &Actor::AdjustInventoryPositions);
}

/*
 * Implements what facilities share: placing the initial stock, picking points for actors to walk
 * to, counting the crowd, and closing links. Closing a link either concludes the recorded transfer
 * at once or starts a routine that waits for the record to appear. Either way a staff visit can
 * end in a refill request, which goes to the town's manager. Without a manager, refill requests
 * are dropped silently, while a facility's report is dropped with a warning.
 */
#include "game/estates/RealEstate.h"

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/estates/RealEstateManager.h"
#include "game/estates/Refillable.h"
#include "game/estates/TransactionMap.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"

void RealEstate::Start() {
  Jiggle();
}

// Clears just the reference and leaves the item object alone. An item still being fetched is
// spared, since it may not have reached its slot yet.
void RealEstate::ForceCheckItems() {
  engine::Transform* slots = InventorySlots();
  if (!slots) return;
  auto& entries = items();
  const int n = Entries();
  for (int i = 0; i < n; ++i) {
    engine::Ref<Item>& entry = entries[static_cast<std::size_t>(i)];
    if (!entry || entry->IsBeingFetched() || slots->Child(i)->ChildCount() > 0) continue;
    engine::Log::Info("Duplicate Item found and corrected");
    entry.reset();
  }
}

int RealEstate::CompareTo(const RealEstate& obj) const {
  return Crowd() < obj.Crowd() ? -1 : (Crowd() > obj.Crowd() ? 1 : 0);
}

// Undoes one Approach or one place counted through SetCrowd, so it must run once per visit; a
// second call would lower the count again.
void RealEstate::ConcludeLink(Actor& actor) {
  if (!actor.CompareTag(Actor::PLAYER)) --_crowd;
}

// Offsets the centre by up to the half-size on x and z and keeps its height: with extents of 2 on
// x, the point lies within 2 units either side. Without an area it is the facility's own position.
glm::vec3 RealEstate::GetDestination() {
  glm::vec3 point = GetLocation();
  if (!area) return point;
  const glm::vec3 e = area->bounds().extents();
  point.x += random().Range(-e.x, e.x);
  point.z += random().Range(-e.z, e.z);
  return point;
}

glm::vec3 RealEstate::GetLocation() const {
  return transform().position() + (area ? area->center : glm::vec3(0.0f));
}

void RealEstate::RequestRefill() {
  if (realEstateManager) realEstateManager->NeedRefill(Refillable(this));
}

void RealEstate::DeliverEstateInfo(EstateInfo info) {
  if (!realEstateManager) {
    engine::Log::Warning("RealEstate " + gameObject().Path() +
                         ": no realEstateManager to report to");
    return;
  }
  realEstateManager->Notify(*this, info);
}

// The kind is set even when no item can be placed. Filling stops early when the pool provides
// nothing, so the stack may start with fewer than initialAmount.
void RealEstate::PopulateInitialItems(::ItemType itemType) {
  SetItemType(itemType);
  if (initialAmount > Capacity()) initialAmount = Capacity();
  ItemManager* manager = ItemManager::instance;
  for (int i = 0; i < initialAmount && manager; ++i) {
    Item* item = manager->Provide();
    if (!item) break;
    item->Process(itemType);
    // Item i is parented to slot i before it is deposited, which matches the deposit order only
    // while the stack starts empty.
    item->transform().SetParent(InventorySlots()->Child(i), false);
    item->transform().SetLocalPosition(glm::vec3(0.0f));
    DepositItem(item);
  }
}

void RealEstate::Jiggle() {
  auto* tween = GetComponent<engine::TweenAnimation>();
  if (!tween) return;
  jiggleTween_ = tween;
  // A fresh event drops earlier listeners, so calling Jiggle again does not make each wobble
  // restart twice.
  realEstateEvent = engine::Event<>();
  // The event is this facility's own, so `this` outlives the listener; a plain pointer keeps the
  // listener small enough to be copied without allocating at every wobble.
  realEstateEvent.AddListener([this] {
    if (jiggleTween_) jiggleTween_->DORestartById("jiggle");
  });
}

void RealEstate::CloseTransaction(TransactionMap& transactions, Actor& actor, bool refillCheck) {
  if (transactions.Conclude(actor)) {
    if (refillCheck) RefillAfterVisit(actor);
    return;
  }
  StartRoutine(WaitForEntry(transactions, &actor, refillCheck), "RealEstate.WaitForEntry");
}

// The map is held by reference across the wait, so it must live as long as this routine; the actor
// is held as a Ref so that its disappearance can be noticed.
engine::Routine RealEstate::WaitForEntry(TransactionMap& transactions, engine::Ref<Actor> actor,
                                         bool refillCheck) {
  // An actor that is gone will never be recorded; waiting for it would last forever.
  co_await engine::WaitUntil([&] { return !actor || transactions.Holds(*actor); });
  if (!actor) co_return;
  transactions.Conclude(*actor);
  if (refillCheck) RefillAfterVisit(*actor);
}

// Customers never trigger a request here, and a fill of exactly 99 counts as full enough.
void RealEstate::RefillAfterVisit(const Actor& actor) {
  const bool staff = actor.CompareTag(Actor::WORKER) || actor.CompareTag(Actor::PLAYER);
  if (staff && FillPercentage() < 99) RequestRefill();
}

ORCHARD_REFLECT(RealEstate) {
  r.Base<Inventory>();
  r.Field("realEstateManager", &RealEstate::realEstateManager);
  r.Field("initialAmount", &RealEstate::initialAmount);
  r.Field("area", &RealEstate::area);
  r.Field("_crowd", &RealEstate::_crowd);
  r.Method("Approach", &RealEstate::Approach);
  r.Method("RequestRefill", &RealEstate::RequestRefill);
  r.Method("Jiggle", &RealEstate::Jiggle);
  r.Method("JiggleNow", &RealEstate::JiggleNow);
}

#pragma once
// Base of every facility that exchanges goods with actors (trees, hoppers, shelves, stalls, the
// counter): a stack with a kind of good, an area actors walk to, a crowd count, the link protocol
// (an actor opens a link, the facility runs a transfer routine for it, the link is concluded)
// and the reports to the town's registry.
#include <glm/vec3.hpp>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "game/estates/EstateInfo.h"
#include "game/goods/Actor.h"
#include "game/goods/Inventory.h"

class RealEstateManager;
class TransactionMap;

class RealEstate : public Inventory {
 public:
  // ---- scene fields ----
  engine::Ref<RealEstateManager> realEstateManager;
  int initialAmount = 0;  // lowered to Capacity when larger
  engine::Ref<engine::BoxCollider> area;
  int _crowd = 0;  // customers and workers that chose this facility and have not concluded

  int Crowd() const { return _crowd; }
  void SetCrowd(int crowd) { _crowd = crowd; }
  ::ItemType ItemType() const { return itemType_; }
  void SetItemType(::ItemType type) { itemType_ = type; }

  // Items referenced but not sitting in their slot are dropped from the stack (gaps stay).
  void ForceCheckItems() override;
  // Lower crowd first.
  int CompareTo(const RealEstate& obj) const;
  virtual void InitiateLink(Actor& actor) { (void)actor; }
  // The base step: a customer or worker leaves the crowd; the player never counted.
  virtual void ConcludeLink(Actor& actor);
  virtual bool InspectLink(Actor& actor) { return (void)actor, false; }
  virtual void SetType(::ItemType type) { (void)type; }

  // A worker that chose this facility joins its crowd.
  void Approach() { ++_crowd; }
  // A random point of the area, for path finding.
  glm::vec3 GetDestination();
  // The centre of the area.
  glm::vec3 GetLocation() const;
  void RequestRefill();
  void DeliverEstateInfo(EstateInfo info);
  // Places `initialAmount` items of `itemType` straight into the lowest slots.
  void PopulateInitialItems(::ItemType itemType);
  // Makes realEstateEvent restart this object's "jiggle" animations, when it has any.
  void Jiggle();
  void JiggleNow() { realEstateEvent.Invoke(); }

  RealEstate* AsRealEstate() override { return this; }

  // The start of a plain facility: Jiggle. Kinds with their own start replace it.
  void Start() override;

 protected:
  // Concludes the actor's transfer in `transactions`, or waits until it is recorded (a
  // routine whose first step concluded the link before InitiateLink stored it). With
  // `refillCheck`, a staff visit that leaves the facility below 99 percent asks for a refill.
  void CloseTransaction(TransactionMap& transactions, Actor& actor, bool refillCheck);
  engine::Routine WaitForEntry(TransactionMap& transactions, engine::Ref<Actor> actor,
                               bool refillCheck);
  void RefillAfterVisit(const Actor& actor);
  static float SecondsPer(float perSecond) { return 1.0f / perSecond; }

 private:
  ::ItemType itemType_ = ::ItemType::Cash;
  engine::Ref<engine::TweenAnimation> jiggleTween_;  // the component Jiggle found
};

#pragma once
// The town's checkout: queued customers have their goods packed into a box and paid for in cash
// items that fly onto the counter's pile, while a collector (the cashier or the player) is
// present; the linked player empties the pile into the town's cash, one item per frame.
#include <deque>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Routine.h"
#include "game/estates/Box.h"
#include "game/estates/RealEstate.h"
#include "game/keys/KeyTable.h"

class Item;

class Counter : public RealEstate {
 public:
  static constexpr std::string_view CASHIER_KEY = "Cashier";  // suffix of the town's key
  static constexpr std::string_view FIRST_CASH_KEY = keys::kFirstCash.pattern;

  // ---- scene fields ----
  float customerCheckDelay = 1;                     // the queue watcher's pause while nobody waits
  engine::Ref<engine::Animator> anim;               // bool "isWorking"
  engine::Ref<engine::TweenAnimation> jiggleTween;  // each cash landing on the pile
  engine::Ref<engine::Transform> boxParent;         // where a new box appears
  engine::Ref<Box> boxTemplate;                     // copied once per checkout
  engine::Ref<engine::SceneObject> cashierObj;      // shown once a cashier is hired
  engine::Ref<engine::SceneObject> notCashierObj;   // shown until then
  ::ItemType cash = ::ItemType::Cash;

  // ---- state ----
  int extraCash = 0;  // owed beyond a full pile; paid out before the pile
  bool cashier = false;
  bool player = false;
  engine::Ref<Actor> currentCustomer;
  engine::RoutineHandle playerTransaction;
  std::deque<engine::Ref<Item>> itemHolder;  // packed into the current box, not yet paid
  std::deque<engine::Ref<Actor>> customers;  // waiting, in arrival order

  bool CollectorAvailable() const { return cashier || player; }
  bool CustomerAvailable() const { return !customers.empty() || currentCustomer; }
  // Global: once the player has collected cash at any counter.
  bool FirstCash() const;
  void SetFirstCash(bool value);

  // Re-reads whether this town's cashier is hired and shows the matching figure. Run at start
  // and again whenever the hire may have changed; running it twice changes nothing.
  void AwakenTheCashier();
  // The player starts collecting; customers join the queue; anyone else is ignored.
  void InitiateLink(Actor& actor) override;
  // Only the player's link really ends here; the crowd never changes.
  void ConcludeLink(Actor& actor) override;

  // Takes back a box whose customer has gone (Box::Retire); the next checkout packs into it.
  void ReturnBox(Box& box);
  std::size_t SpareBoxes() const { return spareBoxes_.size(); }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ProvideToActor(engine::Ref<Actor> actor);
  engine::Routine CheckForCustomers();
  engine::Routine TakeFromActor(engine::Ref<Actor> actor);
  engine::Routine PayFor(engine::Ref<Item> good, engine::Ref<Actor> actor);

  // The next cash item for the player: a conjured one while extraCash lasts, else the pile's top.
  Item* NextCashItem();
  // Sends one cash item from the customer's pocket to the pile, or counts it as extra.
  void SendToPile(Item& c, Actor& actor);
  // A box at boxParent: a spare one when there is one, else a new copy of boxTemplate.
  Box* MakeBox();
  // Cuts a checkout whose customer is gone: the box and the unpaid goods go back to the pool.
  void AbandonCheckout(Box* box);
  // The cash sound and the working animation go together.
  void Working(bool working);
  engine::Transform& PocketOf(Actor& actor);

  std::vector<engine::Ref<Item>> pay_;  // cash of the good being paid, reused
  // Boxes back from their customers, inactive, each looking as a fresh copy of boxTemplate.
  std::vector<engine::Ref<Box>> spareBoxes_;
};

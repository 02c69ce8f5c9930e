#pragma once
// The mechanism shared by the points the player pays into by standing on them: a waiting ring,
// then five cash a frame flying from the player into the point, partial deposits kept in the
// store across visits, and a completion once the deposits reach the price.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/balance/StoredInt.h"

class Actor;
class Item;

class PurchasePoint : public engine::Component {
 public:
  static constexpr const char* CASH_KEY = "CashDeposited";

  // ---- scene fields ----
  engine::Ref<engine::Transform> pocket;  // where flying cash lands
  int price = 0;
  float delayBeforePurchase = 0;
  engine::Ref<engine::Image> circle;      // waiting ring, on an object of its own
  engine::Ref<engine::Image> cashSlider;  // deposited / price
  engine::Ref<engine::Text> amountText;   // price - deposited
  engine::Event<> onDealDone;

  // ---- state ----
  engine::RoutineHandle exchange;  // the paying routine of the current stay
  float timeElapsed = 0;
  bool playerEntered = false;  // paying has started during this stay
  int cashOnTheWay = 0;        // paid but still in flight

  // What is still to pay, counting the cash in flight as paid.
  int PriceRequired() const;
  // Cash deposited so far, from the store.
  int Deposited() const;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  static constexpr int kCashPerStep = 5;

  // The key prefix of this point's deposits; empty when the point cannot tell it (payment is
  // refused).
  virtual std::string PointKey() const = 0;
  // False once what the point sells is owned: a point left on show takes no more cash.
  virtual bool ForSale() const { return true; }
  virtual void CashSound(bool play) { (void)play; }
  // Runs once the deposits reach the price and no cash is in flight any more.
  virtual void CompleteDeal() = 0;
  void ForgetDeposits();
  void RefreshDisplay();

 private:
  engine::Routine Exchange(engine::Ref<Actor> player);
  engine::Routine Landing(engine::Ref<Item> item);
  engine::Routine Completion();
  void SendCash(Actor& player);
  void ShowCircle(bool show);

  keys::StoredKey<int> DepositKey() const;

  StoredInt deposited_;
  engine::RoutineHandle completion_;  // one completion, however often the player comes back
};

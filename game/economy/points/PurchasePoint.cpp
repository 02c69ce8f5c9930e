/*
 * Takes cash from the player standing in the trigger and completes the deal once the price is
 * deposited. Entering resets the wait, staying counts it up and then starts Exchange, and leaving
 * stops Exchange but not the Landing and Completion routines it has started. Each step of cash
 * goes from the balance to cashOnTheWay and, on landing, to the stored deposits. Exchange stops
 * paying by the sum of those two, while the display shows the deposits alone.
 */
#include "game/economy/points/PurchasePoint.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/goods/Actor.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/keys/Keys.h"

namespace {
// The player's actor when `other` belongs to the player, else null.
Actor* PlayerOf(engine::Collider& other) {
  if (!other.gameObject().CompareTag(Actor::PLAYER)) return nullptr;
  return other.gameObject().GetComponent<Actor>();
}
}  // namespace

int PurchasePoint::PriceRequired() const {
  // A price of 100 with 60 deposited and 10 in flight leaves 30.
  return price - Deposited() - cashOnTheWay;
}

keys::StoredKey<int> PurchasePoint::DepositKey() const {
  return keys::CashDeposited(PointKey());
}

int PurchasePoint::Deposited() const {
  return PointKey().empty() ? 0 : deposited_.Get(world(), DepositKey());
}

void PurchasePoint::Start() {
  RefreshDisplay();
}

void PurchasePoint::RefreshDisplay() {
  const int deposited = Deposited();
  if (cashSlider) {
    // The cast keeps the fraction: 25 of 100 fills 0.25, where integer division would give 0. A
    // price of zero or less fills the slider instead of dividing by it.
    cashSlider->SetFillAmount(price > 0 ? static_cast<float>(deposited) / price : 1.0f);
  }
  if (amountText) amountText->SetText(std::to_string(price - deposited));
}

void PurchasePoint::ForgetDeposits() {
  if (!PointKey().empty()) deposited_.Delete(world(), DepositKey());
}

void PurchasePoint::ShowCircle(bool show) {
  if (circle) circle->gameObject().SetActive(show);
}

void PurchasePoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(Actor::PLAYER)) return;
  ShowCircle(true);
  playerEntered = false;
  timeElapsed = 0;
}

void PurchasePoint::OnTriggerStay(engine::Collider& other) {
  // Once the wait has run out, later calls end here until a new entry resets timeElapsed. The test
  // is strict, so a delay of 0 still lets the first call through to start the payment.
  if (timeElapsed > delayBeforePurchase) return;
  Actor* player = PlayerOf(other);
  if (!player) return;
  timeElapsed += time().deltaTime();
  if (circle) {
    circle->SetFillAmount(delayBeforePurchase > 0 ? timeElapsed / delayBeforePurchase : 1.0f);
  }
  if (timeElapsed > delayBeforePurchase && !playerEntered) {
    ShowCircle(false);
    exchange.Stop();  // a second collider of the player must not double the pace
    exchange = StartRoutine(Exchange(player), "PurchasePoint.Exchange");
  }
}

void PurchasePoint::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag(Actor::PLAYER)) return;
  ShowCircle(false);
  playerEntered = false;
  // The handle stays set after Exchange has returned by itself, so the sound is also turned off
  // when the payment ended before the player left.
  if (exchange != engine::RoutineHandle{}) {
    exchange.Stop();
    exchange = {};
    CashSound(false);
  }
}

engine::Routine PurchasePoint::Exchange(engine::Ref<Actor> player) {
  playerEntered = true;
  if (PointKey().empty()) {
    engine::Log::Error("Purchase point " + gameObject().Path() +
                       ": no store key for its deposits; payment refused");
    co_return;
  }
  while (player && ForSale()) {
    // Cash in flight counts as paid, or the player would go on paying until it lands: at a price
    // of 20, 10 deposited and 10 in flight end the payment.
    if (Deposited() + cashOnTheWay >= price) {
      CashSound(false);
      // A player who leaves and returns while cash is still flying gets here again; a second
      // Completion would run CompleteDeal twice.
      if (!completion_.running()) {
        completion_ = StartRoutine(Completion(), "PurchasePoint.Completion");
      }
      co_return;
    }
    // A refused purchase does not end the routine. It asks again next frame, so the payment goes
    // on once the balance allows it.
    if (FinanceMinister::Main && FinanceMinister::Main->Purchase(kCashPerStep)) {
      CashSound(true);
      SendCash(*player);
    }
    co_await engine::NextFrame();
  }
}

void PurchasePoint::SendCash(Actor& player) {
  // Counted before Landing starts, as that routine takes the same amount off again.
  cashOnTheWay += kCashPerStep;
  Item* cash = ItemManager::instance ? ItemManager::instance->Provide() : nullptr;
  if (cash && pocket) {
    cash->Process(ItemType::Cash);
    engine::Transform* from = player.pocket ? player.pocket.get() : &player.transform();
    cash->transform().SetPosition(from->position());
    cash->Fetch(pocket.get(), player.releaseDuration, player.releaseCurve, player.releaseType);
    cash->Kill(false);
  } else if (cash) {
    ItemManager::instance->Forsake(cash);
    cash = nullptr;
  }
  // Without an item to show, the paid cash lands at once: it has left the balance already.
  StartRoutine(Landing(cash), "PurchasePoint.Landing");
}

engine::Routine PurchasePoint::Landing(engine::Ref<Item> item) {
  // By reference: g++ 12 destroys the captures of an awaited temporary twice when a suspended
  // routine is stopped, so they must be trivially destructible.
  co_await engine::WaitWhile([&item] { return item && item->IsBeingFetched(); });
  // There is no await between here and the store write, so other routines see this cash either in
  // flight or deposited. An item that disappears in flight ends the wait too, and its cash still
  // counts.
  cashOnTheWay -= kCashPerStep;
  const keys::StoredKey<int> key = DepositKey();
  deposited_.Set(world(), key, deposited_.Get(world(), key) + kCashPerStep);
  RefreshDisplay();
}

engine::Routine PurchasePoint::Completion() {
  // Cash that landed after CompleteDeal would write a deposit again under the key that
  // ForgetDeposits had cleared.
  co_await engine::WaitUntil([this] { return cashOnTheWay == 0; });
  CompleteDeal();
}

ORCHARD_REFLECT(PurchasePoint) {
  r.Field("pocket", &PurchasePoint::pocket);
  r.Field("price", &PurchasePoint::price);
  r.Field("delayBeforePurchase", &PurchasePoint::delayBeforePurchase);
  r.Field("circle", &PurchasePoint::circle);
  r.Field("cashSlider", &PurchasePoint::cashSlider);
  r.Field("amountText", &PurchasePoint::amountText);
  r.Field("onDealDone", &PurchasePoint::onDealDone);
}

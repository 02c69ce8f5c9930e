#include "game/estates/Counter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/estates/RealEstateManager.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/keys/Keys.h"
#include "game/services/FirebaseManager.h"
#include "game/shell/audio/AudioManager.h"

namespace {
constexpr double kPackingDelay = 0.5;
}  // namespace

void Counter::Start() {
  // No Jiggle and no report: the registry holds the counter in its own field.
  PopulateInitialItems(cash);
  // A cashier hired in an earlier run is back at work from the first frame.
  AwakenTheCashier();
  StartRoutine(CheckForCustomers(), "Counter.CheckForCustomers");
}

bool Counter::FirstCash() const {
  return keys::FirstCash().Get(world()) == 1;
}

void Counter::SetFirstCash(bool value) {
  keys::FirstCash().Set(world(), value ? 1 : 0);
}

void Counter::AwakenTheCashier() {
  const std::string town = realEstateManager ? realEstateManager->TownKey() : std::string();
  const bool hired = keys::CashierHired(town).Get(world()) == 1;
  cashier = hired;
  if (cashierObj) cashierObj->SetActive(hired);
  if (notCashierObj) notCashierObj->SetActive(!hired);
}

void Counter::InitiateLink(Actor& actor) {
  if (currentCustomer.get() == &actor) {
    engine::Log::Warning("Customer is being attended to");
    return;
  }
  for (const engine::Ref<Actor>& queued : customers) {
    if (queued.get() != &actor) continue;
    engine::Log::Warning("Customer already registered");
    return;
  }
  if (actor.CompareTag(Actor::PLAYER)) {
    // A second link without a conclusion must not leave a collector running unseen.
    playerTransaction.Stop();
    playerTransaction = StartRoutine(ProvideToActor(&actor), "Counter.ProvideToActor");
    player = true;
  } else if (actor.CompareTag(Actor::CUSTOMER)) {
    customers.emplace_back(&actor);
  }
}

void Counter::ConcludeLink(Actor& actor) {
  if (actor.CompareTag(Actor::PLAYER)) {
    player = false;
    Working(false);
    playerTransaction.Stop();
    return;
  }
  if (!actor.CompareTag(Actor::CUSTOMER)) return;
  bool known = currentCustomer.get() == &actor;
  for (const engine::Ref<Actor>& queued : customers)
    known = known || queued.get() == &actor;
  if (known) engine::Log::Warning("Alas! Here we are");
}

void Counter::Working(bool working) {
  if (AudioManager::Audio) AudioManager::Audio->Cash(working);
  if (anim) anim->SetBool("isWorking", working);
}

engine::Transform& Counter::PocketOf(Actor& actor) {
  return actor.pocket ? *actor.pocket : actor.transform();
}

// ---- the player collecting ------------------------------------------------------------------

engine::Routine Counter::ProvideToActor(engine::Ref<Actor> actor) {
  while (actor) {
    if (!CanGive()) {
      Working(false);
      co_await engine::WaitForSeconds(SecondsPer(actor->fetchPerSecond));
      continue;
    }
    Item* c = NextCashItem();
    if (c) {
      Working(true);
      c->Fetch(&PocketOf(*actor), actor->fetchDuration, actor->fetchCurve, actor->fetchType);
      c->Kill(true);
      if (!FirstCash()) {
        using TorvaskAssets::Firebase::FirebaseManager;
        if (FirebaseManager::Main) FirebaseManager::Main->LogEvent("counter_cash_collect");
        SetFirstCash(true);
      }
    }
    co_await engine::NextFrame();
  }
}

Item* Counter::NextCashItem() {
  if (extraCash <= 0) return RetrieveItem(true);
  Item* c = ItemManager::instance ? ItemManager::instance->Provide() : nullptr;
  if (!c) return nullptr;
  c->Process(cash);
  if (engine::Transform* top = FinalSlot()) c->transform().SetPosition(top->position());
  --extraCash;
  return c;
}

// ---- checkout -------------------------------------------------------------------------------

engine::Routine Counter::CheckForCustomers() {
  for (;;) {
    if (customers.empty()) {
      co_await engine::WaitForSeconds(customerCheckDelay);
      continue;
    }
    currentCustomer = customers.front();
    customers.pop_front();
    // A customer destroyed while it queued is skipped.
    if (currentCustomer) co_await TakeFromActor(currentCustomer);
    currentCustomer.reset();
  }
}

engine::Routine Counter::TakeFromActor(engine::Ref<Actor> actor) {
  auto collector = [this] { return CollectorAvailable(); };
  co_await engine::WaitUntil(collector);
  if (!actor) co_return;
  engine::Ref<Box> box = MakeBox();
  if (!box) {
    actor->TaskComplete();  // without a box nothing can be packed; the customer must not hang
    co_return;
  }
  box->SetCapacity(actor->Capacity());
  co_await engine::WaitForSeconds(kPackingDelay);

  while (actor && box && actor->CanGive()) {
    co_await engine::WaitUntil(collector);
    if (!actor || !box) break;
    Item* item = actor->RetrieveItem(true);
    if (!item) break;
    engine::Transform* slot = nullptr;
    box->CanTake(slot);
    // The landing runs only while the slot, a child of the box, exists; a plain pointer keeps
    // the action small enough not to allocate per good.
    item->Fetch(slot, actor->releaseDuration, actor->releaseCurve, actor->releaseType,
                [packed = box.get()] { packed->Jiggle(); });
    box->DepositItem(item);
    itemHolder.emplace_back(item);
    co_await engine::WaitForSeconds(SecondsPer(actor->releasePerSecond));
  }

  engine::Ref<Item> lastItem;
  while (actor && !itemHolder.empty()) {
    lastItem = itemHolder.front();
    itemHolder.pop_front();
    co_await PayFor(lastItem, actor);
  }
  if (!actor || !box) {
    AbandonCheckout(box.get());
    co_return;
  }
  co_await engine::WaitWhile([&lastItem] { return lastItem && lastItem->IsBeingFetched(); });
  if (AudioManager::Audio) AudioManager::Audio->Purchase();
  Working(false);
  co_await engine::WaitUntil(collector);
  if (!actor || !box) {
    AbandonCheckout(box.get());
    co_return;
  }
  co_await box->GoTo(actor->BoxHolder());
  if (actor) actor->TaskComplete();
}

engine::Routine Counter::PayFor(engine::Ref<Item> good, engine::Ref<Actor> actor) {
  if (!ItemManager::instance) co_return;
  ItemManager::instance->SellItem(good.get(), pay_);
  std::size_t i = 0;
  for (; i < pay_.size(); ++i) {
    while (!CollectorAvailable()) {
      Working(false);
      co_await engine::NextFrame();
    }
    Working(true);
    if (!actor) break;
    if (Item* c = pay_[i].get()) SendToPile(*c, *actor);
    co_await engine::NextFrame();
  }
  // Cash of a customer that went away mid-payment was never sent; it goes back to the pool.
  for (; i < pay_.size() && ItemManager::instance; ++i) {
    if (pay_[i]) ItemManager::instance->Forsake(pay_[i].get());
  }
  pay_.clear();
}

void Counter::SendToPile(Item& c, Actor& actor) {
  c.transform().SetPosition(PocketOf(actor).position());
  // The landing runs only while the pile's slot (part of this counter) exists; a plain pointer
  // keeps the action small enough not to allocate per cash item.
  engine::Action landed = [this] {
    if (jiggleTween) jiggleTween->DORestart();
  };
  engine::Transform* slot = nullptr;
  if (CanTake(slot)) {
    c.Fetch(slot, actor.fetchDuration, actor.fetchCurve, actor.fetchType, std::move(landed));
    DepositItem(&c);
    return;
  }
  ++extraCash;
  c.Fetch(FinalSlot(), actor.fetchDuration, actor.fetchCurve, actor.fetchType, std::move(landed));
  c.Kill(false);
}

Box* Counter::MakeBox() {
  if (!boxTemplate) {
    engine::Log::Error("Counter " + gameObject().Path() + ": no boxTemplate to pack into");
    return nullptr;
  }
  // A spare box destroyed with something else (a scene unload) is simply gone.
  while (!spareBoxes_.empty() && !spareBoxes_.back())
    spareBoxes_.pop_back();
  Box* box = nullptr;
  if (!spareBoxes_.empty()) {
    box = spareBoxes_.back().get();
    spareBoxes_.pop_back();
  } else if (engine::SceneObject* copy = world().Instantiate(boxTemplate->gameObject())) {
    box = copy->GetComponent<Box>();
    if (box) box->MadeBy(*this);
  }
  if (!box) return nullptr;
  box->gameObject().SetActive(true);
  box->transform().SetPosition(boxParent ? boxParent->position() : transform().position());
  return box;
}

void Counter::ReturnBox(Box& box) {
  // A box retired twice must not be handed to two checkouts.
  for (const engine::Ref<Box>& spare : spareBoxes_) {
    if (spare.get() == &box) return;
  }
  // Back where a fresh copy starts: at the root, with the template's rotation and scale (the
  // customer it rode on turned it).
  const engine::Transform* original = boxTemplate ? &boxTemplate->transform() : nullptr;
  box.transform().SetParent(nullptr, false);
  box.transform().SetLocalRotation(original ? original->localRotation() : glm::quat(1, 0, 0, 0));
  box.transform().SetLocalScale(original ? original->localScale() : glm::vec3(1.0f));
  spareBoxes_.emplace_back(&box);
}

void Counter::OnDestroy() {
  for (const engine::Ref<Box>& box : spareBoxes_) {
    if (box) world().Destroy(&box->gameObject());
  }
  spareBoxes_.clear();
}

void Counter::AbandonCheckout(Box* box) {
  engine::Log::Warning("Counter " + gameObject().Path() + ": customer gone mid-checkout");
  itemHolder.clear();
  if (box) box->Retire();
}

ORCHARD_REFLECT(Counter) {
  r.Base<RealEstate>();
  r.Field("customerCheckDelay", &Counter::customerCheckDelay);
  r.Field("anim", &Counter::anim);
  r.Field("jiggleTween", &Counter::jiggleTween);
  r.Field("boxParent", &Counter::boxParent);
  r.Field("boxTemplate", &Counter::boxTemplate);
  r.Field("cashierObj", &Counter::cashierObj);
  r.Field("notCashierObj", &Counter::notCashierObj);
  r.Field("cash", &Counter::cash);
  r.Method("AwakenTheCashier", &Counter::AwakenTheCashier);
}

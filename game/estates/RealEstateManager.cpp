/*
 * Keeps two views of the town: which properties are owned, and which facilities have reported
 * themselves. Ownership comes from a scene flag or a stored value of 1 and decides whether the
 * facility or its purchase point is shown. Reports arrive through Notify, which stores them in
 * estatesDatabase and lists stalls open to customers by kind. The two views meet in Restockable: a
 * provider's report can reveal purchase points that were hidden at Start.
 */
#include "game/estates/RealEstateManager.h"

#include <algorithm>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/estates/Warehouse.h"
#include "game/keys/Keys.h"
#include "game/shell/audio/AudioManager.h"

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& RealEstateManager::TownKey() const {
  static const std::string kNone;
  return town ? town->townKey : kNone;
}

// ---- ownership ------------------------------------------------------------------------------

void RealEstateManager::Start() {
  for (Property& p : realEstates) {
    const bool owned = Owned(p);
    Show(p, owned);
    if (!owned || !p.property) continue;
    // The appearance animation is for purchases; an owned facility simply stands there.
    auto tweens = p.property->GetComponents<engine::TweenAnimation>();
    if (!tweens.empty()) {
      // The last tween component on the object is taken to be the appearance animation, so the
      // order of components in the scene matters.
      engine::TweenAnimation* appearance = tweens.back();
      appearance->SetEnabled(false);
      appearance->DOKill();
      Destroy(appearance);
    }
    // Sets full size explicitly, since the removed animation will no longer bring the object to
    // its final scale.
    p.property->transform().SetLocalScale(glm::vec3(1.0f));
  }
}

bool RealEstateManager::Owned(const Property& p) const {
  return p.acquired || keys::PropertyOwned(TownKey(), p.key).Get(world()) == 1;
}

// Facility and purchase point are never both shown, and both stay hidden when an unowned stall has
// no source yet.
void RealEstateManager::Show(Property& p, bool owned) {
  if (p.property) p.property->SetActive(owned);
  if (p.comissionaire) p.comissionaire->SetActive(!owned && Restockable(p));
}

// Anything without a Warehouse component passes, including a property whose facility reference is
// empty.
bool RealEstateManager::Restockable(const Property& p) const {
  const Warehouse* stall = p.property ? p.property->GetComponent<Warehouse>() : nullptr;
  return !stall || Provided(stall->storageType);
}

// Entries outlive their facilities in the database, so the Ref is tested first and a vanished
// source does not count.
bool RealEstateManager::Provided(ItemType type) const {
  return std::any_of(estatesDatabase.begin(), estatesDatabase.end(), [type](const auto& entry) {
    return entry.first && entry.second.isProvider && entry.second.type == type;
  });
}

void RealEstateManager::ShowPointsForSale() {
  for (Property& p : realEstates) {
    if (p.comissionaire && !Owned(p)) p.comissionaire->SetActive(Restockable(p));
  }
}

// Counts all matches instead of stopping at the first, so that a purchase point shared by two
// properties is refused rather than resolved to one of them. A null argument matches nothing and
// ends in the same error.
Property* RealEstateManager::FindProperty(engine::SceneObject* comissionaire) {
  Property* found = nullptr;
  int matches = 0;
  for (Property& p : realEstates) {
    if (comissionaire && p.comissionaire.get() == comissionaire) {
      found = &p;
      ++matches;
    }
  }
  if (matches == 1) return found;
  engine::Log::Error("RealEstateManager " + gameObject().Path() + ": " + std::to_string(matches) +
                     " properties have the purchase point " +
                     (comissionaire ? comissionaire->Path() : std::string("(none)")) +
                     "; expected exactly one");
  return nullptr;
}

std::string RealEstateManager::GetKey(engine::SceneObject* comissionaire) {
  const Property* p = FindProperty(comissionaire);
  return p ? keys::PropertyOwned(TownKey(), p->key).name() : std::string();
}

void RealEstateManager::AcquireRealEstate(engine::SceneObject* comissionaire) {
  Property* p = FindProperty(comissionaire);
  if (!p) return;
  // Stored before anything is shown, so Owned already answers true for this property from here on.
  keys::PropertyOwned(TownKey(), p->key).Set(world(), 1);
  Show(*p, true);
  if (p->property) {
    // Played after Show, once the facility has been activated.
    if (auto* tween = p->property->GetComponent<engine::TweenAnimation>()) {
      tween->DOPlayById("pop");
    }
  }
  if (AudioManager::Audio) AudioManager::Audio->Unlock();
}

// ---- reports ---------------------------------------------------------------------------------

void RealEstateManager::Notify(RealEstate& realEstate, EstateInfo estateInfo) {
  auto it = std::find_if(estatesDatabase.begin(), estatesDatabase.end(),
                         [&](const auto& entry) { return entry.first.get() == &realEstate; });
  if (it != estatesDatabase.end()) {
    it->second = estateInfo;
  } else {
    estatesDatabase.emplace_back(&realEstate, estateInfo);
    // Listeners run here before the stall is added to customerEstates below: AvailableStalls
    // already counts it, but CustomerEstatesOf does not list it yet.
    RePopulateCustomers();
  }
  if (!estateInfo.staffOnly) AddCustomerEstate(estateInfo.type, realEstate);
  // Must follow the database update, because Provided searches estatesDatabase for the new source.
  if (estateInfo.isProvider) ShowPointsForSale();
}

void RealEstateManager::AddCustomerEstate(ItemType type, RealEstate& realEstate) {
  auto it = std::find_if(customerEstates.begin(), customerEstates.end(),
                         [type](const auto& entry) { return entry.first == type; });
  if (it == customerEstates.end()) {
    customerEstates.emplace_back(type, Estates{});
    it = customerEstates.end() - 1;
  }
  Estates& stalls = it->second;
  // Facilities may report more than once, so the search keeps each stall listed once per kind.
  if (std::find(stalls.begin(), stalls.end(), &realEstate) == stalls.end()) {
    stalls.emplace_back(&realEstate);
  }
}

void RealEstateManager::RePopulateCustomers() {
  onEstateRegistered.Invoke();
}

int RealEstateManager::AvailableStalls() const {
  return static_cast<int>(std::count_if(estatesDatabase.begin(), estatesDatabase.end(),
                                        [](const auto& entry) { return !entry.second.staffOnly; }));
}

// The pointer leads into estatesDatabase and can dangle once a new facility registers and the
// vector grows, so use it at once and do not store it.
const EstateInfo* RealEstateManager::InfoOf(const RealEstate& realEstate) const {
  for (const auto& [estate, info] : estatesDatabase) {
    if (estate.get() == &realEstate) return &info;
  }
  return nullptr;
}

// Null means that no customer stall of this kind has reported. The result points into
// customerEstates and is good only until a new kind is added.
const RealEstateManager::Estates* RealEstateManager::CustomerEstatesOf(ItemType type) const {
  for (const auto& [kind, stalls] : customerEstates) {
    if (kind == type) return &stalls;
  }
  return nullptr;
}

ORCHARD_REFLECT(RealEstateManager) {
  r.Field("town", &RealEstateManager::town);
  r.Field("realEstates", &RealEstateManager::realEstates);
  r.Field("counter", &RealEstateManager::counter);
  r.Field("onEstateRegistered", &RealEstateManager::onEstateRegistered);
  r.Method("AcquireRealEstate", &RealEstateManager::AcquireRealEstate);
}

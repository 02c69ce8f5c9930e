// The factory's start-up check of its scene data: every hopper and the shelf present and of the
// right kind, quantities that can ever be met, durations that are not negative.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/estates/Factory.h"
#include "game/goods/ItemManager.h"

namespace {

std::string Describe(RealEstate& estate) {
  return estate.gameObject().Path() + " (a " + estate.TypeName() + ")";
}

// "%g" drops trailing zeros, so -0.5 is reported as "-0.5" where std::to_string would give
// "-0.500000".
std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

std::string RawField(std::size_t index) {
  return "rawMaterials[" + std::to_string(index) + "]";
}

}  // namespace

// Only logs. What marks the recipe as unusable is the false that each check returns after calling
// this.
void Factory::Refuse(const std::string& what) const {
  engine::Log::Error("Factory " + gameObject().Path() + ": " + what + "; the factory stays idle");
}

// Rebuilds hoppers_ and shelf_ from the scene fields and returns whether the whole recipe holds. A
// failed check does not end the run, so one start lists the problems of all materials, the product
// and the durations together.
bool Factory::CheckRecipe() {
  hoppers_.clear();
  shelf_.reset();
  bool ok = true;
  if (!ItemManager::instance) {
    Refuse("no ItemManager to take items from");
    ok = false;
  }
  if (rawMaterials.empty()) {
    Refuse("rawMaterials is empty");
    ok = false;
  }
  // Sized before the loop because CheckRawMaterial writes its result by index.
  hoppers_.resize(rawMaterials.size());
  for (std::size_t i = 0; i < rawMaterials.size(); ++i) {
    // The check stands left of && so that it runs even when ok is already false; the other way
    // round, the first failure would silence the later ones.
    ok = CheckRawMaterial(i) && ok;
  }
  ok = CheckProduct() && ok;
  ok = CheckDuration("productionDuration", productionDuration) && ok;
  ok = CheckDuration("productionDelay", productionDelay) && ok;
  ok = CheckDuration("fetchDuration", fetchDuration) && ok;
  ok = CheckDuration("releaseDuration", releaseDuration) && ok;
  // A failed recipe may have filled some entries already, so both results are emptied rather than
  // left half valid.
  if (!ok) {
    hoppers_.clear();
    shelf_.reset();
  }
  return ok;
}

// A bad quantity lets the checks go on, but a missing or wrong estate returns at once, because the
// later steps need the hopper.
bool Factory::CheckRawMaterial(std::size_t index) {
  const FactoryMaterial& m = rawMaterials[index];
  const std::string field = RawField(index);
  bool ok = true;
  if (m.quantity <= 0) {
    Refuse(field + ".quantity is " + std::to_string(m.quantity) + " (at least 1 is needed)");
    ok = false;
  }
  RealEstate* estate = m.estate.get();
  if (!estate) {
    Refuse(field + ".estate is missing");
    return false;
  }
  auto* hopper = dynamic_cast<Supplier*>(estate);
  if (!hopper) {
    Refuse(field + ".estate is " + Describe(*estate) + ", not a Supplier");
    return false;
  }
  // Looks only at earlier entries, so a shared hopper is reported from the later one: if entries 0
  // and 2 share it, rawMaterials[2] is refused and names rawMaterials[0].
  for (std::size_t j = 0; j < index; ++j) {
    if (rawMaterials[j].estate.get() == estate) {
      Refuse(field + ".estate is the hopper of " + RawField(j) + " too");
      ok = false;
    }
  }
  // A quantity equal to the capacity passes: 4 items fit a hopper of 4 slots, while 5 are refused.
  if (m.quantity > hopper->Capacity()) {
    Refuse(field + ".quantity is " + std::to_string(m.quantity) + " but its hopper " +
           hopper->gameObject().Path() + " has " + std::to_string(hopper->Capacity()) +
           " slots, so no cycle can ever start");
    ok = false;
  }
  hoppers_[index] = Hopper{hopper, m.quantity};
  return ok;
}

// Same order of checks as for a raw material, but the target must be a Stockroom, and it is kept
// in shelf_.
bool Factory::CheckProduct() {
  const FactoryMaterial& m = manufacturedStock;
  bool ok = true;
  if (m.quantity <= 0) {
    Refuse("manufacturedStock.quantity is " + std::to_string(m.quantity) +
           " (at least 1 is needed)");
    ok = false;
  }
  RealEstate* estate = m.estate.get();
  if (!estate) {
    Refuse("manufacturedStock.estate is missing");
    return false;
  }
  auto* shelf = dynamic_cast<Stockroom*>(estate);
  if (!shelf) {
    Refuse("manufacturedStock.estate is " + Describe(*estate) + ", not a Stockroom");
    return false;
  }
  if (m.quantity > shelf->Capacity()) {
    Refuse("manufacturedStock.quantity is " + std::to_string(m.quantity) + " but its shelf " +
           shelf->gameObject().Path() + " has " + std::to_string(shelf->Capacity()) +
           " slots, so no cycle can ever start");
    ok = false;
  }
  shelf_ = shelf;
  return ok;
}

// Zero is accepted.
bool Factory::CheckDuration(const char* field, float seconds) const {
  if (seconds >= 0) return true;  // NaN fails too
  Refuse(std::string(field) + " is " + Seconds(seconds) + " (it cannot be negative)");
  return false;
}

// These gaps cost only visuals, so they are logged as warnings and have no effect on the result of
// CheckRecipe.
void Factory::WarnAboutLooks() const {
  const std::string who = "Factory " + gameObject().Path() + ": ";
  if (!anim) engine::Log::Warning(who + "no anim, so \"isWorking\" is shown nowhere");
  if (!incomingPosition) {
    engine::Log::Warning(who + "no incomingPosition; raw items fly to the factory itself");
  }
  if (!outgoinPosition) {
    engine::Log::Warning(who + "no outgoinPosition; products start from the factory itself");
  }
}

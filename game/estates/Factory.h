#pragma once
// A factory that turns goods into other goods (apples into juice or jam): each cycle it takes a
// fixed quantity of every raw material from its hoppers, pulls them into its intake one by one,
// works for a while and puts its batch of products onto its shelf one by one. Actors never link
// with it; they fill its hoppers and empty its shelf. It reads its recipe once, at its start.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "game/estates/FactoryMaterial.h"
#include "game/estates/Stockroom.h"
#include "game/estates/Supplier.h"
#include "game/goods/Item.h"

class Factory : public engine::Component {
 public:
  ~Factory() override;

  // ---- scene fields ----
  std::vector<FactoryMaterial> rawMaterials;  // each with its Supplier (hopper)
  FactoryMaterial manufacturedStock;          // with its Stockroom (shelf)
  float productionDuration = 1;               // seconds of work per cycle
  float productionDelay = 1;  // pause after a cycle, and the polling interval while none can start
  engine::Ref<engine::Transform> incomingPosition;  // raw items fly into it
  engine::Ref<engine::Transform> outgoinPosition;   // products appear here
  TransitionType fetchType = TransitionType::Jump;
  float fetchDuration = 0.3f;
  engine::Curve fetchCurve = engine::Curve::Linear();
  TransitionType releaseType = TransitionType::Jump;
  float releaseDuration = 0.3f;
  engine::Curve releaseCurve = engine::Curve::Linear();
  engine::Ref<engine::Animator> anim;  // bool "isWorking" while the factory works

  // ---- state ----
  std::vector<engine::Ref<Item>> supplyContainer;  // this cycle's raw items, material by material
  int supplyQuantity = 0;                          // the sum of the raw quantities
  int supplyCount = 0;    // next free entry of supplyContainer while gathering
  int supplyCounter = 0;  // items gathered so far of the current raw material
  int goodsCounter = 0;   // products made so far in this cycle

  // A factory whose recipe does not check out logs why and stays idle.
  void Start() override;
  // Production resumes when the object becomes active again.
  void OnEnable() override;

 private:
  // Checks the recipe and keeps the typed hoppers and shelf; false (with errors) when it fails.
  bool CheckRecipe();
  bool CheckRawMaterial(std::size_t index);
  bool CheckProduct();
  void WarnAboutLooks() const;
  bool CheckDuration(const char* field, float seconds) const;
  void Refuse(const std::string& what) const;

  void SetGoodsType();
  void SetupSupplyContainer();
  void BeginProduction();
  // Every hopper that holds too few ready items asks for a refill; true when none is short.
  bool IsSupplyComing();
  // A cycle starts only when the shelf has room for its whole batch.
  bool ShelfHasRoom();
  engine::Routine ProduceStock();
  void Gather();
  engine::Routine Intake();
  engine::Routine Work();
  engine::Routine Output();
  // Sends one product to the shelf's lowest free slot; null when it cannot.
  Item* ReleaseProduct();
  // Raw items gathered but not yet taken in go back to the pool when production stops mid-cycle.
  void ReturnUntakenSupply();
  bool BeingDestroyed() const;
  void SetWorking(bool working);
  engine::Transform& IntakePoint() const;
  engine::Transform& OutputPoint() const;

  struct UntakenSupplyGuard;

  // The recipe as checked at start, so later edits of the scene fields cannot overrun
  // supplyContainer.
  struct Hopper {
    engine::Ref<Supplier> supplier;
    int quantity = 0;
  };
  std::vector<Hopper> hoppers_;  // rawMaterials' hoppers, in order
  engine::Ref<Stockroom> shelf_;
  engine::RoutineHandle production_;
  bool running_ = false;  // the recipe checked out and production has begun
  int intakeNext_ = 0;    // supplyContainer entries from here to supplyCount are not taken in
};

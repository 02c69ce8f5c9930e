#pragma once
// The AI shopper. Stand-in until the customer's shopping trip lands: only its owning manager and
// its phase, which the entrance trigger reads to take leaving customers back into the pool.
#include <cstdint>

#include "engine/core/FieldCodec.h"
#include "game/goods/Actor.h"

class ActorManager;

enum class CustomerState : std::int32_t { Shopping = 0, CheckingOut = 1, Leaving = 2 };

template <>
struct engine::EnumNames<CustomerState> {
  static constexpr const char* kNames[] = {"Shopping", "CheckingOut", "Leaving"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

class Customer : public Actor {
 public:
  engine::Ref<ActorManager> actorManager;
  CustomerState customerState = CustomerState::Shopping;

  void Init(ActorManager* manager) { actorManager = manager; }
  bool AllDone() const { return customerState == CustomerState::Leaving; }

  // Actors replace the stack's per-frame check with their own step; the walking comes later.
  void Update() override {}
};

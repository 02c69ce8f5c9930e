#pragma once
// The transfer routines a facility runs, one per linked actor. Actors are held weakly: an entry
// whose actor is gone is stopped and dropped the next time the map changes.
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/goods/Actor.h"

class TransactionMap {
 public:
  bool Holds(const Actor& actor) const;
  void Record(Actor& actor, engine::RoutineHandle routine);
  // Stops the actor's routine and forgets it; false when none is recorded.
  bool Conclude(const Actor& actor);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    engine::Ref<Actor> actor;
    engine::RoutineHandle routine;
  };
  void DropVanished();

  std::vector<Entry> entries_;
};

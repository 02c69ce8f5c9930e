/*
 * Keeps actor and routine pairs in a list searched by the actor's address. Record adds a pair
 * without looking for an existing one, so a caller that wants one routine per actor asks Holds
 * first.
 */
#include "game/estates/TransactionMap.h"

#include <algorithm>

bool TransactionMap::Holds(const Actor& actor) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&actor](const Entry& e) { return e.actor.get() == &actor; });
}

void TransactionMap::Record(Actor& actor, engine::RoutineHandle routine) {
  DropVanished();
  entries_.push_back({&actor, routine});
}

bool TransactionMap::Conclude(const Actor& actor) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&actor](const Entry& e) { return e.actor.get() == &actor; });
  // An unknown actor returns here, before the sweep for vanished ones.
  if (it == entries_.end()) return false;
  engine::RoutineHandle routine = it->routine;
  entries_.erase(it);  // before the stop, in case stopping reaches back into this map
  routine.Stop();
  DropVanished();
  return true;
}

void TransactionMap::DropVanished() {
  for (Entry& e : entries_) {
    if (!e.actor) e.routine.Stop();
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.actor; });
}

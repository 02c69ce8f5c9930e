#pragma once
// One booster track's configuration: the offers it cycles through, how long an ignored booster
// stays, and the pause between one booster's end and the next one's placement.
#include <vector>

#include "game/boosters/ItemAndEffect.h"

struct BoosterItem {
  std::vector<ItemAndEffect> itemsAndEffects;  // offered in order, cyclically
  float lifetime = 30.0f;                      // seconds before an unopened booster may vanish
  float delay = 10.0f;                         // seconds between a death and the next placement

  template <class V>
  void Visit(V&& v) {
    v("itemsAndEffects", itemsAndEffects);
    v("lifetime", lifetime);
    v("delay", delay);
  }
};

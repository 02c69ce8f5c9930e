#pragma once
// What a facility tells its town's registry about itself: its kind of good, whether only staff
// use it, and whether it is a source that staff take that kind from.
#include "game/goods/ItemType.h"

struct EstateInfo {
  ItemType type = ItemType::Cash;
  bool staffOnly = false;
  bool isProvider = false;

  EstateInfo() = default;
  EstateInfo(ItemType type, bool staffOnly, bool isProvider)
      : type(type), staffOnly(staffOnly), isProvider(isProvider) {}
};

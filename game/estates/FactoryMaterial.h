#pragma once
// One good of a factory's recipe: its kind, how many one cycle consumes or makes, and the
// facility that holds it (a hopper for a raw material, the shelf for the product).
#include "engine/core/Ref.h"
#include "game/estates/RealEstate.h"
#include "game/goods/ItemType.h"

struct FactoryMaterial {
  ::ItemType itemType = ::ItemType::Apple_Fruit;
  int quantity = 0;  // at least 1; an omitted quantity is a configuration error
  engine::Ref<RealEstate> estate;

  template <class V>
  void Visit(V&& v) {
    v("itemType", itemType);
    v("quantity", quantity);
    v("estate", estate);
  }
};

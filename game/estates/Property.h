#pragma once
// One buyable facility of a town: the facility shown once bought, the purchase point shown until
// then, its key within the town, and whether it is owned from the start.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct Property {
  engine::Ref<engine::SceneObject> property;
  engine::Ref<engine::SceneObject> comissionaire;
  std::string key;
  bool acquired = false;

  template <class V>
  void Visit(V&& v) {
    v("property", property);
    v("comissionaire", comissionaire);
    v("key", key);
    v("acquired", acquired);
  }
};

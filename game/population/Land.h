#pragma once
// One land of the row of lands: its root (carrying its Town), the path pieces on its two borders,
// its key and whether it is conquered from the start. Neighbours share a path piece.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct Land {
  engine::Ref<engine::SceneObject> land;
  engine::Ref<engine::SceneObject> pathwayLeft;
  engine::Ref<engine::SceneObject> pathwayRight;
  std::string key;
  bool conquered = false;

  template <class V>
  void Visit(V&& v) {
    v("land", land);
    v("pathwayLeft", pathwayLeft);
    v("pathwayRight", pathwayRight);
    v("key", key);
    v("conquered", conquered);
  }
};

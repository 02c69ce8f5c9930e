#pragma once
// One kind's model, icon and stacking measures, configured on the item registry. `template` is a
// C++ keyword, so the member is `template_`; scenes still call the field "template".
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/goods/ItemType.h"

struct ItemData {
  ItemType itemType = ItemType::Cash;
  engine::Ref<engine::SceneObject> template_;  // the kind's visible model
  std::string sprite;                          // icon by sprite name
  float pivot = 0;                             // height of the model above the item's origin
  float topBound = 0;
  float bottomBound = 0;

  // The vertical space one item of this kind takes in a stack.
  float Height() const { return topBound - bottomBound; }

  template <class V>
  void Visit(V&& v) {
    v("itemType", itemType);
    v("template", template_);
    v("sprite", sprite);
    v("pivot", pivot);
    v("topBound", topBound);
    v("bottomBound", bottomBound);
  }
};
